// What the program prepares while the user looks at its first frame: the program's icon for
// every window, every window's controls, drawn once unseen into the window's own buffer, and the
// club info views. A window's first opening then costs what any later one does.
#pragma once

// Starts once the main window has painted; call with the windows made.
void PrepareWindowsAhead();
