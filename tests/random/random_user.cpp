/*
 * Plays random events on the real windows and applies each one to a model of what the program
 * should do. Play starts a run and loops over PlayOne, which chooses a weighted candidate,
 * performs it on window and model, and lets AfterEvent compare the boxes seen and the windows with
 * what was expected. The fields reset at the start of PlayOne carry those expectations from
 * Perform to AfterEvent. When an event ends the program, a new run begins with a fresh model, and
 * the first failure stops everything.
 */
#include "random_user.h"

#include <QApplication>
#include <QLineEdit>
#include <chrono>

#include "agreement_checks.h"
#include "user_driver.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/run.h"
#include "windows/match_page.h"

using agreement::Brief;

// Returns from the enclosing function on failure, so it fits only functions that return void.
// `what` is evaluated just when the condition is false, so a costly message costs nothing on
// success.
#define REQUIRE(condition, what)         \
  do {                                   \
    if (!(condition)) return Fail(what); \
  } while (false)

namespace {

// The result indexes the model's count texts and purchases. The -1 for every other page also
// serves callers as the test for whether a match page is open.
int MatchPageIndex(TPage page) {
  return page >= TPage::Form2 && page <= TPage::Form8 ? static_cast<int>(page) - 1 : -1;
}

std::string Describe(const ExpectedBox& box) {
  return Brief(box.text) + (box.errorIcon ? " with the error icon" : "") +
         (box.question ? " (question)" : "");
}

// The text field the widget's point lies in, if any: the widget itself or a control in it.
QWidget* TextFieldAt(QWidget* widget, QPoint at) {
  // childAt gives the deepest child, which for a text view is its viewport, so the loop climbs
  // from there until it meets a field or has tried `widget` itself.
  QWidget* part = widget->childAt(at) ? widget->childAt(at) : widget;
  for (; part; part = part->parentWidget()) {
    if (qobject_cast<QLineEdit*>(part) || qobject_cast<QPlainTextEdit*>(part)) return part;
    if (part == widget) break;
  }
  return nullptr;
}

}  // namespace

// The line sampler has its own generator, so the checks draw nothing from the sequence that
// chooses events. Texts and box replies do share random_ with the event choice.
RandomUser::RandomUser(std::uint64_t seed, long events, int stallSeconds)
    : events_(events),
      random_(seed),
      sampler_(seed + 1),
      texts_(random_),
      answerer_(random_),
      log_(seed, stallSeconds) {}

RandomUser::~RandomUser() {
  if (auto* popup = QApplication::activePopupWidget()) popup->close();
  run_.reset();
}

// Returns an empty string on success. If the checks in StartRun already fail, the loop plays no
// event at all.
std::string RandomUser::Play() {
  StartRun();
  for (event_ = 1; event_ <= events_ && failure_.empty(); ++event_) {
    PlayOne();
    // Let the windows catch up (activation, layout, paint) now and then: after every event, the
    // painting alone would take most of the time.
    if (event_ % 16 == 0) QCoreApplication::processEvents();
  }
  return failure_;
}

std::string RandomUser::Statistics() const {
  std::string text = "runs " + std::to_string(runs_) + ", boxes " + std::to_string(boxes_) +
                     ", purchases " + std::to_string(purchases_) + ", largest bill " +
                     std::to_string(std::max(largestBill_, model_.linePages.size())) +
                     " lines, megabyte texts " + std::to_string(megabytes_) + "\n  slowest event " +
                     std::to_string(static_cast<long>(slowestSeconds_ * 1000)) +
                     " ms: " + slowest_ + "\n  events:";
  for (const auto& [kind, count] : kindCounts_) {
    const double micros = 1e6 * kindSeconds_.at(kind) / static_cast<double>(count);
    text += std::string("\n    ") + KindName(kind) + ": " + std::to_string(count) + " x " +
            std::to_string(static_cast<long>(micros)) + " us";
  }
  return text;
}

void RandomUser::Fail(const std::string& what) {
  // The first failure is kept, since later ones may just follow from it. The log is read at once,
  // so the report ends with the event that failed.
  if (!failure_.empty()) return;
  failure_ = "event " + std::to_string(event_) + ": " + what + "\n" + log_.Report();
}

