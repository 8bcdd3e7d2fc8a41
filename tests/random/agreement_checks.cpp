/*
 * Holds the windows and the application state against a model of what the user has done, and
 * describes the first disagreement found. State is compared directly, while a window's controls
 * are read only once ControlsBuilt says they exist, so a page never opened is no error. The model
 * keeps its texts in two forms: held is compared with the state, shown with the widgets.
 * Difference and Brief turn long texts into short, one-line reports.
 */
#include "agreement_checks.h"

#include <QApplication>
#include <QTextDocument>
#include <algorithm>
#include <array>

#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/match_page.h"

// Returns from the enclosing function at the first failure, so later checks may rely on earlier
// ones. The message expression is evaluated only on failure, which keeps passing checks from
// building strings.
#define REQUIRE(condition, what) \
  if (!(condition)) return what

namespace {

// Home is left out, so the visibility loop in Windows does not cover it. A new page has to be
// added here to be checked.
constexpr std::array<TPage, 8> kPages = {TPage::Form2, TPage::Form3, TPage::Form4,  TPage::Form5,
                                         TPage::Form7, TPage::Form8, TPage::Form10, TPage::Form11};

std::string PageName(TPage page) {
  // Indexed by the enum's value, so the order must follow TPage; at() throws for a value past the
  // end.
  static const std::array<const char*, 9> names = {"Home",  "Form2", "Form3",  "Form4", "Form5",
                                                   "Form7", "Form8", "Form10", "Form11"};
  return names.at(static_cast<std::size_t>(page));
}

const TMatchPageForm* MatchPage(int page) {
  // The cast is unchecked: it holds only for page numbers whose window derives from
  // TMatchPageForm.
  return static_cast<const TMatchPageForm*>(PageWindow(expected::PageEnum(page)));
}

}  // namespace

