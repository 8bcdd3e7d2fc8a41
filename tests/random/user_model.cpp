/*
 * Works out what the program should show after each user event. The expected functions supply
 * fixed tables and pure calculations, and the UserModel methods apply them to the model's state
 * and return the box to expect, or nothing. Submit writes the summary that OpenExpenses and
 * LeaveRegistration test for emptiness; Buy reads the total that TypeTotal may have replaced and
 * writes back the sum.
 */
#include "user_model.h"

#include <QList>
#include <algorithm>

namespace expected {

namespace {

// Indexed by row - 1. Rows 4 and 5 share page 3, which is how seven clubs fit six pages.
constexpr std::array<int, kClubs> kPageOfRow = {0, 1, 2, 3, 3, 4, 5};
// Arsenal and Liverpool cross over.
constexpr std::array<int, kClubs> kInfoOfRow = {1, 2, 3, 5, 4, 6, 7};
constexpr std::array<std::int32_t, kPages> kPrices = {5, 10, 10, 25, 25, 50};
// The form numbers skip 6, so a page's enum is looked up here and not counted up from Form2.
constexpr std::array<TPage, kPages> kPageEnums = {TPage::Form2, TPage::Form3, TPage::Form4,
                                                  TPage::Form5, TPage::Form7, TPage::Form8};

const std::array<QString, kPages> kBillLines = {
    QStringLiteral("5 лв билета билет за:Дунав (Русе)-Вихър (горубляне)"),
    QStringLiteral("10 лв билета билет за:ЦСЛА - Локо СФ"),
    QStringLiteral("10 лв билета билет за:Левски  -  Локо ПД"),
    QStringLiteral("25 лв билета билет за:Liverpool - Arsenal"),
    QStringLiteral("25 лв билета билет за:Manchester utd - Marek"),
    QStringLiteral("50 лв билета билет за:Бенковски (Бяла) - Пирин (1989)"),
};

const std::array<QString, kFields> kSummaryPrefixes = {QStringLiteral("Име: "),
                                                       QStringLiteral("Презиме: "),
                                                       QStringLiteral("Фамилия: "),
                                                       QStringLiteral("ЕГН: "),
                                                       QStringLiteral("Адрес: "),
                                                       QStringLiteral("Телефон: "),
                                                       QStringLiteral("Номер на кредитна карта: "),
                                                       QStringLiteral("Номер на ПК: ")};
// Must stay the position of the credit card prefix above, or Summary would mask another field.
constexpr int kCardField = 6;

// All but the last four characters (not UTF-16 units) as "*".
QString MaskCard(const QString& number) {
  const QList<uint> characters = number.toUcs4();
  // Four characters or fewer give 0 and stay readable; ten give six stars and the last four.
  const qsizetype hidden = std::max<qsizetype>(0, characters.size() - 4);
  QString masked(hidden, u'*');
  for (qsizetype i = hidden; i < characters.size(); ++i) {
    const char32_t character = characters[i];
    masked += QString::fromUcs4(&character, 1);
  }
  return masked;
}

std::optional<int> HexValue(char c) {
  const std::string_view digits = "0123456789abcdef";
  const auto at = digits.find(static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c));
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

}  // namespace

const QString kNoDataEntered = QStringLiteral("Не сте въвели данни");
const QString kNotAllFilled = QStringLiteral("Не са попълнени всички данни");
const QString kExitQuestion = QStringLiteral("Сигурни ли сте, че искате да излезете?");

// The row is not checked: 0 or 8 would read outside the table.
int PageOfRow(int row) {
  return kPageOfRow[row - 1];
}
int InfoOfRow(int row) {
  return kInfoOfRow[row - 1];
}
std::int32_t Price(int page) {
  return kPrices[page];
}
TPage PageEnum(int page) {
  return kPageEnums[page];
}
const QString& BillLine(int page) {
  return kBillLines[page];
}
const std::string& BillLineUtf8(int page) {
  static const std::array<std::string, kPages> lines = [] {
    std::array<std::string, kPages> utf8;
    for (int i = 0; i < kPages; ++i) utf8[i] = kBillLines[i].toStdString();
    return utf8;
  }();
  return lines[page];
}

QString Summary(const std::array<ModelText, kFields>& fields) {
  QString summary = QStringLiteral("Данни На Потребителя\n\n");
  for (int i = 0; i < kFields; ++i) {
    const QString& value = fields[i].shown;
    summary += kSummaryPrefixes[i] + (i == kCardField ? MaskCard(value) : value) + u'\n';
  }
  return summary;
}

// Only leading spaces are skipped; a trailing one is refused as a non-digit. A sign is looked for
// only when there is no hex prefix, so "-$1" is refused at the "$".
std::optional<std::int32_t> StrToInt(const std::string& text) {
  std::string_view rest(text);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  std::size_t prefix = 0;
  if (rest.starts_with("0x") || rest.starts_with("0X")) {
    prefix = 2;
  } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
    prefix = 1;
  }
  if (prefix > 0) {
    const std::string_view digits = rest.substr(prefix);
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
      const auto digit = HexValue(c);
      if (!digit) return std::nullopt;
      value = value * 16 + static_cast<std::uint64_t>(*digit);
      // Testing after each digit keeps the 64-bit value from overflowing however long the text is,
      // and leading zeros cost nothing.
      if (value > 0xFFFFFFFFull) return std::nullopt;  // a ninth significant digit
    }
    // The upper half of the range wraps to negative: "$FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }
  bool negative = false;
  if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
    negative = rest[0] == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // The limit is 2^31, one past INT32_MAX, so that "-2147483648" passes; the same digits without
    // the minus are refused below.
    if (magnitude > (std::int64_t{1} << 31)) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace expected

// Item 4 is row 5, hence page 3 and Form5. The early return leaves the shown page and the selector
// as they are.
void UserModel::PickClub(int index) {
  if (index == selectorIndex) return;
  selectorIndex = index;
  ShowPage(expected::PageEnum(expected::PageOfRow(index + 1)), true);
}

std::optional<ExpectedBox> UserModel::OpenExpenses(bool fromMenu) {
  if (summary.Empty()) {
    OpenRegistration();
    return ExpectedBox{expected::kNoDataEntered, false, false};
  }
  // Only the menu route hides a revealed total again, and only when there is a summary; the
  // refusal above leaves it alone.
  if (fromMenu) totalShown = false;
  ShowPage(TPage::Form11, false);
  return std::nullopt;
}

// Going home happens with or without the box. The test looks at the summary, so fields filled in
// but not submitted still raise it.
std::optional<ExpectedBox> UserModel::LeaveRegistration() {
  GoHome();
  if (summary.Empty()) return ExpectedBox{expected::kNotAllFilled, false, false};
  return std::nullopt;
}

// One empty field refuses the whole submission and changes nothing. Otherwise the summary must be
// built before the fields are emptied, as it is made from them.
std::optional<ExpectedBox> UserModel::Submit() {
  if (std::any_of(fields.begin(), fields.end(), [](const ModelText& f) { return f.Empty(); })) {
    return ExpectedBox{expected::kNotAllFilled, false, false};
  }
  summary.Set(expected::Summary(fields));
  for (auto& field : fields) field.Set({});
  return std::nullopt;
}

void UserModel::ClearRegistration() {
  summary.Set({});
  for (auto& field : fields) field.Set({});
}

// Both refusals come before the first change, so a failed purchase leaves the total, the bill and
// the counts untouched.
std::optional<ExpectedBox> UserModel::Buy(int buyPage) {
  const auto value = expected::StrToInt(total.held);
  if (!value) {
    return ExpectedBox{"'" + total.shown + "' is not a valid integer value.", true, false};
  }
  // Added in 64 bits so the overflow can be seen: 2147483640 plus 10 is refused, plus 5 gives
  // 2147483645. Prices are positive, so the lower edge needs no test.
  const std::int64_t sum = std::int64_t{*value} + expected::Price(buyPage);
  if (sum > INT32_MAX) return ExpectedBox{"Integer overflow.", true, false};
  total.Set(QString::number(sum));
  // Summed apart from the total, which the user can overwrite.
  pricesBought += expected::Price(buyPage);
  linePages.push_back(static_cast<std::uint8_t>(buyPage));
  ++counts[buyPage];
  countTexts[buyPage].Set(QString::number(counts[buyPage]));
  return std::nullopt;
}

void UserModel::TypeTotal(const QString& text) {
  total.Set(text);
  totalEdited = true;
}

// Walks both texts together and lets only the copy have extra line breaks. For the summary "ab c",
// the copy "ab \nc\n" passes.
std::string CheckWrappedCopy(const std::string& summary, const std::string& copy) {
  const std::string lines = summary.ends_with('\n') ? summary : summary + '\n';
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < lines.size() && j < copy.size()) {
    if (lines[i] == copy[j]) {
      ++i;
      // An extra break must have text on both sides: not at the start, not after another break,
      // not just before the summary's own.
      ++j;
    } else if (copy[j] == '\n' && j > 0 && copy[j - 1] != '\n' && lines[i] != '\n') {
      ++j;  // where the view wrapped a line
    } else {
      return "the copy differs from the summary at byte " + std::to_string(j);
    }
  }
  // The loop ends when either text runs out, so a cut-off copy or surplus text at its end shows up
  // here.
  if (i != lines.size() || j != copy.size()) {
    return "the copy has " + std::to_string(copy.size()) + " bytes, the summary " +
           std::to_string(lines.size()) + " with its line breaks";
  }
  return {};
}
