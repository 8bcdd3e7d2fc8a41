// Actions that decide which windows are shown. Each sets ActivePage, SelectorShown or InfoShown;
// the windows follow the state once the action returns.
#pragma once

#include "core/app_state.h"
#include "core/platform_port.h"

void GoHome(TAppState& state);
void ShowMatches(TAppState& state);
// A change of the club selector's pick; row is 1 to 7.
void SelectClub(TAppState& state, int row);
void OpenClubPage(TAppState& state, int row);
void OpenRegistration(TAppState& state);
// Opens the bill with a fresh copy of the summary, or sends the user to register first.
// From the menu it also hides the total again.
void OpenExpenses(TAppState& state, IPlatform& platform, bool fromMenu);
// Leaves the registration page, warning first when there is no summary.
void LeaveRegistration(TAppState& state, IPlatform& platform);
void ShowInfo(TAppState& state, int row);
// Asks before ending the program.
void RequestExit(IPlatform& platform);

// A close request from the desktop on a page: the page goes, the club selector stays.
void ClosePage(TAppState& state);
// A close request from the desktop on the club selector: it goes, the page stays.
void CloseSelector(TAppState& state);
