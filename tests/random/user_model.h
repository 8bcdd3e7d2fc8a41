// What the random user expects of one run of the program, worked out from the user's own events
// and never read back from the program: which windows are shown, what every field holds, what
// the bill and the counts say, and which box each action must raise.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"

// A text as a field shows it and as the state holds it (UTF-8).
struct ModelText {
  QString shown;
  std::string held;

  void Set(const QString& text) {
    shown = text;
    held = text.toStdString();
  }
  bool Empty() const { return shown.isEmpty(); }
};

struct ExpectedBox {
  QString text;
  bool errorIcon;
  bool question;
};

// The fixed facts the model works from, written down here rather than taken from the program.
namespace expected {

inline constexpr int kPages = 6;
inline constexpr int kClubs = 7;
inline constexpr int kFields = 8;

// Club row 1 to 7 -> match page index 0 to 5 (Form2, Form3, Form4, Form5, Form7, Form8).
int PageOfRow(int row);
// Club row 1 to 7 -> info text 1 to 7.
int InfoOfRow(int row);
std::int32_t Price(int page);
TPage PageEnum(int page);
// The bill line a purchase on the page adds.
const QString& BillLine(int page);
const std::string& BillLineUtf8(int page);
// The ten summary lines, each followed by a line break.
QString Summary(const std::array<ModelText, kFields>& fields);
// StrToInt's rules: leading blanks, then a signed decimal in the 32-bit range or a hex prefix
// and at most eight significant hex digits.
std::optional<std::int32_t> StrToInt(const std::string& text);

extern const QString kNoDataEntered;
extern const QString kNotAllFilled;
extern const QString kExitQuestion;

}  // namespace expected

class UserModel {
 public:
  TPage page = TPage::Home;
  bool selectorShown = false;
  int selectorIndex = -1;
  int infoShown = 0;

  bool totalShown = false;
  ModelText total{"0", "0"};
  bool totalEdited = false;             // the user typed into the total during this run
  std::int64_t pricesBought = 0;        // every successful purchase's price, summed
  std::vector<std::uint8_t> linePages;  // the bill, as the page of each line
  std::array<std::int32_t, expected::kPages> counts{};
  std::array<ModelText, expected::kPages> countTexts;

  std::array<ModelText, expected::kFields> fields;
  ModelText summary;
  ModelText billCopy;
  // The main window's info views; unset until the view is first made, then its first text
  // until the user types into it.
  std::array<std::optional<QString>, expected::kClubs> infoViews;

  void GoHome() { ShowPage(TPage::Home, false); }
  void ShowMatches() { ShowPage(TPage::Home, true); }
  void OpenClubPage(int row) { ShowPage(expected::PageEnum(expected::PageOfRow(row)), false); }
  void OpenRegistration() { ShowPage(TPage::Form10, false); }
  void ShowInfo(int row) { infoShown = expected::InfoOfRow(row); }
  // A pick of selector item 0 to 6; a pick of the picked item changes nothing.
  void PickClub(int index);
  // The bill, or the registration page and a box when there is no summary. On success the
  // caller checks the new copy against the summary and adopts it.
  std::optional<ExpectedBox> OpenExpenses(bool fromMenu);
  std::optional<ExpectedBox> LeaveRegistration();
  std::optional<ExpectedBox> Submit();
  void ClearRegistration();
  // One purchase on page 0 to 5; the error box when the total refuses it.
  std::optional<ExpectedBox> Buy(int page);
  void RevealTotal() { totalShown = true; }
  void ClosePage() { page = TPage::Home; }
  void CloseSelector() { selectorShown = false; }
  void TypeTotal(const QString& text);

 private:
  void ShowPage(TPage shown, bool selector) {
    page = shown;
    selectorShown = selector;
  }
};

// Whether the bill's copy is the summary as a view of some width displays it: the summary's
// text, ended by a line break, with line breaks added only inside lines, never making an empty
// one. Returns what is wrong, or an empty string.
std::string CheckWrappedCopy(const std::string& summary, const std::string& copy);
