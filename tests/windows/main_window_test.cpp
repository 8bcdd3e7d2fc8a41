/*
 * Works the main window by clicks, menu picks and keys, and checks which windows, views and focus
 * result. The fixture supplies the forms, the input helpers and the scripted dialogs; a reply is
 * queued before the click that raises its box. Tests that loop keep one running program
 * throughout, so a pass starts from what the one before left open, and the expected window lists
 * also catch a window that should have gone.
 */
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>

#include "core/messages.h"
#include "window_fixture.h"

namespace {

using MainWindow = WindowTest;

TEST_F(MainWindow, StartsAloneWithTheClubListFocused) {
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"});
  EXPECT_EQ(Form1->windowTitle(), "Form1");
  EXPECT_EQ(Form1->geometry().topLeft(), QPoint(190, 133));
  QStringList clubs;
  for (int i = 0; i < Form1->ListBox2->count(); ++i) clubs << Form1->ListBox2->item(i)->text();
  EXPECT_EQ(clubs, (QStringList{"Дунав (Русе)", "ЦСКА", "Левски", "Arsenal", "Liverpool",
                                "Manchester United", "Бенковски (Бяла)"}));
  // A view is made when first shown; until then its entry may be null, which counts as hidden.
  for (auto* memo : Form1->Memos) EXPECT_FALSE(memo && memo->isVisible());
  EXPECT_EQ(Form1->focusWidget(), Form1->ListBox2);
}

struct Route {
  const char* name;
  std::function<void()> act;
  QStringList shown;  // besides the main window
};

// Every button and menu item of the main window reaches its action, and the windows follow.
TEST_F(MainWindow, ButtonsAndMenuItemsShowTheirWindows) {
  const Route routes[] = {
      {"Мачове", [] { Click(Form1->Button8); }, {"Form12"}},
      {"текущи мачове",
       [] {
         ClickMenu({"начало", "текущи мачове"});
       },
       {"Form12"}},
      {"Към регистрация", [] { Click(Form1->Button9); }, {"Form10"}},
      {"Регистрация", [] { ClickMenu({"Регистрация"}); }, {"Form10"}},
      {"Начало",
       [] {
         ClickMenu({"начало", "Начало"});
       },
       {}},
  };
  // The order matters: registration is opened while the selector is up, so its list also shows
  // that Form12 goes, and the last route has a page to leave.
  for (const auto& route : routes) {
    SCOPED_TRACE(route.name);
    route.act();
    EXPECT_EQ(ShownWindows(), QStringList{"Form1"} + route.shown);
  }
  const char* clubItems[] = {"Дунав",     "ЦСКА",       "Левски",   "Arsenal",
                             "Liverpool", "Man united", "Бенковски"};
  // Rows 4 and 5, Arsenal and Liverpool, share Form5.
  const QStringList pages = {"Form2", "Form3", "Form4", "Form5", "Form5", "Form7", "Form8"};
  for (int row = 1; row <= kClubCount; ++row) {
    SCOPED_TRACE(row);
    // With the selector opened first, the check below also shows that picking a page puts it away.
    Click(Form1->Button8);
    Click(Form1->NextMatchButtons[row - 1]);
    EXPECT_EQ(ShownWindows(), (QStringList{"Form1", pages[row - 1]})) << "button";
    // Back home first, or the page left by the button would satisfy the menu's check as well.
    ClickMenu({"начало", "Начало"});
    ClickMenu({"Отбори", clubItems[row - 1]});
    EXPECT_EQ(ShownWindows(), (QStringList{"Form1", pages[row - 1]})) << "menu";
  }
}

TEST_F(MainWindow, InfoButtonsShowOneViewWithArsenalAndLiverpoolCrossed) {
  for (int row = 1; row <= kClubCount; ++row) {
    Click(Form1->InfoButtons[row - 1]);
    // Row 4 shows text 5 and row 5 shows text 4; the other rows show their own number. So
    // InfoButtons[3] brings up Memos[4].
    const int text = row == 4 ? 5 : row == 5 ? 4 : row;
    for (int view = 1; view <= kInfoTextCount; ++view) {
      QPlainTextEdit* memo = Form1->Memos[view - 1];
      // Checked for every view after each click, so the text of the row before must be hidden
      // again.
      EXPECT_EQ(memo && memo->isVisible(), view == text) << row << " " << view;
    }
  }
  // The chosen text stays chosen across pages.
  Click(Form1->InfoButtons[3]);
  Click(Form1->NextMatchButtons[1]);
  ClickMenu({"начало", "Начало"});
  EXPECT_TRUE(Form1->Memos[4]->isVisible());
  EXPECT_TRUE(Form1->Memos[0]->toPlainText().startsWith("ФК ДУНАВ е създаден"));
}

TEST_F(MainWindow, PickingAClubInTheListDoesNothing) {
  // The list takes its mouse events on the viewport, and visualItemRect is in the viewport's
  // coordinates.
  QTest::mouseClick(Form1->ListBox2->viewport(), Qt::LeftButton, {},
                    Form1->ListBox2->visualItemRect(Form1->ListBox2->item(2)).center());
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"});
  EXPECT_EQ(AppState().InfoShown, 0);
}

TEST_F(MainWindow, ExitAsksAndEndsOnlyOnYes) {
  const struct {
    DialogDriver::Reply reply;
    // Enter comes last because it hides the main window, whose menu the cases before it still
    // need.
    bool ends;
  } cases[] = {{DialogDriver::Reply::No, false},
               {DialogDriver::Reply::Escape, false},
               {DialogDriver::Reply::CloseButton, false},
               {DialogDriver::Reply::Enter, true}};
  for (const auto& c : cases) {
    dialogs->Expect(c.reply);
    ClickMenu({"Изход"});
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(Form1->isVisible(), !c.ends);
  }
  // Stops here on a wrong count, before seen[0] is read.
  ASSERT_EQ(dialogs->seen.size(), 4u);
  EXPECT_EQ(dialogs->seen[0].text, QString::fromUtf8(kExitQuestion.data()));
  EXPECT_EQ(dialogs->seen[0].title, "windows_tests") << "the program file's name";
  EXPECT_FALSE(dialogs->seen[0].errorIcon);
}

TEST_F(MainWindow, ContextMenuOpensAnywhereInTheClientAreaAndAsksToExit) {
  // Makes the first view, so that Memos[0] is a real widget when the target list below is built.
  Click(Form1->InfoButtons[0]);
  Click(Form1->Button8);
  for (QWidget* target :
       {static_cast<QWidget*>(Form1->ClientArea), static_cast<QWidget*>(Form1->ListBox2),
        static_cast<QWidget*>(Form1->Panel1), static_cast<QWidget*>(Form1->Button17),
        static_cast<QWidget*>(Form1->Memos[0])}) {
    SCOPED_TRACE(target->objectName().toStdString());
    QPoint at = target == Form1->ClientArea ? QPoint(600, 480) : QPoint();
    QMenu* menu = RightClick(target, at);
    ASSERT_NE(menu, nullptr);
    // A text view has a context menu of its own, which could come up instead. Going on with the
    // wrong menu would leave the queued reply unused.
    ASSERT_EQ(menu->objectName(), "PopupMenu1") << "not the control's own menu";
    dialogs->Expect(DialogDriver::Reply::No);
    ClickMenuItem(menu, "изход");
    EXPECT_TRUE(dialogs->Done());
  }
  EXPECT_EQ(Form1->focusWidget(), Form1->Memos[0]) << "a right click focuses the view";
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form12"}));
}

namespace {

// Whether the menu bar shows the item marked as picked, in the highlight colour.
bool ShownPicked(QMenuBar* bar, QAction* item) {
  const QImage image = bar->grab(bar->actionGeometry(item)).toImage();
  const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // One exact match is enough. The highlight from rgb() is fully opaque, so blended edge
      // pixels do not count.
      if (image.pixel(x, y) == highlight) return true;
    }
  }
  return false;
}

}  // namespace

