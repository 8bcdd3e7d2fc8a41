// What only the window manager of an X11 desktop knows: the frame it draws around a window, the
// lists of windows it keeps for taskbars, pagers and window switchers, which window has the
// keyboard, which window a press of the pointer lands on, and the workspace each window is on;
// and where on the screen the program's places count from. Without X11 (Qt's offscreen platform, a Wayland session) or without a window
// manager every call here does nothing and knows nothing. The code lives in window_manager/, a
// file per concern.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Where the program's fixed screen places count from: the primary monitor's top left corner, as
// Qt reports the screens when it is first asked. On a desktop with one monitor, 0,0.
QPoint ScreenOrigin();

// Asks the window manager, before the window is first shown, which frame it will draw around
// it. A window manager that cannot say in advance frames a stand-in window that never appears.
void AskFrameExtents(QWidget* window);

// The frame around the window, in the window's own pixels: as the window manager has said, or
// says within `wait` of an AskFrameExtents; nothing if it has not said.
std::optional<QMargins> FrameExtents(QWidget* window, std::chrono::milliseconds wait);

// Calls `changed` with the frame the window manager drew each time it maps the window, and with
// the new frame each time it changes the frame of the mapped window, once the frame has stood
// for a moment: a frame it passes through on the way is not the window's. What it said before
// the window was first mapped is FrameExtents' to read.
void WatchFrameExtents(QWidget* window, std::function<void(QMargins)> changed);

// Keeps a window out of taskbars, pagers and window switchers. Window managers forget this
// when a window is hidden, so it is said again before every show, while the window is hidden.
void KeepOffTaskbar(QWidget* window);

// Keeps the desktop's compositor from drawing a drop shadow around a window without a frame, so
// that it looks part of the window it lies over. Said before every show, with KeepOffTaskbar.
void KeepShadowOff(QWidget* window);

// The name a desktop shows for the window where it shows it iconified.
void SetIconName(QWidget* window, const QString& name);

// Tells the desktop that the window belongs to the menu entry desktopFileName (its file's name
// without ".desktop"), so that taskbars and docks show the entry's name and icon for it and group
// it with the entry's launcher: KDE Plasma reads _KDE_NET_WM_DESKTOP_FILE, GNOME's mutter
// _GTK_APPLICATION_ID. Qt's xcb platform says both itself from QGuiApplication::desktopFileName()
// on later releases (6.8 does), but not on Qt 6.4; what Qt has said is left as it is. Call it on
// the window made, before it is first shown. Without X11 it does nothing.
void SetDesktopEntry(QWidget* window, const QString& desktopFileName);

// Hands the keyboard from the program's active window, about to go, straight to the window,
// which is shown, as ICCCM lets a program that has the keyboard. Window managers fall back to a
// window of their own choice when the window with the keyboard goes (openbox and xfwm4 to the
// main window, never to a window kept off the taskbar), and a screen reader speaks that window
// before the program can ask for the one it meant. Without X11 it does nothing.
void HandKeyboardOver(QWidget* window);

// Calls `pressed` with the window a pointer button is pressed on, its frame (its title bar)
// included, of those `windows` names, before the window manager's answer to the press
// (activating the window, raising it) reaches the program. Without X11 it does nothing.
void WatchPresses(std::function<std::vector<QWidget*>()> windows,
                  std::function<void(QWidget*)> pressed);

// Asks the window manager to show again a window that it minimized itself (Qt's own
// setWindowState does nothing for a window it did not minimize). Without X11 it does nothing.
void Unminimize(QWidget* window);

// The program's other windows go with the main window to each workspace the window manager puts
// it on (or to every workspace): `others` names them; those shown go at once, the hidden ones as
// they are shown (see JoinMainWindowsWorkspace).
void FollowMainWindowsWorkspace(QWidget* main, std::function<std::vector<QWidget*>()> others);

// Whether the window is on the workspace the user is on, or on every one; true where the window
// manager tells no workspaces. A request to activate a window elsewhere makes some window
// managers (xfwm4) bring it to the current workspace.
bool OnCurrentWorkspace(QWidget* window);

// Calls `changed` each time the user goes to another workspace. Without X11 it does nothing.
void WatchCurrentWorkspace(std::function<void()> changed);

// Puts a window just shown on the main window's workspace.
void JoinMainWindowsWorkspace(QWidget* window);