void RandomUser::StartRun() {
  run_ = std::make_unique<TClubdeskRun>();
  Form1->show();
  QCoreApplication::processEvents();
  // The model starts afresh with the windows, while firstInfoTexts_ is kept so that runs can be
  // compared with each other.
  model_ = UserModel{};
  viewsMade_ = {};
  ++runs_;
  // Some runs end soon; most go on long enough for a bill of thousands of lines.
  static constexpr std::array<double, 3> kExitWeights = {0.3, 0.03, 0.001};
  exitWeight_ = kExitWeights[Below(3)];
  allViewsChanged_ = true;
  CheckAll();
}

void RandomUser::EndRun() {
  if (auto* popup = QApplication::activePopupWidget()) popup->close();
  // Must come before StartRun replaces the model, or the length of this run's bill is lost.
  largestBill_ = std::max(largestBill_, model_.linePages.size());
  run_.reset();
}

// ----- choosing an event -----

std::vector<Candidate> RandomUser::Candidates(bool typingOnly) const {
  // Lists what can be done now according to the model, so a control that is not shown is never
  // picked. Weights are relative and need not add up to anything.
  std::vector<Candidate> all;
  auto add = [&](Kind kind, int index, double weight) {
    if (!typingOnly || IsTyping(kind)) all.push_back({kind, index, weight});
  };
  // Club rows count from 1 here, while registration fields and the selector's items count from 0;
  // Perform subtracts 1 for the former.
  for (int row = 1; row <= kClubCount; ++row) {
    add(Kind::InfoButton, row, 0.6);
    add(Kind::NextMatchButton, row, 1.2);
    add(Kind::ClubListItem, row, 0.15);
  }
  add(Kind::MatchesButton, 0, 2);
  add(Kind::RegistrationButton, 0, 3);
  add(Kind::ExpensesButton, 0, 3);
  for (int i = 0; i < static_cast<int>(kMenu.size()); ++i) {
    const auto does = kMenu[i].does;
    add(Kind::MenuPick, i,
        does == MenuItem::Does::Exit   ? exitWeight_
        : does == MenuItem::Does::Club ? 0.6
                                       : 2);
  }
  add(Kind::ContextMenuExit, 0, exitWeight_);
  // Closing the window ends the run without a question, so it is ten times rarer than the context
  // menu's exit: with an exit weight of 0.3 it gets 0.03.
  add(Kind::CloseMainWindow, 0, exitWeight_ / 10);
  add(Kind::ClickField, 0, 1);
  if (model_.infoShown > 0) add(Kind::TypeInfoView, 0, 1);
  if (MatchPageIndex(model_.page) >= 0) {
    // Outweighs the other events on a match page, so that bills grow long.
    add(Kind::Buy, 0, 40);
    add(Kind::PageHome, 0, 3);
    add(Kind::PageExpenses, 0, 3);
    add(Kind::TypeCount, 0, 2);
  }
  if (model_.page == TPage::Form10) {
    for (int i = 0; i < kRegFieldCount; ++i) add(Kind::TypeRegField, i, 3);
    add(Kind::Submit, 0, 6);
    add(Kind::ClearButton, 0, 1);
    add(Kind::ClearFromMenu, 0, 1);
    add(Kind::Leave, 0, 2);
    add(Kind::TypeSummary, 0, 2);
    add(Kind::RightClickMargin, 0, 0.5);
  }
  if (model_.page == TPage::Form11) {
    add(Kind::RevealTotal, 0, 3);
    if (model_.totalShown) add(Kind::TypeTotal, 0, 5);
    add(Kind::TypeBillCopy, 0, 1);
  }
  if (model_.page != TPage::Home) add(Kind::ClosePageRequest, 0, 0.3);
  if (model_.selectorShown) {
    for (int i = 0; i < kClubCount; ++i) add(Kind::PickClub, i, 1.5);
    add(Kind::CloseSelectorRequest, 0, 0.3);
  }
  // The condition has to match the cases in RightClickWhereNoMenuBelongs, which would otherwise
  // have no target to choose from.
  if (MatchPageIndex(model_.page) >= 0 || model_.page == TPage::Form11 || model_.selectorShown) {
    add(Kind::RightClickNoMenu, 0, 0.5);
  }
  return all;
}