namespace agreement {

std::string Brief(const QString& text) {
  QString brief = text.left(40);
  // Done after the cut, so an escaped newline counts as one of the 40 characters. The length added
  // below is that of the whole text.
  brief.replace(u'\n', QStringLiteral("\\n"));
  std::string out = "\"" + brief.toStdString() + "\"";
  if (text.size() > 40) out += "...(" + std::to_string(text.size()) + " chars)";
  return out;
}

std::string Difference(const QString& shown, const QString& expected) {
  // If one text is the start of the other, this stops at the shorter length: "abc" against "abcd"
  // gives 3.
  qsizetype at = 0;
  while (at < shown.size() && at < expected.size() && shown[at] == expected[at]) ++at;
  auto from = [at](const QString& text) {
    // Starts up to ten characters before the difference for context: a difference at 25 shows
    // characters 15 to 44, one at 4 starts from 0.
    QString part = text.mid(std::max<qsizetype>(0, at - 10), 30);
    part.replace(u'\n', QStringLiteral("\\n"));
    return "\"" + part.toStdString() + "\"";
  };
  return "differs at character " + std::to_string(at) + " of " + std::to_string(shown.size()) +
         " (expected " + std::to_string(expected.size()) + "): " + from(shown) + " where " +
         from(expected) + " was expected";
}

// First matches the state to the model, then the widgets to the state. A failure in the second
// part therefore means that the screen and the state disagree, not that the state itself is wrong.
std::string Windows(const UserModel& model) {
  const TAppState& state = AppState();
  REQUIRE(state.ActivePage == model.page, "ActivePage is " + PageName(state.ActivePage) +
                                              ", the user should be on " + PageName(model.page));
  REQUIRE(state.SelectorShown == model.selectorShown, "SelectorShown is wrong");
  REQUIRE(state.SelectorIndex == model.selectorIndex, "SelectorIndex is wrong");
  REQUIRE(state.InfoShown == model.infoShown, "InfoShown is wrong");
  REQUIRE(state.TotalShown == model.totalShown, "TotalShown is wrong");
  for (TPage page : kPages) {
    const TForm* window = PageWindow(page);
    REQUIRE(window->isVisible() == (page == state.ActivePage),
            PageName(page) + " is " + (window->isVisible() ? "shown" : "hidden") +
                " against ActivePage");
    REQUIRE(!window->isVisible() || window->ControlsBuilt(),
            PageName(page) + " is shown without its controls");
  }
  REQUIRE(Form12->isVisible() == state.SelectorShown, "the selector's window is wrong");
  REQUIRE(!Form12->isVisible() || Form12->ControlsBuilt(), "the selector is shown without items");
  for (int k = 0; k < kInfoTextCount; ++k) {
    // A view may be made only when first shown.
    const QPlainTextEdit* view = Form1->Memos[k];
    // InfoShown counts from one, so 2 means that Memos[1] is shown and the others are hidden; a
    // value matching no view requires all of them hidden. A view not yet made counts as hidden.
    // isHidden looks at the view's own flag, so the answer does not depend on whether its window
    // is on screen.
    REQUIRE((!view || view->isHidden()) == (state.InfoShown != k + 1),
            "info view " + std::to_string(k + 1) + " against InfoShown");
  }
  if (Form11->ControlsBuilt()) {
    REQUIRE(Form11->Edit1->isHidden() == !state.TotalShown, "the total field against TotalShown");
  }
  if (Form12->ControlsBuilt()) {
    for (int i = 0; i < kClubCount; ++i) {
      // SelectorIndex counts from zero, and an index outside the items requires that none is
      // checked.
      REQUIRE(Form12->Items[i]->isChecked() == (i == state.SelectorIndex),
              "selector item " + std::to_string(i + 1) + " against SelectorIndex");
    }
  }
  REQUIRE(!QApplication::activePopupWidget(), "a menu stayed open");
  REQUIRE(!QApplication::activeModalWidget(), "a box stayed open");
  return {};
}

std::string Bill(const UserModel& model, std::size_t sampledLine) {
  const TAppState& state = AppState();
  const std::size_t lines = model.linePages.size();
  REQUIRE(state.BasketLines.Size() == lines, "BasketLines has " +
                                                 std::to_string(state.BasketLines.Size()) +
                                                 " lines, bought " + std::to_string(lines));
  if (Form11->ControlsBuilt()) {
    const int rows = Form11->ListBox1->Count();
    REQUIRE(rows == static_cast<int>(lines), "the bill list has " + std::to_string(rows) +
                                                 " lines, bought " + std::to_string(lines));
    if (lines > 0) {
      // The guard above keeps this from dividing by zero. With five lines, a sample of 17 picks
      // row 2. The list's count was matched just before, so the row exists in both the list and
      // the model.
      const std::size_t row = sampledLine % lines;
      REQUIRE(Form11->ListBox1->RowText(static_cast<int>(row)) ==
                  expected::BillLine(model.linePages[row]),
              "bill line " + std::to_string(row) + " changed");
    }
    REQUIRE(Form11->Edit1->text() == model.total.shown,
            "the total field shows " + Brief(Form11->Edit1->text()));
  }
  for (int page = 0; page < expected::kPages; ++page) {
    REQUIRE(state.TicketCount[page] == model.counts[page],
            "TicketCount of page " + std::to_string(page) + " is " +
                std::to_string(state.TicketCount[page]) + ", bought " +
                std::to_string(model.counts[page]));
    REQUIRE(state.CountText[page] == model.countTexts[page].held,
            "CountText of page " + std::to_string(page) + " is " + state.CountText[page]);
    if (MatchPage(page)->ControlsBuilt()) {
      REQUIRE(MatchPage(page)->Edit1->text() == model.countTexts[page].shown,
              "the count field of page " + std::to_string(page) + " shows " +
                  Brief(MatchPage(page)->Edit1->text()));
    }
  }
  // Checks the model against itself: until the user edits the total by hand, it must be the plain
  // sum of the prices bought. After an edit that no longer has to hold.
  if (!model.totalEdited) {
    REQUIRE(model.total.held == std::to_string(model.pricesBought),
            "the model's total drifted from the prices bought");
  }
  REQUIRE(state.TotalText == model.total.held,
          "TotalText " + Difference(QString::fromStdString(state.TotalText), model.total.shown));
  REQUIRE(state.BillRegLines.Text() == model.billCopy.held,
          "the bill's copy changed: " +
              Difference(QString::fromStdString(state.BillRegLines.Text()), model.billCopy.shown));
  return {};
}

std::string NewBillLine(const UserModel& model, int page) {
  // Needs at least one bought line: on an empty bill the unsigned subtraction would wrap to a huge
  // index. Call it only after a purchase.
  const std::size_t last = model.linePages.size() - 1;
  REQUIRE(AppState().BasketLines.Line(last) == expected::BillLineUtf8(page),
          "the state's new bill line is " + AppState().BasketLines.Line(last));
  if (Form11->ControlsBuilt()) {
    const QString shown = Form11->ListBox1->RowText(static_cast<int>(last));
    REQUIRE(shown == expected::BillLine(page), "the new bill line is " + Brief(shown));
  }
  return {};
}

std::string Fields(const UserModel& model) {
  const TAppState& state = AppState();
  // The state is compared for every field, the edits only when the form has built them, so text
  // must reach the state by itself and not just the widget.
  for (int i = 0; i < kRegFieldCount; ++i) {
    REQUIRE(state.RegFields[i] == model.fields[i].held,
            "RegFields " + std::to_string(i + 1) + " " +
                Difference(QString::fromStdString(state.RegFields[i]), model.fields[i].shown));
    if (Form10->ControlsBuilt()) {
      REQUIRE(Form10->Edits[i]->text() == model.fields[i].shown,
              "registration field " + std::to_string(i + 1) + " " +
                  Difference(Form10->Edits[i]->text(), model.fields[i].shown));
    }
  }
  REQUIRE(state.SummaryText() == model.summary.held,
          "the summary " +
              Difference(QString::fromStdString(state.SummaryText()), model.summary.shown));
  return {};
}

std::string Views(const UserModel& model, const std::vector<const QPlainTextEdit*>& changed,
                  bool all) {
  // A view's whole text is costly to read back, its length is not.
  auto check = [&](const QPlainTextEdit* view, const QString& text) -> std::string {
    // QTextDocument counts a final paragraph separator as well, so an empty view has a count of 1.
    const bool sameLength = view->document()->characterCount() == text.size() + 1;
    const bool compare = all || std::find(changed.begin(), changed.end(), view) != changed.end();
    // A wrong length is always reported. A wrong text of the right length is found only when the
    // view is in changed or all is set, so callers must name the views an event touched.
    if (sameLength && (!compare || view->toPlainText() == text)) return {};
    return view->window()->objectName().toStdString() + "." + view->objectName().toStdString() +
           " " + Difference(view->toPlainText(), text);
  };
  if (Form10->ControlsBuilt()) {
    if (auto wrong = check(Form10->memo1, model.summary.shown); !wrong.empty()) return wrong;
  }
  if (Form11->ControlsBuilt()) {
    if (auto wrong = check(Form11->Memo1, model.billCopy.shown); !wrong.empty()) return wrong;
  }
  for (int k = 0; k < kInfoTextCount; ++k) {
    // Skips a view not yet made, and one for which the model holds no text.
    if (!Form1->Memos[k] || !model.infoViews[k]) continue;
    if (auto wrong = check(Form1->Memos[k], *model.infoViews[k]); !wrong.empty()) return wrong;
  }
  return {};
}

}  // namespace agreement
