// Feeds arbitrary bytes to StrToInt and checks every answer against a second reader of the same
// rules, built on a different plan (a state machine that keeps the digit text, then compares it
// with the range limits as text) so that the two are unlikely to share a mistake. Any difference
// in value, in accepting or refusing, in the message or in the error's type aborts the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/sysutils/sysutils.h"

namespace {

// kLoneZero is a leading "0" that may still turn into the "0x" prefix; only kLoneZero, kDecimal
// and kHex may end the text.
enum class State { kBlanks, kSign, kLoneZero, kDecimal, kHexPrefix, kHex, kRejected };

bool IsDecimalDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
  return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

State Next(State state, char c) {
  switch (state) {
    case State::kBlanks:
      if (c == ' ') return State::kBlanks;
      if (c == '+' || c == '-') return State::kSign;
      if (c == '$' || c == 'x' || c == 'X') return State::kHexPrefix;
      if (c == '0') return State::kLoneZero;
      return IsDecimalDigit(c) ? State::kDecimal : State::kRejected;
    case State::kSign:
      return IsDecimalDigit(c) ? State::kDecimal : State::kRejected;
    case State::kLoneZero:
      if (c == 'x' || c == 'X') return State::kHexPrefix;
      return IsDecimalDigit(c) ? State::kDecimal : State::kRejected;
    case State::kDecimal:
      return IsDecimalDigit(c) ? State::kDecimal : State::kRejected;
    case State::kHexPrefix:
    case State::kHex:
      return IsHexDigit(c) ? State::kHex : State::kRejected;
    case State::kRejected:
      return State::kRejected;
  }
  return State::kRejected;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

int HexValue(char c) {
  if (IsDecimalDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

std::optional<std::int32_t> ReadDecimal(std::string_view digits, bool negative) {
  // Same length, so plain text order is numeric order.
  const std::string_view limit = negative ? "2147483648" : "2147483647";
  const std::string_view significant = WithoutLeadingZeros(digits);
  if (significant.size() > limit.size()) return std::nullopt;
  if (significant.size() == limit.size() && significant > limit) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : significant) magnitude = magnitude * 10 + (c - '0');
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int32_t> ReadHex(std::string_view digits) {
  const std::string_view significant = WithoutLeadingZeros(digits);
  if (significant.size() > 8) return std::nullopt;
  std::int64_t pattern = 0;
  for (char c : significant) pattern = pattern * 16 + HexValue(c);
  // The top bit of the 32-bit pattern is the sign.
  if (pattern >= (std::int64_t{1} << 31)) pattern -= std::int64_t{1} << 32;
  return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ReferenceStrToInt(std::string_view text) {
  State state = State::kBlanks;
  bool negative = false;
  std::string digits;
  for (char c : text) {
    state = Next(state, c);
    switch (state) {
      case State::kSign:
        negative = c == '-';
        break;
      case State::kHexPrefix:
        digits.clear();  // the "0" of "0x" was a prefix after all
        break;
      case State::kLoneZero:
      case State::kDecimal:
      case State::kHex:
        digits += c;
        break;
      case State::kBlanks:
        break;
      case State::kRejected:
        return std::nullopt;
    }
  }
  if (state == State::kLoneZero || state == State::kDecimal) return ReadDecimal(digits, negative);
  if (state == State::kHex) return ReadHex(digits);
  return std::nullopt;
}

std::string Printable(std::string_view text) {
  std::string shown;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      shown += '\\';
      shown += c;
    } else if (byte >= 0x20 && byte < 0x7f) {
      shown += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      shown += escape;
    }
  }
  return shown;
}

[[noreturn]] void Diverged(std::string_view text, const std::string& what) {
  std::fprintf(stderr, "StrToInt diverges on \"%s\" (%zu bytes): %s\n", Printable(text).c_str(),
               text.size(), what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> expected = ReferenceStrToInt(text);
  try {
    const std::int32_t actual = StrToInt(text);
    if (!expected) Diverged(text, "accepted as " + std::to_string(actual) + ", should be refused");
    if (actual != *expected) {
      Diverged(text,
               "read as " + std::to_string(actual) + ", should be " + std::to_string(*expected));
    }
  } catch (const EConvertError& error) {
    if (expected) Diverged(text, "refused, should be " + std::to_string(*expected));
    if (typeid(error) != typeid(EConvertError)) {
      Diverged(text, std::string("refused with ") + typeid(error).name() + ", not EConvertError");
    }
    // what() is a C string, so an embedded NUL byte ends the part that can be compared.
    const std::string message = "'" + std::string(text) + "' is not a valid integer value";
    if (std::strcmp(error.what(), message.c_str()) != 0) {
      Diverged(text, "message \"" + Printable(error.what()) + "\"");
    }
  } catch (const std::exception& error) {
    Diverged(text, std::string("threw ") + typeid(error).name() + ": " + error.what());
  } catch (...) {
    Diverged(text, "threw something that is not a std::exception");
  }
  return 0;
}
