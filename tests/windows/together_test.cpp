// The program's windows act as one: minimized with the main window, the page and the club
// selector leave the screen with it, and restored they come back, the page in front, with the
// keyboard where it was. The run's state never changes on the way.
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <string>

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

std::string WhereTheKeyboardIs() {
  QWindow* focused = QGuiApplication::focusWindow();
  return focused ? focused->objectName().toStdString() : "none";
}

// As the window manager gives a window the keyboard: activates it, tells `cameTo` each window
// that takes the keyboard until it says the moment awaited has come, then leaves the keyboard
// time for its last move, if any.
bool Activate(QWidget* window, const std::function<bool(QWindow*)>& cameTo) {
  bool came = false;
  const QMetaObject::Connection watch =
      QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, [&](QWindow* now) {
        if (!came) came = cameTo(now);
      });
  window->activateWindow();
  const bool waited = QTest::qWaitFor([&came] { return came; }, 2000);
  QObject::disconnect(watch);
  QTest::qWait(50);
  return waited;
}

class TogetherTest : public WindowTest {
 public:
  using WindowTest::Click;
  using WindowTest::PressOnMainWindowsTitleBar;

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
       TogetherTest::PressOnMainWindowsTitleBar();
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
  EXPECT_TRUE(WaitKeyboard(keyboard->window())) << "the keyboard is in " << WhereTheKeyboardIs();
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

// Coming back to the program by the taskbar, a window switcher or a return to its workspace, the
// window manager gives the keyboard to the main window, the only one it lists: the program comes
// back as it was left, the page in front and the keyboard where it was.
namespace {

// Another program takes the keyboard. Offscreen there is no other program: a window stands in
// for it, which takes the keyboard and goes, and Qt's report is the one it gives on a desktop
// where the keyboard has gone to another program, no window of this one.
void LeaveForAnotherProgram() {
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(WaitKeyboard(&other));
  other.hide();
  emit qGuiApp->focusWindowChanged(nullptr);
}

struct ReturnRow {
  const char* name;
  std::function<void()> arrange;
  // Where the keyboard was, and is again once the window manager has given it to the main window.
  std::function<QWidget*()> keyboard;
  // Whether the user comes back from another program, or the window manager moved the keyboard
  // within the program.
  bool fromAnotherProgram;
  // The window the window manager gives the keyboard to: the main window, which it lists.
  std::function<QWidget*()> givenTo = [] { return Form1; };
};

void PrintTo(const ReturnRow& row, std::ostream* out) {
  *out << row.name;
}

const ReturnRow kReturnRows[] = {
    {"ToThePage",
     [] {
       TogetherTest::Open(Form1->NextMatchButtons[1], Form3);
       Form3->Edit1->setFocus();
     },
     [] { return Form3->Edit1; }, true},
    {"ToTheSelectorBesideThePage",
     [] {
       TogetherTest::Open(Form1->Button8, Form12);
       TogetherTest::Open(Form12->Items[6], Form8);
       // A press on the club already picked, which picks nothing, takes the user there.
       QTest::mouseClick(Form12->Items[6], Qt::LeftButton);
       Form12->activateWindow();
       ASSERT_TRUE(WaitActive(Form12));
     },
     [] { return Form12->Items[6]; }, true},
    {"ToTheMainWindowPressedInFrontOfThePage",
     [] {
       TogetherTest::Open(Form1->NextMatchButtons[3], Form5);
       TogetherTest::PressOnMainWindowsTitleBar();
       Form1->ListBox2->setFocus();
     },
     [] { return Form1->ListBox2; }, true},
    // Some window managers give the main window the keyboard as they bring back a workspace,
    // or as a window goes, while the page lies over it.
    {"NeverUnderThePage",
     [] {
       TogetherTest::Open(Form1->Button9, Form10);
       Form10->Edits[2]->setFocus();
     },
     [] { return Form10->Edits[2]; }, false},
    // Bringing a workspace back, mutter gave it to the club selector beside the page.
    {"NotToTheSelectorFromThePage",
     [] {
       TogetherTest::Open(Form1->Button8, Form12);
       TogetherTest::Open(Form12->Items[2], Form4);
       Form4->Button2->setFocus();
     },
     [] { return Form4->Button2; }, false, [] { return Form12; }},
};

class ComingBack : public TogetherTest, public ::testing::WithParamInterface<ReturnRow> {};

TEST_P(ComingBack, AsItWasLeft) {
  const ReturnRow& row = GetParam();
  row.arrange();
  const QStringList shown = ShownWindows();
  QWidget* keyboard = row.keyboard();
  if (row.fromAnotherProgram) LeaveForAnotherProgram();
  QWidget* given = row.givenTo();
  // As the window manager does for the taskbar, Alt+Tab, a workspace.
  ASSERT_TRUE(Activate(given, [given](QWindow* now) { return now == given->windowHandle(); }));
  EXPECT_TRUE(WaitKeyboard(keyboard->window())) << "the keyboard is in " << WhereTheKeyboardIs();
  EXPECT_EQ(keyboard->window()->focusWidget(), keyboard);
  EXPECT_EQ(ShownWindows(), shown);
}

INSTANTIATE_TEST_SUITE_P(Each, ComingBack, ::testing::ValuesIn(kReturnRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Where presses reach the program through the compositor (KWin 6.7 in Plasma's Wayland session),
// the window manager has activated the window pressed before the program hears of the press: the
// keyboard, passed on as for an activation nobody asked for, comes back to the window pressed,
// the main window in front. The press comes as the keyboard is to go, or once it has gone.
void PressOnMenuBarsEmptyPart() {
  QMenuBar* bar = Form1->MainMenu1;
  const QPoint emptyPart(bar->width() - 5, bar->height() / 2);
  ASSERT_EQ(bar->actionAt(emptyPart), nullptr);
  QTest::mouseClick(bar, Qt::LeftButton, {}, emptyPart);
}

struct LatePressRow {
  const char* name;
  // A page shown; the keyboard where the window manager's activation would have it go.
  std::function<void()> arrange;
  std::function<QWidget*()> pressed;
  std::function<void()> press;
  bool afterTheKeyboardWent;
};

void PrintTo(const LatePressRow& row, std::ostream* out) {
  *out << row.name;
}

const LatePressRow kLatePressRows[] = {
    {"OnTheMainWindowAsThePageIsToTakeTheKeyboard",
     [] { TogetherTest::Open(Form1->NextMatchButtons[1], Form3); }, [] { return Form1; },
     PressOnMenuBarsEmptyPart, false},
    {"OnTheMainWindowOnceThePageHasIt",
     [] { TogetherTest::Open(Form1->NextMatchButtons[1], Form3); }, [] { return Form1; },
     PressOnMenuBarsEmptyPart, true},
    // The club already picked: the press picks nothing, and takes the user to the selector.
    {"OnTheSelectorBesideThePage",
     [] {
       TogetherTest::Open(Form1->Button8, Form12);
       TogetherTest::Open(Form12->Items[2], Form4);
     },
     [] { return Form12; }, [] { QTest::mouseClick(Form12->Items[2], Qt::LeftButton); }, false},
};

class PressHeardLate : public TogetherTest, public ::testing::WithParamInterface<LatePressRow> {};

TEST_P(PressHeardLate, GivesThePressedWindowTheKeyboard) {
  const LatePressRow& row = GetParam();
  row.arrange();
  const QStringList shown = ShownWindows();
  QWidget* pressed = row.pressed();
  QWindow* wentTo = QGuiApplication::focusWindow();
  // As the window manager does for the press, which the program hears of later.
  ASSERT_TRUE(Activate(pressed, [&](QWindow* now) {
    const bool due = now == (row.afterTheKeyboardWent ? wentTo : pressed->windowHandle());
    if (due) row.press();
    return due;
  }));
  EXPECT_TRUE(WaitKeyboard(pressed)) << "the keyboard is in " << WhereTheKeyboardIs();
  EXPECT_EQ(ShownWindows(), shown);
}

INSTANTIATE_TEST_SUITE_P(Each, PressHeardLate, ::testing::ValuesIn(kLatePressRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A box that waits for its answer belongs to the program: the desktop's minimize takes the
// program along, and coming back to any of its windows brings the box in front with the
// keyboard.
TEST_F(TogetherTest, AWaitingBoxComesBackWithTheProgram) {
  Open(Form1->NextMatchButtons[1], Form3);
  bool cameBack = false;
  dialogs->Expect([&cameBack](QDialog* box) {
    box->windowHandle()->setWindowState(Qt::WindowMinimized);  // as the desktop's minimize
    EXPECT_TRUE(QTest::qWaitFor([] { return Form1->isMinimized(); }, 2000))
        << "the program stays on the screen without its box";
    SetMainWindowState(Qt::WindowNoState);  // its taskbar entry
    Form1->activateWindow();
    cameBack = QTest::qWaitFor(
        [box] {
          return box->isVisible() && !box->isMinimized() &&
                 QGuiApplication::focusWindow() == box->windowHandle();
        },
        2000);
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
  });
  Click(Form3->Button2);  // "Разходи" with no registration: a message, then the registration
  ASSERT_TRUE(QTest::qWaitFor([this] { return dialogs->Done(); }, 5000));
  EXPECT_TRUE(cameBack) << "the box did not come back in front with the keyboard";
  EXPECT_EQ(ShownPages(), QStringList{"Form10"});
  EXPECT_TRUE(WaitKeyboard(Form10));
}

}  // namespace