Candidate RandomUser::Choose() {
  // About one event in 20,000 pastes a megabyte into whichever field is at hand.
  std::vector<Candidate> all;
  huge_ = Below(20000) == 0;
  if (huge_) all = Candidates(true);
  // With no field to type in, the list is empty and an ordinary event is chosen instead; the flag
  // is cleared with it.
  if (all.empty()) {
    huge_ = false;
    all = Candidates(false);
  }
  double total = 0;
  for (const auto& c : all) total += c.weight;
  // Walks the weights until the draw is used up. With weights 1, 2 and 3 and a draw of 2.5, the
  // first leaves 1.5 and the second -0.5, so the second is chosen.
  double pick = std::uniform_real_distribution<double>(0, total)(random_);
  for (const auto& c : all) {
    if ((pick -= c.weight) < 0) return c;
  }
  // Reached when rounding leaves a tiny rest after the last weight.
  return all.back();
}

// ----- playing one event -----

void RandomUser::PlayOne() {
  // Expectations belong to a single event; anything left from the one before would be held against
  // this one.
  expected_.clear();
  exitAsked_ = false;
  runEnds_ = false;
  copyExpected_ = false;
  bought_ = -1;
  changedViews_.clear();
  const Candidate chosen = Choose();
  ++kindCounts_[chosen.kind];
  std::string description = KindName(chosen.kind);
  if (chosen.kind == Kind::MenuPick) {
    description += " " + kMenu[chosen.index].path.join(" > ").toStdString();
  } else if (chosen.kind == Kind::TypeRegField || chosen.kind == Kind::PickClub) {
    description += " " + std::to_string(chosen.index + 1);  // as Edit1 to Edit8, rows 1 to 7
  } else if (chosen.index > 0) {
    description += " " + std::to_string(chosen.index);
  }
  // Logged before the event is played, so that a crash or hang inside it is reported under its
  // name.
  log_.Begin(event_, description);
  const auto start = std::chrono::steady_clock::now();
  Perform(chosen);
  // After a failure the model may no longer match the windows, so comparing them would say
  // nothing.
  if (failure_.empty()) AfterEvent();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  kindSeconds_[chosen.kind] += seconds;
  if (seconds > slowestSeconds_) {
    slowestSeconds_ = seconds;
    // Taken from the log rather than from `description`, because by now it also names the text
    // entered and the boxes answered.
    slowest_ = log_.Current();
  }
}

