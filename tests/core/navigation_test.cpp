/*
 * Runs the navigation functions on a TAppState and checks the page, selector, information text and
 * bill copy they leave. Messages and questions go to the fake platform, which records them and
 * answers from a script. The summary decides where the expenses lead: with one, to the bill on
 * Form11, which receives a copy of the lines as displayed; without one, to registration on Form10,
 * after a message. Cases that need a clean record build their own state and platform inside the
 * loop.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/messages.h"
#include "core/navigation.h"
#include "fake_platform.h"

namespace {

class Navigation : public ::testing::Test {
 protected:
  TAppState state;
  // Holds a reference to the state above, so the summary lines it reports follow every later
  // change a test makes.
  FakePlatform platform{state};

  // Puts a summary in place directly, without the registration fields, so a test can choose text
  // that a real submission would not produce, such as a single blank.
  void Submit(const std::string& summary) { state.SummaryLines = TLines(summary); }
};

struct PageAction {
  const char* name;
  std::function<void(TAppState&, IPlatform&)> action;
  TPage page;
  bool selectorShown;
};

// Each action, from each place the user can be, leaves its page and selector and nothing else
// changed. A summary exists so that the expenses action opens the bill.
TEST_F(Navigation, EachActionShowsItsPageWhereverItStarts) {
  // Twelve actions from six starts give 72 runs. SelectClub and OpenClubPage both lead to a club's
  // match page, but the first leaves the selector shown and the second hides it.
  const PageAction actions[] = {
      {"GoHome", [](auto& s, auto&) { GoHome(s); }, TPage::Home, false},
      {"ShowMatches", [](auto& s, auto&) { ShowMatches(s); }, TPage::Home, true},
      {"SelectClub(1)", [](auto& s, auto&) { SelectClub(s, 1); }, TPage::Form2, true},
      {"SelectClub(4)", [](auto& s, auto&) { SelectClub(s, 4); }, TPage::Form5, true},
      {"SelectClub(5)", [](auto& s, auto&) { SelectClub(s, 5); }, TPage::Form5, true},
      {"SelectClub(7)", [](auto& s, auto&) { SelectClub(s, 7); }, TPage::Form8, true},
      {"OpenClubPage(2)", [](auto& s, auto&) { OpenClubPage(s, 2); }, TPage::Form3, false},
      {"OpenClubPage(3)", [](auto& s, auto&) { OpenClubPage(s, 3); }, TPage::Form4, false},
      {"OpenClubPage(6)", [](auto& s, auto&) { OpenClubPage(s, 6); }, TPage::Form7, false},
      {"OpenRegistration", [](auto& s, auto&) { OpenRegistration(s); }, TPage::Form10, false},
      {"OpenExpenses", [](auto& s, auto& p) { OpenExpenses(s, p, false); }, TPage::Form11, false},
      {"LeaveRegistration", [](auto& s, auto& p) { LeaveRegistration(s, p); }, TPage::Home, false},
  };
  const struct {
    TPage page;
    bool selectorShown;
  } starts[] = {{TPage::Home, false},  {TPage::Home, true},    {TPage::Form3, true},
                {TPage::Form5, false}, {TPage::Form10, false}, {TPage::Form11, false}};
  for (const auto& action : actions) {
    for (const auto& start : starts) {
      SCOPED_TRACE(action.name);
      TAppState s;
      // The summary also keeps LeaveRegistration from warning, which the check for no messages
      // would report.
      s.SummaryLines = TLines("x\n");
      s.BillRegLines = TLines("x\n");
      s.ActivePage = start.page;
      s.SelectorShown = start.selectorShown;
      // The pick and the information text are set to values other than their starting -1 and 0, so
      // that an action that resets them is caught.
      s.SelectorIndex = 2;
      s.InfoShown = 3;
      FakePlatform p(s);
      action.action(s, p);
      EXPECT_EQ(s.ActivePage, action.page);
      EXPECT_EQ(s.SelectorShown, action.selectorShown);
      EXPECT_EQ(s.SelectorIndex, 2);
      EXPECT_EQ(s.InfoShown, 3);
      EXPECT_TRUE(p.messages.empty());
    }
  }
}

TEST_F(Navigation, ExpensesWithoutSummarySendToRegistration) {
  for (bool fromMenu : {false, true}) {
    TAppState s;
    s.ActivePage = TPage::Form3;
    s.SelectorShown = true;
    s.TotalShown = true;
    // Text unlike the missing summary, to show that a refusal leaves the earlier bill copy alone
    // instead of emptying it.
    s.BillRegLines = TLines("old copy\n");
    FakePlatform p(s);
    OpenExpenses(s, p, fromMenu);
    EXPECT_EQ(p.messages, std::vector<std::string>{std::string(kNoDataEntered)});
    EXPECT_EQ(s.ActivePage, TPage::Form10);
    EXPECT_FALSE(s.SelectorShown);
    EXPECT_TRUE(s.TotalShown) << "the refused menu command leaves the total shown";
    EXPECT_EQ(s.BillRegLines.Text(), "old copy\n");
  }
}

TEST_F(Navigation, ExpensesFromTheMenuHideTheTotalAndTheButtonsKeepIt) {
  Submit("summary\n");
  state.TotalShown = true;
  // The call from the buttons has to come first: the menu's call hides the total, and nothing
  // after it would show it again.
  OpenExpenses(state, platform, false);
  EXPECT_TRUE(state.TotalShown);
  OpenExpenses(state, platform, true);
  EXPECT_FALSE(state.TotalShown);
  EXPECT_EQ(state.ActivePage, TPage::Form11);
}

TEST_F(Navigation, ExpensesCopyTheSummaryAsDisplayedOfThatMoment) {
  Submit("Данни На Потребителя\n\nИме: Иван\n");
  OpenExpenses(state, platform, false);
  EXPECT_EQ(state.BillRegLines.Lines(),
            (std::vector<std::string>{"Данни На Потребителя", "", "Име: Иван"}));

  // The user's edit of the summary reaches the next copy; editing the copy leaves the summary.
  Submit("edited");
  state.BillRegLines = TLines("typed on the bill");
  OpenExpenses(state, platform, true);
  // The copy ends with a break that the summary lacks, because it is put together from lines and
  // each line gets its own.
  EXPECT_EQ(state.BillRegLines.Text(), "edited\n");
  EXPECT_EQ(state.SummaryText(), "edited");

  // A line the view wraps arrives as the pieces it shows.
  platform.wrappedSummary = {"Адрес: ул. Дълга", "улица 12"};
  // The summary held in the state is still "edited", so these two lines can only have come from
  // the platform's displayed lines.
  OpenExpenses(state, platform, false);
  EXPECT_EQ(state.BillRegLines.Text(), "Адрес: ул. Дълга\nулица 12\n");
}

TEST_F(Navigation, ExpensesAcceptASummaryOfOneBlankOrOneLineBreak) {
  // Only a summary without any character counts as missing. "\n" passes although the one line it
  // holds is empty.
  for (const char* text : {" ", "\n"}) {
    Submit(text);
    OpenExpenses(state, platform, false);
    EXPECT_EQ(state.ActivePage, TPage::Form11) << '"' << text << '"';
  }
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(Navigation, LeavingRegistrationWarnsOnlyWithoutSummary) {
  OpenRegistration(state);
  LeaveRegistration(state, platform);
  EXPECT_EQ(platform.messages, std::vector<std::string>{std::string(kNotAllFilled)});
  EXPECT_EQ(state.ActivePage, TPage::Home);

  Submit("x");
  OpenRegistration(state);
  LeaveRegistration(state, platform);
  // The platform is the same as before, so a count still at 1 means that the second leaving added
  // no warning.
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(state.ActivePage, TPage::Home);
}

TEST_F(Navigation, InfoTextsCrossOverAndOutlivePageChanges) {
  for (int row = 1; row <= kClubCount; ++row) {
    ShowInfo(state, row);
    EXPECT_EQ(state.InfoShown, row == 4 ? 5 : row == 5 ? 4 : row);
  }
  // The loop above ended on row 7, so the 5 expected below must come from this call: row 4 shows
  // text 5.
  ShowInfo(state, 4);
  OpenClubPage(state, 2);
  GoHome(state);
  EXPECT_EQ(state.InfoShown, 5);
}

TEST_F(Navigation, ShowMatchesKeepsThePick) {
  state.SelectorIndex = 1;
  SelectClub(state, 2);
  ShowMatches(state);
  EXPECT_EQ(state.ActivePage, TPage::Home);
  EXPECT_TRUE(state.SelectorShown);
  EXPECT_EQ(state.SelectorIndex, 1);
}

// The desktop can ask a page or the selector to close; the state must not name a hidden window.
TEST_F(Navigation, ClosingAPageKeepsTheSelectorAndClosingTheSelectorKeepsThePage) {
  SelectClub(state, 3);
  // SelectClub has opened Form4 with the selector shown. Closing the page falls back to Home, so
  // that the state still names a page.
  ClosePage(state);
  EXPECT_EQ(state.ActivePage, TPage::Home);
  EXPECT_TRUE(state.SelectorShown);
  SelectClub(state, 6);
  CloseSelector(state);
  EXPECT_EQ(state.ActivePage, TPage::Form7);
  EXPECT_FALSE(state.SelectorShown);
}

TEST_F(Navigation, ExitEndsTheProgramOnlyOnYes) {
  const struct {
    TAnswer answer;
    bool ends;
  } cases[] = {{TAnswer::Yes, true}, {TAnswer::No, false}, {TAnswer::Dismissed, false}};
  for (const auto& c : cases) {
    // A new platform for each case, because nothing sets its ended flag back. With one scripted
    // answer, a second question would throw.
    FakePlatform p(state);
    p.answers = {c.answer};
    RequestExit(p);
    EXPECT_EQ(p.questions, std::vector<std::string>{std::string(kExitQuestion)});
    EXPECT_EQ(p.ended, c.ends);
  }
}

}  // namespace
