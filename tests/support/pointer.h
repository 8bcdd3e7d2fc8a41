// The pointer as a hand moves it, for tests that click through Qt's menus and into windows.
#pragma once

#include <qnamespace.h>
#include <QPoint>

class QAction;
class QMenu;
class QWindow;

// Moves the pointer onto the item and clicks it: first a few motions across the item, as a hand
// brings the pointer there (Qt 6.8's menus ignore a release until the pointer has moved since
// the menu opened), then a press and a release. True when the item was triggered.
bool ClickMenuAction(QMenu* menu, QAction* action);

// Clicks the point of the window (in its own coordinates) with the button, the pointer first
// moved there inside that window as a window system reports it.
void ClickInWindow(QWindow* window, Qt::MouseButton button, QPoint at);