void RandomUser::Perform(const Candidate& chosen) {
  const int index = chosen.index;
  // Each case acts on the window first and on the model second. The order matters: ShownMatchPage
  // and PageWindow find the window through model_.page, which the model's step may change.
  switch (chosen.kind) {
    case Kind::InfoButton:
      user::Click(Form1->InfoButtons[index - 1]);
      return model_.ShowInfo(index);
    case Kind::NextMatchButton:
      user::Click(Form1->NextMatchButtons[index - 1]);
      return model_.OpenClubPage(index);
    case Kind::MatchesButton:
      user::Click(Form1->Button8);
      return model_.ShowMatches();
    case Kind::RegistrationButton:
      user::Click(Form1->Button9);
      return model_.OpenRegistration();
    case Kind::ExpensesButton:
      user::Click(Form1->Button17);
      return Expenses(false);
    case Kind::ClubListItem: {  // picks nothing the state holds
      QListWidget* list = Form1->ListBox2;
      return user::Click(list->viewport(), list->visualItemRect(list->item(index - 1)).center());
    }
    case Kind::MenuPick:
      return PickFromMenuBar(index);
    case Kind::ContextMenuExit:
      return RightClickOnMainWindow();
    case Kind::CloseMainWindow:
      user::RequestClose(Form1);
      // No box is expected on this way out, unlike the two exit menu items, which ask first.
      runEnds_ = true;
      return;
    case Kind::TypeInfoView: {
      QPlainTextEdit* view = Form1->Memos[model_.infoShown - 1];
      // The model takes what Enter returns, not the text proposed, because Enter may have put a
      // megabyte in its place.
      model_.infoViews[model_.infoShown - 1] = Enter(view, texts_.Any(TextShape::MultiLine));
      changedViews_.push_back(view);
      return;
    }
    case Kind::ClickField:
      return ClickAnyField();
    case Kind::Buy: {
      const int page = MatchPageIndex(model_.page);
      user::Click(ShownMatchPage()->Button1);
      const auto box = model_.Buy(page);
      ExpectBox(box);
      // The model returns a box when it expects the purchase to be refused. Without one a line
      // must have been added, and AfterEvent checks it.
      if (!box) {
        bought_ = page;
        ++purchases_;
      }
      return;
    }
    case Kind::PageHome:
      user::Click(ShownMatchPage()->Button7);
      return model_.GoHome();
    case Kind::PageExpenses:
      user::Click(ShownMatchPage()->Button2);
      return Expenses(false);
    case Kind::TypeCount: {
      const int page = MatchPageIndex(model_.page);
      const QString text = Enter(ShownMatchPage()->Edit1, texts_.Any(TextShape::SingleLine));
      return model_.countTexts[page].Set(text);
    }
    case Kind::TypeRegField:
      return model_.fields[index].Set(
          Enter(Form10->Edits[index], texts_.Any(TextShape::SingleLine)));
    case Kind::Submit:
      user::Click(Form10->Button1);
      ExpectBox(model_.Submit());
      // Noted whether or not the submission was accepted; the cost is one full comparison of the
      // summary.
      changedViews_.push_back(Form10->memo1);
      return;
    case Kind::ClearButton:
      user::Click(Form10->Button2);
      model_.ClearRegistration();
      changedViews_.push_back(Form10->memo1);
      return;
    case Kind::ClearFromMenu:
      return RightClickOnRegistration();
    case Kind::Leave:
      user::Click(Form10->Button7);
      return ExpectBox(model_.LeaveRegistration());
    case Kind::TypeSummary:
      model_.summary.Set(Enter(Form10->memo1, texts_.Any(TextShape::MultiLine)));
      changedViews_.push_back(Form10->memo1);
      return;
    case Kind::RightClickMargin:
      return RightClickOnRegistrationMargin();
    case Kind::RevealTotal:
      user::Click(Form11->Button1);
      return model_.RevealTotal();
    case Kind::TypeTotal:
      return model_.TypeTotal(Enter(Form11->Edit1, texts_.Total()));
    case Kind::TypeBillCopy:
      model_.billCopy.Set(Enter(Form11->Memo1, texts_.Any(TextShape::MultiLine)));
      changedViews_.push_back(Form11->Memo1);
      return;
    case Kind::PickClub:
      user::Click(Form12->Items[index]);
      return model_.PickClub(index);
    case Kind::RightClickNoMenu:
      return RightClickWhereNoMenuBelongs();
    case Kind::ClosePageRequest:
      user::RequestClose(PageWindow(model_.page));
      return model_.ClosePage();
    case Kind::CloseSelectorRequest:
      user::RequestClose(Form12);
      return model_.CloseSelector();
  }
}

void RandomUser::PickFromMenuBar(int item) {
  const MenuItem& pick = kMenu[item];
  // The driver returns an empty string on success and otherwise the reason the item could not be
  // picked.
  const QString error = user::PickFromMenuBar(Form1->MainMenu1, pick.path);
  REQUIRE(error.isEmpty(), error.toStdString());
  switch (pick.does) {
    case MenuItem::Does::Home:
      return model_.GoHome();
    case MenuItem::Does::Matches:
      return model_.ShowMatches();
    case MenuItem::Does::Registration:
      return model_.OpenRegistration();
    case MenuItem::Does::Club:
      return model_.OpenClubPage(pick.row);
    case MenuItem::Does::Expenses:
      return Expenses(true);
    case MenuItem::Does::Exit:
      return ExpectExitQuestion();
  }
}

