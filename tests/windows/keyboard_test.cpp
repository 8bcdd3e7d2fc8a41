// Where the keyboard goes when a box or a page leaves, and F10 from a page: the user, who may
// see nothing, never finds the keys acting on a window other than the one in front.
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "window_fixture.h"

namespace {

bool WaitActive(QWidget* window) {
  return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 2000);
}

class KeyboardTest : public WindowTest {
 public:
  using WindowTest::Click;
  using WindowTest::ClickMenu;
  using WindowTest::PressOnMainWindowsTitleBar;

  // Opens a window with a click on button, as the user would, and waits until it has the
  // keyboard.
  static void Open(QAbstractButton* button, QWidget* window) {
    button->setFocus();
    Click(button);
    ASSERT_TRUE(WaitActive(window)) << window->objectName().toStdString();
  }

  static void Register() {
    Open(Form1->Button9, Form10);
    for (auto* edit : Form10->Edits) Type(edit, "1");
    Click(Form10->Button1);
  }
};

struct Row {
  const char* name;
  // Opens what the row needs, then leaves a window: a box answered, or a page gone.
  std::function<void(DialogDriver&)> act;
  // The control that then has the keyboard, in the active window.
  std::function<QWidget*()> keyboard;
  QStringList shown;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

const Row kRows[] = {
    {"MessageOverAPage",
     [](DialogDriver& boxes) {
       KeyboardTest::Open(Form1->Button9, Form10);
       Form10->Button1->setFocus();
       boxes.Expect(DialogDriver::Reply::Enter);
       KeyboardTest::Click(Form10->Button1);  // every field empty
     },
     [] { return Form10->Button1; },
     {"Form1", "Form10"}},
    {"ErrorOverAPage",
     [](DialogDriver& boxes) {
       KeyboardTest::Open(Form1->NextMatchButtons[1], Form3);
       AppState().TotalText = "много";  // a total the user has typed over on the bill
       boxes.Expect(DialogDriver::Reply::Enter);
       QTest::keyClick(Form3->Button1, Qt::Key_Space);
     },
     [] { return Form3->Button1; },
     {"Form1", "Form3"}},
    {"QuestionOverTheMainWindowWithAPageBehind",
     [](DialogDriver& boxes) {
       KeyboardTest::Open(Form1->NextMatchButtons[1], Form3);
       KeyboardTest::PressOnMainWindowsTitleBar();
       Form1->ListBox2->setFocus();
       boxes.Expect(DialogDriver::Reply::Escape);
       KeyboardTest::ClickMenu({"Изход"});
     },
     [] { return Form1->ListBox2; },
     {"Form1", "Form3"}},
    {"QuestionFromTheMenuBarByKeys",
     [](DialogDriver& boxes) {
       Form1->NextMatchButtons[1]->setFocus();
       QTest::keyClick(Form1->windowHandle(), Qt::Key_F10);
       QTest::keyClick(Form1->windowHandle(), Qt::Key_Left);  // round to Изход
       boxes.Expect(DialogDriver::Reply::Escape);
       QTest::keyClick(Form1->windowHandle(), Qt::Key_Return);
     },
     [] { return Form1->NextMatchButtons[1]; },
     {"Form1"}},
    {"PageGoneAfterAMessage",
     [](DialogDriver& boxes) {
       KeyboardTest::Open(Form1->Button9, Form10);
       boxes.Expect(DialogDriver::Reply::Enter);
       QTest::keyClick(Form10->Button7, Qt::Key_Space);  // no summary: a warning, then home
     },
     [] { return Form1->Button9; },
     {"Form1"}},
    {"PageGone",
     [](DialogDriver&) {
       KeyboardTest::Open(Form1->NextMatchButtons[1], Form3);
       QTest::keyClick(Form3->Button7, Qt::Key_Space);
     },
     [] { return Form1->NextMatchButtons[1]; },
     {"Form1"}},
    {"PageClosedByTheDesktop",
     [](DialogDriver&) {
       KeyboardTest::Open(Form1->NextMatchButtons[6], Form8);
       Form8->close();
     },
     [] { return Form1->NextMatchButtons[6]; },
     {"Form1"}},
    {"SelectorClosedWithAPageShown",
     [](DialogDriver&) {
       KeyboardTest::Open(Form1->Button8, Form12);
       KeyboardTest::Open(Form12->Items[3], Form5);
       QTest::mouseClick(Form12->Items[3], Qt::LeftButton);  // picked already: picks nothing
       Form12->activateWindow();
       ASSERT_TRUE(WaitActive(Form12));
       Form12->close();
     },
     [] { return Form5->Button1; },
     {"Form1", "Form5"}},
};

class KeyboardAfterAWindowLeaves : public KeyboardTest,
                                   public ::testing::WithParamInterface<Row> {};

TEST_P(KeyboardAfterAWindowLeaves, StaysWithTheWindowInFront) {
  const Row& row = GetParam();
  row.act(*dialogs);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(dialogs->Done());
  EXPECT_EQ(ShownWindows(), row.shown);
  QWidget* control = row.keyboard();
  EXPECT_TRUE(WaitActive(control->window()))
      << "active: "
      << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                       : "none");
  EXPECT_EQ(QApplication::focusWidget(), control);
}

INSTANTIATE_TEST_SUITE_P(Each, KeyboardAfterAWindowLeaves, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

using Keyboard = KeyboardTest;

// F10 on a page does what a click on the main window's menu bar does, from the keyboard: the
// main window comes in front with its first menu highlighted, the page stays behind it, and
// Escape leaves the focus on the main window where it was.
TEST_F(Keyboard, F10OnAnyPageTakesTheMainWindowsMenuBar) {
  Register();
  const struct {
    QAbstractButton* opener;
    QWidget* page;
  } pages[] = {{Form1->NextMatchButtons[1], Form3},
               {Form1->Button9, Form10},
               {Form1->Button17, Form11},  // the bill, which has no button back
               {Form1->Button8, Form12}};
  QMenuBar* bar = Form1->MainMenu1;
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page->objectName().toStdString());
    Open(page.opener, page.page);
    QTest::keyClick(page.page->windowHandle(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->hasFocus(); }, 2000));
    EXPECT_EQ(QApplication::activeWindow(), Form1);
    EXPECT_EQ(bar->activeAction(), Form1->findChild<QMenu*>("N1")->menuAction());
    EXPECT_TRUE(page.page->isVisible());
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), page.opener);
  }
}

}  // namespace
