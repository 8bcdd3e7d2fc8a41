// The program's windows act as one on the desktop, as the main window's one taskbar entry stands
// for them all: the page and the club selector have no frame or entry of their own to be found
// by, so they go where the main window goes.
#pragma once

// Makes the rules below hold from now on; called once the windows exist.
void KeepWindowsTogether();

// Minimized, the main window takes the page and the club selector off the screen with it.
// Restored, it brings them back, the page in front, and the keyboard where it was: in the page
// where one is shown, else in the window that had it. The run's state is not touched.
void FollowMainWindowsState(bool wasMinimized);