// Anywhere on the main window's client area, controls and the shown info view included.
void RandomUser::RightClickOnMainWindow() {
  const int row = Below(kClubCount);
  QWidget* target = AnyOf({Form1->ClientArea, Form1->ListBox2->viewport(), Form1->Panel1,
                           Form1->Button8, Form1->Button9, Form1->Button17, Form1->InfoButtons[row],
                           Form1->NextMatchButtons[row]});
  // While an info view is shown, it replaces the chosen target one time in four.
  if (model_.infoShown > 0 && Below(4) == 0) target = Form1->Memos[model_.infoShown - 1];
  const bool bare = target == Form1->ClientArea || target == Form1->Panel1;
  log_.Append(" on " + target->objectName().toStdString());
  QMenu* menu = user::RightClick(target, bare ? AnyPointIn(target) : target->rect().center());
  REQUIRE(menu == Form1->PopupMenu1,
          "the main window's context menu did not open on " + target->objectName().toStdString());
  const QString error = user::PickFromMenu(menu, "изход");
  REQUIRE(error.isEmpty(), error.toStdString());
  // The pick alone does not end the run; the reply to the question decides that in AfterEvent.
  ExpectExitQuestion();
}

// Anywhere on the registration's panel, its fields and summary included.
void RandomUser::RightClickOnRegistration() {
  const int field = Below(kRegFieldCount);
  QWidget* target = AnyOf({Form10->Panel1, Form10->Edits[field], Form10->Labels[field],
                           Form10->memo1, Form10->Button1, Form10->Button2, Form10->Button7});
  log_.Append(" on " + target->objectName().toStdString());
  QMenu* menu = user::RightClick(
      target, target == Form10->Panel1 ? AnyPointIn(target) : target->rect().center());
  // The edits and the summary must open the form's menu too, where Qt by default would show its
  // own edit menu.
  REQUIRE(menu == Form10->PopupMenu1,
          "the registration's context menu did not open on " + target->objectName().toStdString());
  const QString error = user::PickFromMenu(menu, "изчисти");
  REQUIRE(error.isEmpty(), error.toStdString());
  model_.ClearRegistration();
  changedViews_.push_back(Form10->memo1);
}

