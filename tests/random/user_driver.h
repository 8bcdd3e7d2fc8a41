// The random user's hands: the mouse and the keyboard as the window system delivers them, with no
// waiting. Each call returns an empty string when the gesture went through, or what went wrong.
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace user {

void Click(QWidget* widget, QPoint at = {});
// Opens the bar's entries along the path and clicks the last one.
QString PickFromMenuBar(QMenuBar* bar, const QStringList& path);
// A right click delivered to the widget's window at the widget's point; the context menu that
// opened, or nullptr.
QMenu* RightClick(QWidget* widget, QPoint at);
QString PickFromMenu(QMenu* menu, const QString& caption);

// Replaces the text of an edit field or text view: key by key, a line break as the Enter key.
void Type(QWidget* field, const QString& text);
// Replaces the text of an edit field or text view through the clipboard and Ctrl+V.
void Paste(QWidget* field, const QString& text);
// Whether a keyboard can send the text: only characters of the basic plane.
bool Typable(const QString& text);

// A close request from the window system, as its title bar's button or Alt+F4 sends it.
void RequestClose(QWidget* window);

}  // namespace user
