// Where a window's context menus open, the same on every platform.
//
// A right click over a text field or view gives it the focus and asks it for its menu, as Qt
// does. Over any other control it neither moves the focus nor picks, selects or checks
// anything: the control is only asked for its menu, which it passes on to the control it lies
// in, up to the window. Shift+F10 and the Menu key ask the focused control as a right click on
// it would, and the menu opens with its first item current; the platform's own request from the
// Menu key (sent by X11 only) is dropped, so one key opens one menu.
#pragma once

#include <QWidget>

// Puts the window under these rules; call it whenever the window is shown, as its native window
// may be new.
void FollowContextMenuRules(QWidget* window);

// Text fields and views, and the parts they are made of.
bool TakesRightClick(const QWidget* control);
