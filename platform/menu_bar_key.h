// F10 activates the menu bar as pressing and releasing Alt alone does: its first menu is
// highlighted for the arrow keys, not opened; F10 again or Escape leaves it. In a window without
// a menu bar (a page), F10 goes to the program's window that has one, as a click on its menu bar
// would: that window comes in front with the keyboard, its menu bar highlighted. Either way the
// menu picked from the keyboard is shown highlighted (TKeyboardPickStyle, in the program's style).
#pragma once

#include <QProxyStyle>
#include <QWidget>
#include <functional>

// Gives the window its F10. Calling it again changes nothing.
void AddMenuBarKey(QWidget* window);

// Calls `broughtInFront` each time F10 in a window without a menu bar brings the window that has
// one in front, as a click on its menu bar would, just before it asks for that window.
void WatchMenuBarCalls(std::function<void(QWidget* menuBarWindow)> broughtInFront);

// A box is about to take the keyboard from window. If its menu bar holds the keyboard (an item
// without a menu picked with Enter), the bar leaves its keyboard mode first, as Escape makes it,
// so the control that had the focus before F10 has it again once the box is gone. Left to Qt,
// the bar lost its keyboard mode to the box and kept the window's focus, showing no control.
void LeaveMenuBarKeyboard(QWidget* window);

// Marks the menu picked from the keyboard as an open menu is marked. Fusion marks a menu bar
// item only while its menu is open, so after F10 or Alt nothing would show where the user is.
class TKeyboardPickStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};
