// What the random user can do: every kind of event, and the main menu's items with what each
// should lead to.
#pragma once

#include <QStringList>
#include <array>

enum class Kind {
  InfoButton,
  NextMatchButton,
  MatchesButton,
  RegistrationButton,
  ExpensesButton,
  ClubListItem,
  MenuPick,
  ContextMenuExit,
  CloseMainWindow,
  TypeInfoView,
  ClickField,
  Buy,
  PageHome,
  PageExpenses,
  TypeCount,
  TypeRegField,
  Submit,
  ClearButton,
  ClearFromMenu,
  Leave,
  TypeSummary,
  RightClickMargin,
  RevealTotal,
  TypeTotal,
  TypeBillCopy,
  PickClub,
  RightClickNoMenu,
  ClosePageRequest,
  CloseSelectorRequest,
};

const char* KindName(Kind kind);
bool IsTyping(Kind kind);

// One possible event: its kind, which control of that kind (a row, a field, a menu item) and how
// often the user does it.
struct Candidate {
  Kind kind;
  int index;
  double weight;
};

struct MenuItem {
  QStringList path;
  enum class Does { Home, Matches, Registration, Club, Expenses, Exit } does;
  int row = 0;  // for Club
};

extern const std::array<MenuItem, 12> kMenu;
