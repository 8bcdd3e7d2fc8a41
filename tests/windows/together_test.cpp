// The program's windows act as one: minimized with the main window, the page and the club
// selector leave the screen with it, and restored they come back, the page in front, with the
// keyboard where it was. The run's state never changes on the way.
#include <QApplication>
#include <QTest>
#include <functional>

#include "window_fixture.h"

namespace {

bool WaitActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

// Qt's offscreen platform leaves its keyboard with a window that is hidden, and does not tell
// Qt Widgets when the window takes it again: the window with the keyboard is Qt's focus window.
bool WaitKeyboard(QWidget* window) {
  return QTest::qWaitFor(
      [window] { return QGuiApplication::focusWindow() == window->windowHandle(); }, 2000);
}

class TogetherTest : public WindowTest {
 public:
  using WindowTest::Click;

  // As the desktop minimizes, maximizes or restores the main window: the window system's word
  // that it has comes after the request, and is waited for.
  static void SetMainWindowState(Qt::WindowState state) {
    Form1->setWindowState(state);
    QApplication::processEvents();
  }

  static void Open(QAbstractButton* button, QWidget* window) {
    button->setFocus();
    Click(button);
    ASSERT_TRUE(WaitActive(window)) << window->objectName().toStdString();
  }
};

struct Row {
  const char* name;
  // Shows the windows the row needs and puts the keyboard somewhere.
  std::function<void()> arrange;
  QStringList shown;
  // The control that has the keyboard before the main window is minimized and after it is back.
  std::function<QWidget*()> keyboard;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

const Row kRows[] = {
    {"PageAndSelector",
     [] {
       TogetherTest::Open(Form1->Button8, Form12);
       TogetherTest::Open(Form12->Items[1], Form3);
       Form3->Edit1->setFocus();  // away from where the page first put it
     },
     {"Form1", "Form3", "Form12"},
     [] { return Form3->Edit1; }},
    {"PageWithTheMainWindowInFront",
     [] {
       TogetherTest::Open(Form1->NextMatchButtons[6], Form8);
       Form1->activateWindow();  // a click on the main window's title bar
       ASSERT_TRUE(WaitActive(Form1));
     },
     {"Form1", "Form8"},
     [] { return Form8->Button1; }},
    {"SelectorAlone",
     [] {
       TogetherTest::Open(Form1->Button8, Form12);
       Form12->Items[4]->setFocus();
     },
     {"Form1", "Form12"},
     [] { return Form12->Items[4]; }},
    {"MainWindowAlone",
     [] { Form1->NextMatchButtons[2]->setFocus(); },
     {"Form1"},
     [] { return Form1->NextMatchButtons[2]; }},
};

class WindowsActAsOne : public TogetherTest, public ::testing::WithParamInterface<Row> {};

TEST_P(WindowsActAsOne, MinimizedAndRestoredWithTheMainWindow) {
  const Row& row = GetParam();
  row.arrange();
  ASSERT_EQ(ShownWindows(), row.shown);
  const TAppState before = AppState();

  SetMainWindowState(Qt::WindowMinimized);
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"}) << "only the minimized main window is left";
  EXPECT_TRUE(Form1->isMinimized());

  SetMainWindowState(Qt::WindowNoState);
  EXPECT_EQ(ShownWindows(), row.shown);
  QWidget* keyboard = row.keyboard();
  EXPECT_TRUE(WaitKeyboard(keyboard->window()))
      << "the keyboard is in "
      << (QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->objectName() : "none")
             .toStdString();
  EXPECT_EQ(keyboard->window()->focusWidget(), keyboard);
  EXPECT_EQ(AppState().ActivePage, before.ActivePage);
  EXPECT_EQ(AppState().SelectorShown, before.SelectorShown);
  EXPECT_EQ(AppState().SelectorIndex, before.SelectorIndex);
}

INSTANTIATE_TEST_SUITE_P(Each, WindowsActAsOne, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The desktop's key to minimize the window with the keyboard acts on the page where the page has
// it; with no taskbar entry of its own the page would be lost.
TEST_F(TogetherTest, APageMinimizedByTheDesktopMinimizesTheProgram) {
  Open(Form1->Button8, Form12);
  Open(Form12->Items[1], Form3);
  Form3->setWindowState(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_TRUE(Form1->isMinimized());
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"});
  SetMainWindowState(Qt::WindowNoState);
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form3", "Form12"}));
  EXPECT_FALSE(Form3->isMinimized());
  EXPECT_TRUE(WaitKeyboard(Form3));
}

TEST_F(TogetherTest, NothingChangesWhileTheMainWindowIsMinimized) {
  Open(Form1->Button8, Form12);
  Open(Form12->Items[1], Form3);
  SetMainWindowState(Qt::WindowMinimized);
  // A window that the state shows is not put back on the screen while the main window is away.
  SyncWindows();
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"});
  SetMainWindowState(Qt::WindowMaximized);
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form3", "Form12"}));
  EXPECT_TRUE(WaitKeyboard(Form3));
}

}  // namespace
