// Input as the window system delivers it: through the control's native window, so the
// application's focus handling, filters and popups see it as they see a real click or key.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

// A left click at the control's centre.
void Click(QWidget* control);
// A click on the main menu bar's item of that caption.
void ClickMenuBarItem(const QString& caption);
// A key pressed and released in the window that holds the focused control.
void PressKey(QWidget* window, Qt::Key key);
