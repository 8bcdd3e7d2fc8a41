/*
 * Converts between text and signed 32-bit integers and finishes error messages for display. Parse
 * strips blanks and picks the hex or decimal reader; these report bad input as an empty optional,
 * which StrToInt alone turns into an exception.
 */
#include "platform/sysutils/sysutils.h"

#include <optional>

namespace {

std::optional<int> HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Hex digits after a prefix: at least one, at most eight that are not leading zeros.
std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint32_t value = 0;
  int significant = 0;
  for (char c : digits) {
    const auto digit = HexDigitValue(c);
    if (!digit) return std::nullopt;
    // Leading zeros are not counted, so "$00000000FF" still gives 255.
    if (significant > 0 || *digit != 0) ++significant;
    if (significant > 8) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(*digit);
  }
  // The bits are kept as they are: "$FFFFFFFF" becomes -1.
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Magnitude of INT32_MIN; anything beyond it is out of range either way.
  constexpr std::int64_t kLimit = 2147483648LL;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checking after every digit keeps the next multiplication far inside 64 bits, however long
    // the text is.
    if (magnitude > kLimit) return std::nullopt;
  }
  // "-2147483648" passes, "2147483648" does not.
  if (!negative && magnitude == kLimit) return std::nullopt;
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> Parse(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  // A sign cannot go with a prefix: "-$10" falls through to ParseDecimal, which stops at the "$".
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      const auto rest = text.substr(prefix.size());
      // "0" alone is decimal zero; "0x" needs hex digits after it.
      return ParseHex(rest);
    }
  }
  return ParseDecimal(text);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = Parse(text)) return *value;
  throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::string IntToStr(std::int32_t value) {
  return std::to_string(value);
}

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // Compared as unsigned so that a last byte of 0x80 or more, as in UTF-8 text, also gets the full
  // stop. "Stop!" stays as it is, since "!" sorts lower.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}