// F10 does what Alt pressed alone does: the first menu is highlighted, not opened.
TEST_F(MainWindow, F10ActivatesTheMenuBarForTheArrowKeys) {
  Form1->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 2000));
  // Keys go to the window, not to a widget, so Qt passes them to whatever holds the keyboard at
  // that moment: the list, the bar or an open menu.
  QWindow* window = Form1->windowHandle();
  QMenuBar* bar = Form1->MainMenu1;
  auto* first = Form1->findChild<QMenu*>("N1");
  // The first round leaves the bar with a second F10. The second opens the menu with Down, so it
  // takes two Escapes: one for the menu, one for the bar.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "left with F10" : "left with Escape");
    EXPECT_FALSE(ShownPicked(bar, first->menuAction()));
    QTest::keyClick(window, Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), first->menuAction());
    EXPECT_TRUE(bar->hasFocus());
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(ShownPicked(bar, first->menuAction())) << "the user sees where the keys are";
    if (round == 1) {
      QTest::keyClick(window, Qt::Key_Down);
      EXPECT_TRUE(QTest::qWaitFor([first] { return first->isVisible(); }, 2000));
      QTest::keyClick(window, Qt::Key_Escape);  // closes the menu, still on the bar
      EXPECT_TRUE(QTest::qWaitFor([first] { return !first->isVisible(); }, 2000));
      EXPECT_EQ(bar->activeAction(), first->menuAction());
    }
    QTest::keyClick(window, round == 0 ? Qt::Key_F10 : Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_EQ(Form1->focusWidget(), Form1->ListBox2) << "the focus is back where it was";
  }
}

