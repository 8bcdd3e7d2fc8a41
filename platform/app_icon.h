// The program's own icon, the ticket of packaging/icons, built into the program so that a build
// folder shows it as the installed package does.
#pragma once

#include <QIcon>

// The ticket at each size built in (platform/CMakeLists.txt says which and why), read from the
// program's resources with no image-format plugin loaded.
QIcon ProgramIcon();

// Gives the icon to every window of the program, those made later included, message boxes too;
// Qt's xcb platform tells the window manager as _NET_WM_ICON, and window managers and taskbars
// follow a change of it.
void UseProgramIcon();
