/*
 * Builds the benchmark's action list once, each entry a set of closures: an untimed step that
 * brings the program to the starting page, the timed click or key, and the windows that must then
 * paint. Helpers such as GoHome compare AppState with the wanted state and call a handler only
 * where they differ, so an action can follow any other. The closures reach the forms only when
 * they are called, so the list can be built and printed before any window exists.
 */
#include "bench/actions/action_table.h"

#include <QApplication>
#include <array>

#include "bench/actions/user_input.h"
#include "core/lines.h"
#include "core/registration.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/Unit3.h"
#include "windows/desk.h"
#include "windows/forms.h"

namespace {

using TFields = std::array<std::string, kRegFieldCount>;

// FillRegistration pairs these with Form10->Edits by index, so their order must match the order of
// the edits.
const TFields kShortFields = {"Иван",        "Петров",     "Иванов",           "8001011234",
                              "ул. Шипка 3", "0888123456", "4000123412341234", "1000"};
// An address and a card line too long for the summary view: the bill copies them wrapped.
const TFields kWrappedFields = {
    "Иван",
    "Петров",
    "Иванов",
    "8001011234",
    "бул. Александър Стамболийски 125, вход Б, етаж 4, апартамент 12, София 1000",
    "0888123456",
    "4000123412341234567890",
    "1000"};

// Untimed steps, each through the handler that the user's click would run.
void GoHome() {
  // The selector is tracked apart from the active page, so being on Home is not enough: while it
  // is shown the handler still runs.
  if (AppState().ActivePage != TPage::Home || AppState().SelectorShown) Form1->N6Click();
}

void OpenRegistration() {
  if (AppState().ActivePage != TPage::Form10) Form1->Button9Click();
}

void ShowClubPage(int row) {
  const TPage page = PageOf(ClubRow(row).MatchPage);
  if (AppState().ActivePage != page || AppState().SelectorShown) Form1->NextMatchClick(row);
}

void FillRegistration(const TFields& fields) {
  OpenRegistration();
  for (int i = 0; i < kRegFieldCount; ++i) {
    Form10->Edits[i]->setText(QString::fromStdString(fields[i]));
  }
}

// A summary made from these fields on the registration page.
void HaveSummary(const TFields& fields) {
  // Compares the whole text, so a summary made from the other set of fields is replaced. After
  // expenses-wrapped, a step that needs kShortFields registers again. Making a summary opens
  // Form10, so callers must go to their own page after this call, not before it.
  if (AppState().SummaryText() == TLines::FromLines(SummaryFor(fields)).Text()) return;
  FillRegistration(fields);
  Form10->Button1Click();
}

void ShowBillWithTotal() {
  HaveSummary(kShortFields);
  // N3Click hides the total, so Button1Click has to follow it. With the bill open and its total
  // shown, neither is needed.
  if (AppState().ActivePage != TPage::Form11 || !AppState().TotalShown) {
    Form1->N3Click();
    Form11->Button1Click();
  }
  // A key sent to the native window goes to the widget with the focus, so Edit1 must have it
  // before PressKey runs. This click belongs to the preparation and is not timed.
  if (QApplication::focusWidget() != Form11->Edit1) Click(Form11->Edit1);
}

using TChanges = std::function<std::vector<const QWidget*>()>;

TChanges PageChanges(TPage page) {
  return [page] { return std::vector<const QWidget*>{PageWindow(page)}; };
}

// A page opened from Home by the main window's button for its club.
TAction ClubPageOpen(int row) {
  const TMatchPage page = ClubRow(row).MatchPage;
  // The caption serves as part of the key too, so changing a window's caption also changes the
  // name that the command line accepts.
  const std::string name(MatchPageInfo(page).WindowCaption);
  // Rows count from 1 and the buttons from 0: row 2 clicks NextMatchButtons[1]. The row is
  // captured by value because the closure outlives this call.
  return {"open-" + name, name + " page opened (\"следващ мач\")", GoHome,
          [row](int) { Click(Form1->NextMatchButtons[row - 1]); }, PageChanges(PageOf(page))};
}

std::vector<TAction> PageOpens() {
  std::vector<TAction> actions;
  for (int row : {1, 2, 3, 4, 6, 7}) actions.push_back(ClubPageOpen(row));
  actions.push_back({"open-Form10", "Form10 registration opened", GoHome,
                     [](int) { Click(Form1->Button9); }, PageChanges(TPage::Form10)});
  actions.push_back({"open-Form11", "Form11 bill opened (\"Разходи\")",
                     [] {
                       // The order matters: HaveSummary may leave the registration page open, and
                       // Button17 is clicked from Home.
                       HaveSummary(kShortFields);
                       GoHome();
                     },
                     [](int) { Click(Form1->Button17); }, PageChanges(TPage::Form11)});
  actions.push_back({"open-Form12", "Form12 club selector opened (\"Мачове\")", GoHome,
                     [](int) { Click(Form1->Button8); },
                     [] { return std::vector<const QWidget*>{Form12}; }});
  return actions;
}

// On a match page and on the bill.
std::vector<TAction> TicketDeeds() {
  std::vector<TAction> actions;
  // Row 2 must be the club whose page is Form3, since Click throws when the button is hidden.
  actions.push_back({"purchase", "purchase (\"Купи билет\")", [] { ShowClubPage(2); },
                     [](int) { Click(Form3->Button1); }, PageChanges(TPage::Form3)});
  actions.push_back({"total-revealed", "total revealed (\"Обща сметка\")",
                     [] {
                       // The summary comes first because making it may leave the bill. Opening the
                       // bill last also hides the total, so each repetition has one to reveal.
                       HaveSummary(kShortFields);
                       Form1->N3Click();  // the menu's "Разходи" hides the total again
                     },
                     [](int) { Click(Form11->Button1); }, PageChanges(TPage::Form11)});
  actions.push_back({"total-edited", "total edited (a key typed)", ShowBillWithTotal,
                     [](int repetition) {
                       // Repetition 0 types 5, 1 presses Backspace, 2 types 5 again.
                       PressKey(Form11, repetition % 2 == 0 ? Qt::Key_5 : Qt::Key_Backspace);
                     },
                     PageChanges(TPage::Form11)});
  actions.push_back({"expenses-wrapped", "expenses, wrapped summary copied (\"Разходи\" on a page)",
                     [] {
                       // This is the only action that uses the long fields. The club page is
                       // opened second, as Form3->Button2 must be visible for the click.
                       HaveSummary(kWrappedFields);
                       ShowClubPage(2);
                     },
                     [](int) { Click(Form3->Button2); }, PageChanges(TPage::Form11)});
  return actions;
}

// On the registration page and the main window.
std::vector<TAction> DeskDeeds() {
  std::vector<TAction> actions;
  // The fields are filled in the preparation, so only the submitting click is timed.
  actions.push_back({"registration-submitted", "registration submitted (\"Въведи данни\")",
                     [] { FillRegistration(kShortFields); }, [](int) { Click(Form10->Button1); },
                     PageChanges(TPage::Form10)});
  actions.push_back({"registration-cleared", "registration cleared (\"Изстии Данни\")",
                     [] {
                       HaveSummary(kShortFields);
                       OpenRegistration();
                     },
                     [](int) { Click(Form10->Button2); }, PageChanges(TPage::Form10)});
  // Even repetitions click the first info button and odd ones the second, so two rounds in a row
  // never click the same one.
  actions.push_back({"info-shown", "info text shown (\"Инфо\")", GoHome,
                     [](int repetition) { Click(Form1->InfoButtons[repetition % 2]); },
                     [] { return std::vector<const QWidget*>{Form1}; }});
  // The final true sets OpensBox. The timer then looks for the box's own paint and does not call
  // Changes, so the empty list is never waited on.
  actions.push_back({"exit-question", "exit question opened (\"Изход\")", GoHome,
                     [](int) { ClickMenuBarItem("Изход"); },
                     [] { return std::vector<const QWidget*>{}; }, true});
  return actions;
}

}  // namespace

const std::vector<TAction>& Actions() {
  // Built on the first call and constant afterwards, so the pointers that FindAction returns stay
  // valid until the program exits. The order here is also the order in which repeat mode takes its
  // turns.
  static const std::vector<TAction> actions = [] {
    std::vector<TAction> all = PageOpens();
    for (TAction& action : TicketDeeds()) all.push_back(std::move(action));
    for (TAction& action : DeskDeeds()) all.push_back(std::move(action));
    return all;
  }();
  return actions;
}

const TAction* FindAction(const std::string& key) {
  // The key must match exactly, and if two actions shared a key the earlier one would be found.
  for (const TAction& action : Actions()) {
    if (action.Key == key) return &action;
  }
  return nullptr;
}