void RandomUser::RightClickOnRegistrationMargin() {
  // The panel leaves 7 pixels on the left and 5 at the top uncovered.
  const QPoint at = Below(2) == 0 ? QPoint(Below(7), Below(Form10->height()))
                                  : QPoint(Below(Form10->width()), Below(5));
  log_.Append(" at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
  ExpectNoMenu(user::RightClick(Form10, at));
}

// Match pages, the bill and the selector have no menu of the program's; their text fields show
// Qt's own edit menu.
void RandomUser::RightClickWhereNoMenuBelongs() {
  std::vector<QWidget*> targets;
  if (TMatchPageForm* page = MatchPageIndex(model_.page) >= 0 ? ShownMatchPage() : nullptr) {
    targets = {page, page->Button1, page->Button7, page->Button2, page->Edit1, page->GroupBox1};
  }
  if (model_.page == TPage::Form11) {
    targets = {Form11, Form11->Memo1, Form11->ListBox1->viewport(), Form11->Button1};
    if (model_.totalShown) targets.push_back(Form11->Edit1);
  }
  // Added to the list rather than replacing it, because the selector can be shown together with a
  // page.
  if (model_.selectorShown) targets.push_back(Form12->Items[Below(kClubCount)]);
  QWidget* target = targets[Below(static_cast<int>(targets.size()))];
  log_.Append(" on " + target->window()->objectName().toStdString() + "." +
              target->objectName().toStdString());
  const QPoint at = target->rect().center();
  QMenu* menu = user::RightClick(target, at);
  // Decided by the point and not by the target: the centre of a page or group box may fall on a
  // text field, and then Qt's edit menu is the right result.
  if (QWidget* field = TextFieldAt(target, at)) {
    ExpectEditMenu(menu, field);
  } else {
    ExpectNoMenu(menu);
  }
}

// A click that moves only the focus or the list's selection: nothing the state holds.
void RandomUser::ClickAnyField() {
  // This list is on the main window in every state, so there is always something to choose.
  std::vector<QWidget*> fields = {Form1->ListBox2->viewport()};
  if (model_.infoShown > 0) fields.push_back(Form1->Memos[model_.infoShown - 1]);
  if (MatchPageIndex(model_.page) >= 0) fields.push_back(ShownMatchPage()->Edit1);
  if (model_.page == TPage::Form10) {
    fields.push_back(Form10->Edits[Below(kRegFieldCount)]);
    fields.push_back(Form10->memo1);
  }
  if (model_.page == TPage::Form11) {
    fields.push_back(Form11->Memo1);
    fields.push_back(Form11->ListBox1->viewport());
    if (model_.totalShown) fields.push_back(Form11->Edit1);
  }
  QWidget* field = fields[Below(static_cast<int>(fields.size()))];
  const QString name =
      field->objectName().isEmpty() ? field->parentWidget()->objectName() : field->objectName();
  log_.Append(" " + name.toStdString());
  user::Click(field, AnyPointIn(field));
}

void RandomUser::ExpectEditMenu(QMenu* menu, QWidget* field) {
  if (!menu) return Fail("no edit menu opened on " + field->objectName().toStdString());
  // Qt's edit menu is made by the field, or by its viewport.
  QWidget* maker = menu->parentWidget();
  // The maker and the name are read before closing, since the menu may not outlive it. It is
  // closed before the verdict so that no popup stays open for later events.
  const std::string name = menu->objectName().toStdString();
  menu->close();
  if (maker != field && !field->isAncestorOf(maker)) Fail("not the field's edit menu: " + name);
}

void RandomUser::ExpectNoMenu(QMenu* menu) {
  if (!menu) return;
  const std::string name = menu->objectName().toStdString();
  menu->close();
  Fail("a context menu opened where none belongs: " + name);
}

// Returns the text that was really entered, for the caller to store in the model.
QString RandomUser::Enter(QWidget* field, QString text) {
  if (huge_) {
    ++megabytes_;
    text = texts_.Megabyte(qobject_cast<QLineEdit*>(field) ? TextShape::SingleLine
                                                           : TextShape::MultiLine);
  }
  // An empty text is always typed. One of up to 40 typable characters is typed half the time, and
  // anything longer, such as a megabyte, is pasted. The coin is tossed only when both ways are
  // open.
  const bool typed = text.isEmpty() || (text.size() <= 40 && user::Typable(text) && Below(2) == 0);
  log_.Append((typed ? " typed " : " pasted ") + Brief(text));
  if (typed) {
    user::Type(field, text);
  } else {
    user::Paste(field, text);
  }
  return text;
}

void RandomUser::ExpectBox(const std::optional<ExpectedBox>& box) {
  if (box) expected_.push_back(*box);
}

void RandomUser::Expenses(bool fromMenu) {
  const auto box = model_.OpenExpenses(fromMenu);
  ExpectBox(box);
  // When the model expects a box, the bill does not open and there is no copy to check.
  copyExpected_ = !box;
}

void RandomUser::ExpectExitQuestion() {
  expected_.push_back({expected::kExitQuestion, false, true});
  // Makes AfterEvent read the reply to this question to learn whether the program should have
  // ended.
  exitAsked_ = true;
}

TMatchPageForm* RandomUser::ShownMatchPage() const {
  // The cast is unchecked, so callers must know that a match page is open, that is, that
  // MatchPageIndex(model_.page) is not negative.
  return static_cast<TMatchPageForm*>(PageWindow(model_.page));
}

QWidget* RandomUser::AnyOf(std::initializer_list<QWidget*> widgets) {
  return *(widgets.begin() + Below(static_cast<int>(widgets.size())));
}

QPoint RandomUser::AnyPointIn(const QWidget* widget) {
  // A widget of zero width or height gives coordinate 0 instead of a draw from an empty range.
  return {Below(std::max(1, widget->width())), Below(std::max(1, widget->height()))};
}

// ----- after the event -----

void RandomUser::AfterEvent() {
  const auto boxes = answerer_.Take();
  boxes_ += static_cast<long>(boxes.size());
  for (const auto& box : boxes) {
    log_.Append(" | box " + Brief(box.text) + " -> " + BoxAnswerer::Name(box.reply));
  }
  REQUIRE(answerer_.forced == 0, "a box stayed open after its answer and was closed by force");
  // The counts are compared first so that the loop below can index both lists alike.
  REQUIRE(boxes.size() == expected_.size(),
          std::to_string(boxes.size()) + " boxes where " + std::to_string(expected_.size()) +
              " were expected" + (expected_.empty() ? "" : ": " + Describe(expected_[0])));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const ExpectedBox seen{boxes[i].text, boxes[i].errorIcon, boxes[i].question};
    REQUIRE(seen.text == expected_[i].text && seen.errorIcon == expected_[i].errorIcon &&
                seen.question == expected_[i].question,
            "box " + Describe(seen) + " where " + Describe(expected_[i]) + " was expected");
  }
  bool ends = runEnds_;
  if (exitAsked_) {
    // There is a first box here: the exit question was expected and the counts agree. Enter counts
    // as Yes; No, Esc and the title bar's close leave the program running.
    const auto reply = boxes.front().reply;
    ends = reply == BoxAnswerer::Reply::YesButton || reply == BoxAnswerer::Reply::Enter;
  }
  if (ends) {
    REQUIRE(!Form1->isVisible(), "the main window is still shown: the program did not end");
    EndRun();
    // StartRun does its own CheckAll. It does not clear changedViews_, so an event that can end a
    // run must not note views there, as they belong to the run that is gone.
    return StartRun();
  }
  REQUIRE(Form1->isVisible(), "the main window went away, but the program was not to end");
  if (copyExpected_) {
    const std::string& copy = AppState().BillRegLines.Text();
    // Where the lines break depends on how the summary was displayed, so the model does not
    // predict the copy. It checks the program's copy against the summary, then adopts it as the
    // text the bill window must show.
    const std::string wrong = CheckWrappedCopy(model_.summary.held, copy);
    REQUIRE(wrong.empty(), "the bill's copy is not the summary as displayed: " + wrong);
    model_.billCopy.Set(QString::fromStdString(copy));
    changedViews_.push_back(Form11->Memo1);
  }
  if (bought_ >= 0) {
    // Bill samples one line at random and could miss the new one, so the last line is checked
    // separately after a purchase.
    const std::string wrong = agreement::NewBillLine(model_, bought_);
    REQUIRE(wrong.empty(), wrong);
  }
  CheckAll();
}

