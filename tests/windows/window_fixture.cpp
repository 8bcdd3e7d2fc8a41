/*
 * Starts the program before each test, takes it down afterwards, and gives tests the clicks, menu
 * picks and typing of a user. The helpers are static and work on the global forms, so they belong
 * between SetUp, which makes the run before touching Form1, and TearDown. A failed ASSERT in a
 * helper leaves only that helper; the test body goes on unless it checks for the failure itself.
 */
#include "window_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

#include "idle_wait.h"
#include "tests/support/pointer.h"

void WindowTest::SetUp() {
  // Made before the run and released after it, so the driver is there for as long as the program
  // is.
  dialogs = std::make_unique<DialogDriver>();
  run = std::make_unique<TClubdeskRun>();
  Form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
  // As a person finds it: the windows prepared in the moments after the first frame.
  ASSERT_TRUE(IdleWorkFinishes(Form1));
}

void WindowTest::TearDown() {
  // EXPECT rather than ASSERT, so that a failure here still lets the clean-up below run.
  EXPECT_EQ(dialogs->unexpected, 0)
      << "unexpected boxes: " << dialogs->Texts().join(" | ").toStdString();
  if (auto* popup = QApplication::activePopupWidget()) popup->close();
  run.reset();
  dialogs.reset();
}

QStringList WindowTest::ShownWindows() {
  QStringList shown;
  for (QWidget* window :
       {static_cast<QWidget*>(Form1), static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form3),
        static_cast<QWidget*>(Form4), static_cast<QWidget*>(Form5), static_cast<QWidget*>(Form7),
        static_cast<QWidget*>(Form8), static_cast<QWidget*>(Form10), static_cast<QWidget*>(Form11),
        static_cast<QWidget*>(Form12)}) {
    if (window->isVisible()) shown << window->windowTitle();
  }
  return shown;
}

QStringList WindowTest::ShownPages() {
  QStringList pages = ShownWindows();
  // Whole captions are compared, so dropping "Form1" leaves "Form10" and "Form11" in the list.
  pages.removeAll("Form1");
  pages.removeAll("Form12");
  return pages;
}

void WindowTest::Click(QAbstractButton* button) {
  ASSERT_TRUE(button->isVisible()) << button->text().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

void WindowTest::PressOnMainWindowsTitleBar() {
  // Offscreen there is no window manager's frame: Qt is told of the press as of one outside the
  // client area, then the window is raised and activated as the window manager does.
  const QPointF above(Form1->width() / 2.0, -10);
  QMouseEvent press(QEvent::NonClientAreaMouseButtonPress, above, Form1->mapToGlobal(above),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form1, &press);
  Form1->raise();
  Form1->activateWindow();
  // Activation arrives as an event later on, so the press counts as done only once Form1 is the
  // active window.
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 2000));
}

namespace {

QAction* FindAction(QWidget* menu, const QString& caption) {
  for (QAction* action : menu->actions()) {
    if (action->text() == caption) return action;
  }
  return nullptr;
}

}  // namespace

void WindowTest::ClickMenu(const QStringList& path) {
  QMenuBar* bar = Form1->MainMenu1;
  QAction* action = FindAction(bar, path.front());
  ASSERT_NE(action, nullptr) << path.front().toStdString();
  // An entry without a submenu is triggered by this click alone: for a path of one caption the
  // loop below has nothing to do.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(action).center());
  for (const QString& caption : path.mid(1)) {
    QMenu* menu = action->menu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    ClickMenuItem(menu, caption);
  }
}

void WindowTest::ClickMenuItem(QMenu* menu, const QString& caption) {
  QAction* action = FindAction(menu, caption);
  ASSERT_NE(action, nullptr) << caption.toStdString();
  EXPECT_TRUE(ClickMenuAction(menu, action))
      << "a click on " << caption.toStdString() << " did nothing";
}

QMenu* WindowTest::RightClick(QWidget* widget, QPoint at) {
  // QPoint(0, 0) is null too, so asking for the top left corner also clicks the centre.
  if (at.isNull()) at = widget->rect().center();
  ClickInWindow(widget->window()->windowHandle(), Qt::RightButton,
                widget->mapTo(widget->window(), at));
  (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 500);
  // Null when nothing opened within the half second, and also when the popup is not a menu.
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList WindowTest::TabOrder(QWidget* first, int count) {
  QStringList order;
  QWidget* widget = first;
  for (int i = 0; i < count; ++i) {
    order << widget->objectName();
    // Steps at least once, then past controls that Tab would skip. The focus chain is a ring: with
    // two such controls A and B, a count of 3 gives A, B, A.
    do {
      widget = widget->nextInFocusChain();
    } while (
        !(widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)));
  }
  return order;
}

void WindowTest::Type(QWidget* field, const QString& text) {
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(field)) memo->selectAll();
  // The old text is selected by now, so one Delete empties the field.
  if (text.isEmpty()) return QTest::keyClick(field, Qt::Key_Delete);
  // Key by key, as a keyboard of any layout would send them; QTest's own typing knows only
  // Latin-1.
  for (const QChar ch : text) {
    // The key code is 0 and the character travels as the event's text, which is what the edit
    // controls insert.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(field, &release);
  }
}
