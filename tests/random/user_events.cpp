/*
 * Describes the random user's events in tables: a readable phrase for each kind, the kinds that
 * enter text, and the main menu's items with their outcomes. The menu paths are what
 * PickFromMenuBar takes.
 */
#include "user_events.h"

#include <map>

const char* KindName(Kind kind) {
  // Built once, on the first call. A new Kind needs its phrase here, because at() throws
  // std::out_of_range for a kind without one.
  static const std::map<Kind, const char*> names = {
      {Kind::InfoButton, "click Инфо of row"},
      {Kind::NextMatchButton, "click следващ мач of row"},
      {Kind::MatchesButton, "click Мачове"},
      {Kind::RegistrationButton, "click Към регистрация"},
      {Kind::ExpensesButton, "click Разходи on the main window"},
      {Kind::ClubListItem, "click the club list at row"},
      {Kind::MenuPick, "menu"},
      {Kind::ContextMenuExit, "right click on the main window, изход"},
      {Kind::CloseMainWindow, "close the main window"},
      {Kind::TypeInfoView, "edit the info view"},
      {Kind::ClickField, "click into a field"},
      {Kind::Buy, "click Купи билет"},
      {Kind::PageHome, "click Към Начало on the match page"},
      {Kind::PageExpenses, "click Разходи on the match page"},
      {Kind::TypeCount, "edit the count field"},
      {Kind::TypeRegField, "edit registration field"},
      {Kind::Submit, "click Въведи данни"},
      {Kind::ClearButton, "click Изстии Данни"},
      {Kind::ClearFromMenu, "right click on registration, изчисти"},
      {Kind::Leave, "click Към Начало on registration"},
      {Kind::TypeSummary, "edit the summary"},
      {Kind::RightClickMargin, "right click on the registration margin"},
      {Kind::RevealTotal, "click Обща сметка"},
      {Kind::TypeTotal, "edit the total"},
      {Kind::TypeBillCopy, "edit the bill's copy"},
      {Kind::PickClub, "pick selector item"},
      {Kind::RightClickNoMenu, "right click where no menu of the program's belongs"},
      {Kind::ClosePageRequest, "close request on the page"},
      {Kind::CloseSelectorRequest, "close request on the selector"},
  };
  return names.at(kind);
}

// The list is kept by hand: a new kind that edits text counts as typing only once it is added
// here. ClickField does not count.
bool IsTyping(Kind kind) {
  return kind == Kind::TypeInfoView || kind == Kind::TypeCount || kind == Kind::TypeRegField ||
         kind == Kind::TypeSummary || kind == Kind::TypeTotal || kind == Kind::TypeBillCopy;
}

// Captions must equal the program's action texts to the letter, since FindAction compares them
// with ==. Club items carry a row from 1 to 7, the range PageOfRow and InfoOfRow accept; the
// others keep 0. The header repeats the size 12: with fewer items here the array would end in
// empty paths, which have no front() for PickFromMenuBar to read.
const std::array<MenuItem, 12> kMenu = {{
    {{"начало", "Начало"}, MenuItem::Does::Home},
    {{"начало", "текущи мачове"}, MenuItem::Does::Matches},
    {{"Регистрация"}, MenuItem::Does::Registration},
    {{"Отбори", "Дунав"}, MenuItem::Does::Club, 1},
    {{"Отбори", "ЦСКА"}, MenuItem::Does::Club, 2},
    {{"Отбори", "Левски"}, MenuItem::Does::Club, 3},
    {{"Отбори", "Arsenal"}, MenuItem::Does::Club, 4},
    {{"Отбори", "Liverpool"}, MenuItem::Does::Club, 5},
    {{"Отбори", "Man united"}, MenuItem::Does::Club, 6},
    {{"Отбори", "Бенковски"}, MenuItem::Does::Club, 7},
    {{"Разходи"}, MenuItem::Does::Expenses},
    {{"Изход"}, MenuItem::Does::Exit},
}};
