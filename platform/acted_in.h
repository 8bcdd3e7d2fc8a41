// Where the user acts: the window a press of a button or a key went to. The window system makes
// the window pressed on active some moments after the press, so an action that the press runs
// may still find the window before it active.
#pragma once

class QWidget;

// Starts following the user's presses. Calling it again changes nothing.
void FollowWhereTheUserActs();

// The window of the program the user's last press went to, a menu's counting as the window the
// menu belongs to, until another window takes the keyboard; else the active window, or nullptr.
QWidget* WindowActedIn();
