/*
 * Plays a user at the widgets through QTest and hand-made key events. Require turns a failed check
 * or an expired wait into a TRenderError, so a sequence stops at its first failed step.
 */
#include "tools/render/user_events.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "tests/support/pointer.h"
#include "windows/Unit1.h"
#include "windows/forms.h"

namespace {

constexpr int kWaitMs = 2000;

QAction* FindAction(QWidget* menu, const QString& caption) {
  for (QAction* action : menu->actions()) {
    if (action->text() == caption) return action;
  }
  throw TRenderError("no menu item \"" + caption + "\"");
}

}  // namespace

// The caller builds the text even when the condition holds, so it must not use a pointer the
// condition is testing.
void Require(bool condition, const QString& what) {
  if (!condition) throw TRenderError(what);
}

void Click(QAbstractButton* button) {
  Require(button->isVisible() && button->isEnabled(),
          "button \"" + button->text() + "\" cannot be clicked");
  QTest::mouseClick(button, Qt::LeftButton);
}

void ClickMenu(const QStringList& path) {
  QMenuBar* bar = Form1->MainMenu1;
  QAction* action = FindAction(bar, path.front());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
  // For {"Отбори", "ЦСКА"} the bar click above opens the menu and one round picks the item. A
  // single entry skips the loop; an empty path is not allowed, since front() needs an entry.
  for (const QString& caption : path.mid(1)) {
    QMenu* menu = action->menu();
    Require(menu != nullptr, "\"" + action->text() + "\" opens no menu");
    Require(QTest::qWaitFor([menu] { return menu->isVisible(); }, kWaitMs),
            "menu \"" + action->text() + "\" did not open");
    action = FindAction(menu, caption);
    // Brought there as a hand would: Qt 6.8's menus ignore a click the pointer did not move to.
    Require(ClickMenuAction(menu, action), "menu item \"" + caption + "\" was not triggered");
  }
  Require(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kWaitMs),
          "a menu stayed open after \"" + path.join(" > ") + "\"");
}

void Type(QWidget* field, const QString& text) {
  Require(field->isVisible() && field->isEnabled(), field->objectName() + " cannot take typing");
  QTest::mouseClick(field, Qt::LeftButton);
  // Selects the old content for the first typed key to replace. With an empty text no key follows
  // and the old content stays.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  // QTest's own typing knows only Latin-1.
  for (const QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &release);
  }
}

void RequireExposed(QWidget* window) {
  Require(window->isVisible(), window->windowTitle() + " is not shown");
  // isVisible() is true as soon as show() has run, before the window system has put the window up,
  // hence this second check.
  Require(QTest::qWaitForWindowExposed(window, kWaitMs),
          window->windowTitle() + " did not come on the screen");
}
