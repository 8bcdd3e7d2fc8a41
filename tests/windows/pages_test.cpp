// The match pages, registration, bill and club selector, driven through their real controls.
#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "core/messages.h"
#include "window_fixture.h"

namespace {

class Pages : public WindowTest {
 protected:
  // Reads up to the terminating null and ignores the view's length, so text has to view a whole
  // null-terminated string such as the message constants.
  static QString Message(std::string_view text) { return QString::fromUtf8(text.data()); }

  // Fills the registration fields in order and submits them, leaving Form10 shown with a summary
  // in memo1 and its fields empty. Tests call it first when they need the bill, which does not
  // open without a summary. The values must number at least kRegFieldCount.
  void Register() {
    Click(Form1->Button9);
    const QStringList values = {"Иван", "Петров",     "Иванов",           "8001011234",
                                "Русе", "0888123456", "4111111111111111", "12"};
    for (int i = 0; i < kRegFieldCount; ++i) Type(Form10->Edits[i], values[i]);
    Click(Form10->Button1);
  }
};

// Reads the rows from the list control, not from AppState().BasketLines, so a purchase that never
// reached the window would show. Form11's controls must have been built first, by EnsureControls
// or by opening the bill.
QStringList BillLines() {
  QStringList lines;
  for (int row = 0; row < Form11->ListBox1->Count(); ++row) lines << Form11->ListBox1->RowText(row);
  return lines;
}

// Buys once by mouse, once with Return and once with Space. At 10 лв a ticket the count becomes 3,
// the total 30, and the bill holds three equal lines.
TEST_F(Pages, APurchaseRaisesTotalAddsABillLineAndCountsOnThePage) {
  Form11->EnsureControls();  // the bill's list, hidden, follows every purchase
  Click(Form1->NextMatchButtons[1]);
  ASSERT_EQ(ShownPages(), QStringList{"Form3"});
  EXPECT_EQ(Form3->focusWidget(), Form3->Button1) << "first focus on the buy button";
  EXPECT_EQ(Form3->Edit1->text(), "");
  Click(Form3->Button1);
  QTest::keyClick(Form3->Button1, Qt::Key_Return);
  QTest::keyClick(Form3->Button1, Qt::Key_Space);
  EXPECT_EQ(Form3->Edit1->text(), "3");
  EXPECT_EQ(Form11->Edit1->text(), "30");
  EXPECT_EQ(BillLines(), QStringList(3, "10 лв билета билет за:ЦСЛА - Локо СФ"));
  EXPECT_EQ(ShownPages(), QStringList{"Form3"}) << "buying changes no window";
  Form2->EnsureControls();
  EXPECT_EQ(Form2->Edit1->text(), "") << "other pages count only their own";

  // The count is kept apart from the text in the field: after three purchases, typing 7 and buying
  // again gives 4, not 8.
  Type(Form3->Edit1, "7");
  Click(Form3->Button1);
  EXPECT_EQ(Form3->Edit1->text(), "4") << "the next purchase overwrites an edited count";
}

TEST_F(Pages, KeyboardOrderAndFocusMemory) {
  Click(Form1->NextMatchButtons[3]);
  // Five names for four stops: the last repeats the first, which shows that the order wraps round.
  EXPECT_EQ(TabOrder(Form5->Button1, 5),
            (QStringList{"Button1", "Edit1", "Button7", "Button2", "Button1"}));
  Form5->Button2->setFocus();
  dialogs->Expect(DialogDriver::Reply::Ok);
  Click(Form5->Button2);  // no summary: off to registration
  EXPECT_EQ(TabOrder(Form10->Edits[0], 12),
            (QStringList{"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8",
                         "memo1", "Button1", "Button2", "Button7"}));
  // Buttons 3 and 4 both lead to Form5, so coming back by the other one still finds the focus left
  // on Button2.
  Click(Form1->NextMatchButtons[4]);
  EXPECT_EQ(Form5->focusWidget(), Form5->Button2) << "the page remembers its focus";

  Register();
  Click(Form1->Button17);
  EXPECT_EQ(Form11->focusWidget(), Form11->Memo1);
  // With the total hidden, the fourth stop is Memo1 again. Once Button1 has revealed Edit1, that
  // field takes the fourth place, as the second check shows.
  EXPECT_EQ(TabOrder(Form11->Memo1, 4), (QStringList{"Memo1", "ListBox1", "Button1", "Memo1"}));
  Click(Form11->Button1);
  EXPECT_EQ(TabOrder(Form11->Memo1, 4), (QStringList{"Memo1", "ListBox1", "Button1", "Edit1"}));
}

TEST_F(Pages, ExpensesWithoutSummarySendEveryTriggerToRegistration) {
  const std::function<void()> triggers[] = {
      [] { Click(Form1->Button17); },
      [] { ClickMenu({"Разходи"}); },
      [] {
        Click(Form1->NextMatchButtons[6]);
        Click(Form8->Button2);
      },
  };
  for (const auto& trigger : triggers) {
    // Opens the selector before each trigger, so that every round also proves that the selector is
    // gone once registration appears.
    Click(Form1->Button8);
    dialogs->Expect(DialogDriver::Reply::Ok);
    trigger();
    EXPECT_TRUE(dialogs->Done());
    EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form10"}));
  }
  EXPECT_EQ(dialogs->Texts(), QStringList(3, Message(kNoDataEntered)));
}

TEST_F(Pages, ExpensesWithSummaryOpenTheBillFromEveryTrigger) {
  Register();
  EXPECT_EQ(ShownPages(), QStringList{"Form10"});
  const std::function<void()> triggers[] = {
      [] { Click(Form1->Button17); },
      [] { ClickMenu({"Разходи"}); },
      [] { Click(Form3->Button2); },
  };
  for (const auto& trigger : triggers) {
    // Puts the bill away between rounds; otherwise it would still be shown from the trigger before
    // and the check would prove nothing. The last trigger also needs Form3 open for its own
    // button.
    Click(Form1->NextMatchButtons[1]);
    trigger();
    EXPECT_EQ(ShownPages(), QStringList{"Form11"});
    EXPECT_TRUE(Form11->Memo1->toPlainText().startsWith("Данни На Потребителя\n\nИме: Иван\n"));
  }
  EXPECT_TRUE(dialogs->seen.empty());
  // The card line is wider than the view, so the copy may break it: compare without breaks.
  EXPECT_TRUE(Form11->Memo1->toPlainText().remove('\n').contains(
      "Номер на кредитна карта: ************1111"));
}

TEST_F(Pages, TheTotalIsRevealedEditedAndBoughtFrom) {
  Register();
  Click(Form1->Button17);
  EXPECT_FALSE(Form11->Edit1->isVisible());
  Click(Form11->Button1);
  ASSERT_TRUE(Form11->Edit1->isVisible());
  EXPECT_EQ(Form11->Edit1->text(), "0");

  // The typed total is parsed before the price is added: 100 + 5 gives 105, while " $10" is
  // accepted with its leading space and read as hexadecimal, 16 + 5 = 21.
  const struct {
    const char* typed;
    const char* after;  // after one purchase on the 5 лв page
  } cases[] = {{"100", "105"}, {" $10", "21"}};
  for (const auto& c : cases) {
    Type(Form11->Edit1, c.typed);
    Click(Form1->NextMatchButtons[0]);
    Click(Form2->Button1);
    EXPECT_EQ(Form11->Edit1->text(), c.after) << c.typed;
    // Back to the bill, where the next total is typed.
    Click(Form2->Button2);
  }

  // An empty total cannot be parsed, so the purchase fails as a whole: the total stays empty, and
  // the page's count and the bill's lines stay at the 2 left by the purchases above.
  Type(Form11->Edit1, "");
  Click(Form1->NextMatchButtons[0]);
  dialogs->Expect(DialogDriver::Reply::Ok);
  Click(Form2->Button1);
  EXPECT_TRUE(dialogs->Done());
  EXPECT_EQ(dialogs->Texts(), QStringList{"'' is not a valid integer value."});
  EXPECT_TRUE(dialogs->seen[0].errorIcon);
  EXPECT_EQ(Form11->Edit1->text(), "");
  EXPECT_EQ(Form2->Edit1->text(), "2");
  EXPECT_EQ(BillLines().size(), 2);

  // The buttons keep the total shown; the menu hides it again.
  Click(Form2->Button2);
  EXPECT_TRUE(Form11->Edit1->isVisible());
  ClickMenu({"Разходи"});
  EXPECT_FALSE(Form11->Edit1->isVisible());
  EXPECT_EQ(BillLines().size(), 2);
}

TEST_F(Pages, AWrappedSummaryLineArrivesSplitOnTheBill) {
  // The registration page has never been shown: its view must still wrap at its own width.
  const QString address = "ул. Александровска 97, вход Б, етаж 4, апартамент 12, Русе";
  // Sets the summary in the state and lets SyncWindows carry it to the windows, so that Form10
  // need not be opened.
  AppState().SummaryLines = TLines("Адрес: " + address.toStdString() + "\n");
  SyncWindows();
  Click(Form1->Button17);
  const QStringList copy = Form11->Memo1->toPlainText().split('\n');
  // Three pieces at least: two from wrapping the address, and the empty one after the final
  // newline.
  ASSERT_GE(copy.size(), 3) << "wrapped into two or more lines";
  EXPECT_EQ(copy.last(), "");
  // Joined without a separator, the pieces must give back the exact text, so a wrap may neither
  // drop nor add a character, the space at a break included.
  EXPECT_EQ(copy.mid(0, copy.size() - 1).join(""), "Адрес: " + address);
  const QFontMetrics metrics(Form10->memo1->font());
  for (const QString& line : copy) {
    // Trimmed before measuring, since the space at which a line wraps may hang past the view's
    // edge.
    EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), Form10->memo1->viewport()->width());
  }
}

