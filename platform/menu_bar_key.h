// F10 activates the window's menu bar as pressing and releasing Alt alone does: its first menu
// is highlighted for the arrow keys, not opened; F10 again or Escape leaves it. Either way the
// menu picked from the keyboard is shown highlighted.
#pragma once

#include <QWidget>

// Nothing for a window without a menu bar; call it once the menu bar exists. Calling it again
// changes nothing.
void AddMenuBarKey(QWidget* window);