void RandomUser::NoteNewViews() {
  for (int k = 0; k < kInfoTextCount; ++k) {
    const QPlainTextEdit* view = Form1->Memos[k];
    // Skips views not yet made and those the model already knows. As this runs after each event, a
    // new view's text is taken before any typing can change it.
    if (!view || model_.infoViews[k]) continue;
    // Its text as the first run first showed it; every later run must show the same.
    if (!firstInfoTexts_[k]) firstInfoTexts_[k] = view->toPlainText();
    model_.infoViews[k] = firstInfoTexts_[k];
    changedViews_.push_back(view);
  }
  const std::array<TForm*, 2> windows = {Form10, Form11};
  for (std::size_t i = 0; i < windows.size(); ++i) {
    // The text views are touched only once their window reports its controls built, and noted once
    // per run, since StartRun resets viewsMade_.
    if (viewsMade_[i] || !windows[i]->ControlsBuilt()) continue;
    viewsMade_[i] = true;
    changedViews_.push_back(i == 0 ? Form10->memo1 : Form11->Memo1);
  }
}

void RandomUser::CheckAll() {
  NoteNewViews();
  // Whole texts are compared in all views at the start of a run and at events 1000, 2000 and so
  // on; in between, just those that the event changed.
  const bool allViews = allViewsChanged_ || event_ % 1000 == 0;
  allViewsChanged_ = false;
  // All four checks are made before the loop starts, and the first one that disagrees is reported.
  for (const std::string& wrong :
       {agreement::Windows(model_), agreement::Bill(model_, sampler_()), agreement::Fields(model_),
        agreement::Views(model_, changedViews_, allViews)}) {
    REQUIRE(wrong.empty(), wrong);
  }
}