TEST_F(Pages, TheMenusExpensesRefreshTheCopyButLeaveTheBillBehind) {
  Register();
  Click(Form1->Button17);
  PressOnMainWindowsTitleBar();
  // Changes the summary after the bill has taken its copy, so the new text can have reached the
  // bill only through the menu command.
  Type(Form10->memo1, "ново");
  ClickMenu({"Разходи"});
  EXPECT_EQ(Form11->Memo1->toPlainText(), "ново\n");
  EXPECT_EQ(ShownPages(), QStringList{"Form11"});
}

TEST_F(Pages, TheSelectorSwitchesClubsOnlyWhenThePickChanges) {
  Click(Form1->Button8);
  ASSERT_EQ(ShownWindows(), (QStringList{"Form1", "Form12"}));
  for (auto* item : Form12->Items) EXPECT_FALSE(item->isChecked());
  EXPECT_EQ(Form12->Items[2]->text(), "Левски ");

  Click(Form12->Items[3]);  // Arsenal
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form5", "Form12"}));
  // Items 3 and 4 share Form5, so a changed pick need not change the page.
  Click(Form12->Items[4]);  // Liverpool
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form5", "Form12"}));

  Click(Form12->Items[1]);
  // Opening the selector again puts the page away but keeps the pick. That gives the re-pick below
  // something to show: had it counted as a change, Form3 would come back.
  Click(Form1->Button8);
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form12"}));
  EXPECT_TRUE(Form12->Items[1]->isChecked()) << "the pick survives";
  Click(Form12->Items[1]);
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form12"})) << "a re-pick does nothing";
  Click(Form12->Items[6]);
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form8", "Form12"}));
}

