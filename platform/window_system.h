// The window system carries out the program's drawing on its own time: on X11 the server draws a
// frame some milliseconds after the program has painted and sent it.
#pragma once

// Returns once the window system has carried out everything the program has asked of it so far,
// so that a frame just painted is on the screen. Returns at once without an X server.
void WaitUntilDrawn();
