/*
 * Turns user actions into changes of the shared state. Opening a page sets the page and the
 * selector's visibility together through ShowPage, so neither keeps a stale value, while the two
 * close requests change just one of them. Whether the summary text is empty decides if the bill
 * may open and if leaving registration brings a warning.
 */
#include "core/navigation.h"

#include <string>

#include "core/messages.h"

namespace {

void ShowPage(TAppState& state, TPage page, bool selectorShown) {
  state.ActivePage = page;
  state.SelectorShown = selectorShown;
}

}  // namespace

void GoHome(TAppState& state) {
  ShowPage(state, TPage::Home, false);
}

void ShowMatches(TAppState& state) {
  ShowPage(state, TPage::Home, true);
}

void SelectClub(TAppState& state, int row) {
  ShowPage(state, PageOf(ClubRow(row).MatchPage), true);
}

void OpenClubPage(TAppState& state, int row) {
  ShowPage(state, PageOf(ClubRow(row).MatchPage), false);
}

void OpenRegistration(TAppState& state) {
  ShowPage(state, TPage::Form10, false);
}

void OpenExpenses(TAppState& state, IPlatform& platform, bool fromMenu) {
  // The bill's earlier copy stays untouched on this path.
  if (state.SummaryText().empty()) {
    platform.ShowMessage(std::string(kNoDataEntered));
    OpenRegistration(state);
    return;
  }
  // Copies the lines as displayed, so a summary line that wraps once becomes two lines in the
  // bill.
  state.BillRegLines = TLines::FromLines(platform.SummaryDisplayLines());
  if (fromMenu) state.TotalShown = false;
  ShowPage(state, TPage::Form11, false);
}

void LeaveRegistration(TAppState& state, IPlatform& platform) {
  if (state.SummaryText().empty()) platform.ShowMessage(std::string(kNotAllFilled));
  GoHome(state);
}

void ShowInfo(TAppState& state, int row) {
  state.InfoShown = ClubRow(row).InfoText;
}

void RequestExit(IPlatform& platform) {
  // Dismissing the question counts as No.
  if (platform.AskYesNo(std::string(kExitQuestion)) == TAnswer::Yes) platform.EndProgram();
}

void ClosePage(TAppState& state) {
  state.ActivePage = TPage::Home;
}

void CloseSelector(TAppState& state) {
  state.SelectorShown = false;
}
