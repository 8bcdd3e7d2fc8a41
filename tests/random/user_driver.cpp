/*
 * Sends the random user's gestures straight into Qt: clicks through QTest or ClickInWindow, keys
 * through Key as a press and its release. Type and Paste first select the field's whole text, so
 * whatever follows replaces it. The menu functions stop at the first step that fails and return
 * its description.
 */
#include "user_driver.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include "tests/support/pointer.h"

namespace user {

namespace {

QAction* FindAction(QWidget* menu, const QString& caption) {
  for (QAction* action : menu->actions()) {
    if (action->text() == caption) return action;
  }
  return nullptr;
}

void Key(QWidget* field, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(field, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(field, &release);
}

void SelectAll(QWidget* field) {
  field->setFocus();
  Key(field, Qt::Key_A, Qt::ControlModifier);
}

}  // namespace

void Click(QWidget* widget, QPoint at) {
  QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

QString PickFromMenuBar(QMenuBar* bar, const QStringList& path) {
  QAction* action = FindAction(bar, path.front());
  if (!action) return "no menu bar entry " + path.front();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
  // The action stays the bar's entry throughout, so a path has one caption (done after the click
  // above) or two, the second looked up in that entry's menu.
  for (const QString& caption : path.mid(1)) {
    QMenu* menu = action->menu();
    if (!menu) return path.front() + " has no menu";
    if (!menu->isVisible()) QCoreApplication::processEvents();
    if (!menu->isVisible()) return "the menu " + path.front() + " did not open";
    if (QString error = PickFromMenu(menu, caption); !error.isEmpty()) return error;
  }
  return {};
}

QMenu* RightClick(QWidget* widget, QPoint at) {
  QWidget* window = widget->window();
  // Sent to the native window rather than the widget, so Qt itself finds the control under the
  // point and raises its context menu event.
  ClickInWindow(window->windowHandle(), Qt::RightButton, widget->mapTo(window, at));
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QString PickFromMenu(QMenu* menu, const QString& caption) {
  QAction* action = FindAction(menu, caption);
  if (!action) return "no menu item " + caption;
  if (!ClickMenuAction(menu, action)) return "a click on " + caption + " did nothing";
  if (menu->isVisible()) return "the menu stayed open after a click on " + caption;
  return {};
}

void Type(QWidget* field, const QString& text) {
  SelectAll(field);
  // No character would overwrite the selection, so Delete removes it.
  if (text.isEmpty()) return Key(field, Qt::Key_Delete, Qt::NoModifier);
  // Key by key, as a keyboard of any layout sends them.
  for (const QChar ch : text) {
    if (ch == u'\n') {
      Key(field, Qt::Key_Return, Qt::NoModifier, "\r");
    } else {
      // Key code 0 names no key; the text alone carries the character.
      Key(field, 0, Qt::NoModifier, QString(ch));
    }
  }
}

void Paste(QWidget* field, const QString& text) {
  QApplication::clipboard()->setText(text);
  SelectAll(field);
  Key(field, Qt::Key_V, Qt::ControlModifier);
}

bool Typable(const QString& text) {
  for (const QChar ch : text) {
    // Type sends one key per UTF-16 unit, which would split a surrogate pair in two.
    if (ch.isSurrogate()) return false;
  }
  return true;
}

void RequestClose(QWidget* window) {
  QCloseEvent close;
  QApplication::sendEvent(window->windowHandle(), &close);
}

}  // namespace user
