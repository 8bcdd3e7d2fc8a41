// The pointer as a hand moves it, for tests that click through Qt's menus.
#pragma once

#include <QPoint>

class QAction;
class QMenu;

// Moves the pointer onto the item and clicks it: first a few motions across the item, as a hand
// brings the pointer there (Qt 6.8's menus ignore a release until the pointer has moved since
// the menu opened), then a press and a release. True when the item was triggered.
bool ClickMenuAction(QMenu* menu, QAction* action);