TEST_F(Pages, RegistrationSubmitsRefusesAndClears) {
  Click(Form1->Button9);
  EXPECT_EQ(Form10->focusWidget(), Form10->Edits[0]);
  Type(Form10->Edits[0], "Иван");
  dialogs->Expect(DialogDriver::Reply::Ok);
  Click(Form10->Button1);
  EXPECT_TRUE(dialogs->Done());
  EXPECT_EQ(dialogs->Texts(), QStringList{Message(kNotAllFilled)});
  EXPECT_EQ(Form10->Edits[0]->text(), "Иван") << "a refusal keeps the fields";
  EXPECT_EQ(Form10->memo1->toPlainText(), "");

  // Half-filled fields survive leaving and coming back.
  ClickMenu({"начало", "Начало"});
  Click(Form1->Button9);
  EXPECT_EQ(Form10->Edits[0]->text(), "Иван");

  Register();
  EXPECT_EQ(Form10->memo1->toPlainText().split('\n').size(), 11);
  for (auto* edit : Form10->Edits) EXPECT_EQ(edit->text(), "");
  Click(Form10->Button2);
  EXPECT_EQ(Form10->memo1->toPlainText(), "");

  Register();
  // Submitting emptied the fields, so one is filled again to show that the menu item clears the
  // fields along with the summary.
  Type(Form10->Edits[3], "x");
  QMenu* menu = RightClick(Form10->memo1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->objectName(), "PopupMenu1");
  EXPECT_EQ(Form10->focusWidget(), Form10->memo1);
  ClickMenuItem(menu, "изчисти");
  EXPECT_EQ(Form10->memo1->toPlainText(), "");
  EXPECT_EQ(Form10->Edits[3]->text(), "");

  EXPECT_EQ(RightClick(Form10, {3, 250}), nullptr) << "no menu on the margins";
}