TEST_F(MainWindow, ClosingTheMainWindowEndsWithoutAsking) {
  // A page has to be open, to show that it does not count when Qt looks for a last window to quit
  // on.
  Click(Form1->NextMatchButtons[0]);
  EXPECT_TRUE(Form1->testAttribute(Qt::WA_QuitOnClose));
  EXPECT_FALSE(Form2->testAttribute(Qt::WA_QuitOnClose)) << "a shown page would keep it running";
  Form1->close();
  EXPECT_FALSE(Form1->isVisible());
  EXPECT_TRUE(dialogs->seen.empty());
}

TEST_F(MainWindow, KeyboardOrderFollowsTheLayout) {
  // Views are made when first shown, in any order; they still keep their own order.
  Click(Form1->InfoButtons[3]);  // text 5
  Click(Form1->InfoButtons[2]);  // text 3
  Form1->Memos[4]->show();       // only to see where it stands
  // Made in the order 5, 3, the views must still come as 3, 5. Hidden widgets are left out of the
  // tab order, which is why Memo5 is shown for this check and hidden again after it.
  EXPECT_EQ(TabOrder(Form1->NextMatchButtons.back(), 4),
            (QStringList{"Button16", "Memo3", "Memo5", "Button8"}));
  Form1->Memos[4]->hide();
  // Nineteen stops: the list, fourteen row buttons, the one visible view and the three buttons
  // after it.
  const QStringList order = TabOrder(Form1->ListBox2, 19);
  EXPECT_EQ(order, (QStringList{"ListBox2", "Button1", "Button2", "Button3", "Button4", "Button5",
                                "Button6", "Button7", "Button10", "Button11", "Button12",
                                "Button13", "Button14", "Button15", "Button16", "Memo3", "Button8",
                                "Button9", "Button17"}));
}

TEST_F(MainWindow, FocusComesBackToWhereItWasWhenTheWindowIsLeft) {
  Form1->Button9->setFocus();
  Click(Form1->Button9);  // registration page takes the focus
  ClickMenu({"начало", "Начало"});
  // Qt reports a focus widget for the active window, so the main window must be active before the
  // check.
  Form1->activateWindow();
  (void)QTest::qWaitFor([] { return QApplication::activeWindow() == Form1; }, 1000);
  EXPECT_EQ(QApplication::focusWidget(), Form1->Button9);
}

TEST_F(MainWindow, ButtonsAndRowsLineUp) {
  for (int row = 1; row <= kClubCount; ++row) {
    const QRect item = Form1->ListBox2->visualItemRect(Form1->ListBox2->item(row - 1));
    // Brought into Panel1's coordinates to compare with the buttons' geometry. With a row's middle
    // at 100, button centres from 96 to 104 pass.
    const int itemMiddle = Form1->ListBox2->viewport()->mapTo(Form1->Panel1, item.center()).y();
    for (auto* button : {Form1->InfoButtons[row - 1], Form1->NextMatchButtons[row - 1]}) {
      EXPECT_NEAR(button->geometry().center().y(), itemMiddle, 4) << "row " << row;
    }
  }
}

}  // namespace