TEST_F(Pages, LeavingRegistrationWarnsOnlyWithoutASummary) {
  Click(Form1->Button9);
  dialogs->Expect(DialogDriver::Reply::Ok);
  Click(Form10->Button7);
  EXPECT_TRUE(dialogs->Done());
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"});
  Click(Form1->Button9);
  // A single space is enough to count as a summary. No reply is scripted for the second departure,
  // and the count of boxes seen must stay at 1.
  Type(Form10->memo1, " ");
  Click(Form10->Button7);
  EXPECT_EQ(ShownWindows(), QStringList{"Form1"});
  EXPECT_EQ(dialogs->seen.size(), 1u);
}

TEST_F(Pages, ACloseRequestOnAPageOrTheSelectorLeavesTheStateTrue) {
  Click(Form1->Button8);
  Click(Form12->Items[0]);
  // A page closed from outside must take the state back to Home as well; the selector, a window of
  // its own, stays. Closing the selector, further down, leaves the page and resets SelectorShown.
  Form2->close();
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form12"}));
  EXPECT_EQ(AppState().ActivePage, TPage::Home);
  Click(Form12->Items[1]);
  Form12->close();
  EXPECT_EQ(ShownWindows(), (QStringList{"Form1", "Form3"}));
  EXPECT_FALSE(AppState().SelectorShown);

  // Once the main window has closed, the run is ending: nothing may hold it up.
  Click(Form1->Button8);
  Click(Form12->Items[2]);
  Form1->close();
  EXPECT_TRUE(Form12->close());
  EXPECT_TRUE(Form4->close());
}

TEST_F(Pages, TheBillListShowsNineRowsAndDoesNotFollowNewOnes) {
  // Nine lines exactly fill the nine visible rows, the most the list holds without a scroll bar.
  // They go straight into the state, which spares nine purchases.
  for (int i = 0; i < 9; ++i) AppState().BasketLines.Append(TMatchPage::Form8);
  SyncWindows();
  Register();
  Click(Form1->Button17);
  TListBox* list = Form11->ListBox1;
  EXPECT_EQ(list->RowHeight(), 13);
  EXPECT_EQ(list->VisibleRows(), 9);
  QApplication::processEvents();  // the scroll bar follows its range once events run
  EXPECT_FALSE(list->verticalScrollBar()->isVisible()) << "nine lines fit";
  EXPECT_FALSE(list->horizontalScrollBar()->isVisible());

  Click(Form1->NextMatchButtons[1]);
  Click(Form3->Button1);  // the tenth line, bought while the bill is hidden
  Click(Form3->Button2);
  EXPECT_EQ(BillLines().size(), 10);
  EXPECT_EQ(BillLines().last(), "10 лв билета билет за:ЦСЛА - Локо СФ");
  QApplication::processEvents();
  EXPECT_TRUE(list->verticalScrollBar()->isVisible());
  EXPECT_EQ(list->TopRow(), 0) << "a new line does not scroll the list";

  // The keyboard walks the rows and the list follows the selection.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_End);
  EXPECT_EQ(list->CurrentRow(), 9);
  // With rows 0 to 9 and nine of them visible, showing row 9 at the bottom puts row 1 at the top.
  EXPECT_EQ(list->TopRow(), 1);
  QTest::keyClick(list, Qt::Key_Home);
  EXPECT_EQ(list->TopRow(), 0);
}

// A line wider than the list is cut at the edge, not shortened with an ellipsis.
TEST_F(Pages, TheBillListCutsLongLinesAtTheEdge) {
  AppState().BasketLines.Append(TMatchPage::Form8);
  SyncWindows();
  Form11->show();
  TListBox* list = Form11->ListBox1;
  const QString line = list->RowText(0);
  ASSERT_GT(list->fontMetrics().horizontalAdvance(line), list->viewport()->width())
      << "the longest line must overflow for this test";
  // Grabs the viewport alone, so the list's frame cannot be taken for ink at the edge.
  const QImage shown = list->viewport()->grab().toImage();
  const QColor background = list->palette().color(QPalette::Base);
  // Ink runs to the very right edge of the row: nothing was shortened to leave room.
  bool inkAtEdge = false;
  // Looks at the last four columns of the first row, as a single column might fall in the gap
  // between two letters. Any pixel unlike the base colour counts as ink, so the row must not be
  // selected here.
  for (int y = 0; y < list->RowHeight(); ++y) {
    for (int x = shown.width() - 4; x < shown.width(); ++x) {
      inkAtEdge |= shown.pixelColor(x, y) != background;
    }
  }
  EXPECT_TRUE(inkAtEdge);
}

}  // namespace
