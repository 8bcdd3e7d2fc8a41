/*
 * Pins down how text is read as a 32-bit integer, how an integer is written back, and how an error
 * message is finished for display. The large StrToInt table goes through one loop that expects
 * either a value or an EConvertError with its exact wording; the other tests compare results
 * directly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "platform/sysutils/sysutils.h"

namespace {

struct Case {
  const char* text;
  std::optional<std::int32_t> value;  // nullopt: not an integer
};

TEST(StrToInt, ReadsEveryFormAndRefusesEverythingElse) {
  // Hexadecimal digits fill the 32 bits directly, so "$80000000" sets only the top bit and reads
  // as INT_MIN. Leading zeros are not significant: "$000000000FFFFFFFF" is still -1, while
  // "$100000000" has nine significant digits and is refused.
  const Case cases[] = {
      // decimal, with sign and leading zeros
      {"0", 0},
      {"7", 7},
      {"+7", 7},
      {"-7", -7},
      {"007", 7},
      {"-0", 0},
      {"+000", 0},
      // range edges
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"+2147483647", INT_MAX},
      {"0002147483647", INT_MAX},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      // leading blanks only, and only the blank character
      {"   42", 42},
      {" -1", -1},
      {"\t42", std::nullopt},
      {"\n42", std::nullopt},
      {"42 ", std::nullopt},
      {"4 2", std::nullopt},
      {"- 1", std::nullopt},
      // hexadecimal prefixes, a 32-bit pattern of at most eight significant digits
      {"$10", 16},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0X10", 16},
      {" $a", 10},
      {"$aBcD", 0xABCD},
      {"$7FFFFFFF", INT_MAX},
      {"$80000000", INT_MIN},
      {"$FFFFFFFF", -1},
      {"0xffffffff", -1},
      {"$000000000FFFFFFFF", -1},
      {"$100000000", std::nullopt},
      {"$0", 0},
      {"0x0", 0},
      {"$00000000000", 0},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x", std::nullopt},
      {"$g", std::nullopt},
      {"$1g", std::nullopt},
      {"$ 1", std::nullopt},
      {"$10 ", std::nullopt},
      // no sign before a hex prefix
      {"-$1", std::nullopt},
      {"+$1", std::nullopt},
      {"-0x1", std::nullopt},
      {"+x1", std::nullopt},
      // nothing else is an integer
      {"", std::nullopt},
      {" ", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"десет", std::nullopt},
      {"１２", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0b1", std::nullopt},
      {"++1", std::nullopt},
  };
  for (const auto& c : cases) {
    // The quotes make blank and empty inputs visible in a failure.
    SCOPED_TRACE(std::string("'") + c.text + "'");
    if (c.value) {
      EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
      try {
        StrToInt(c.text);
        // Reached only when StrToInt returned instead of throwing.
        ADD_FAILURE() << "accepted";
      } catch (const EConvertError& e) {
        // The message quotes the input unchanged, so "42 " keeps its trailing blank inside the
        // quotes.
        EXPECT_EQ(e.what(), std::string("'") + c.text + "' is not a valid integer value");
      }
    }
  }
}

TEST(StrToInt, RefusesAMegabyteOfDigits) {
  const std::string digits(1 << 20, '1');
  EXPECT_THROW(StrToInt(digits), EConvertError);
  // Length alone is no reason to refuse: 1,048,576 zeros before the 5 do not change the value.
  EXPECT_EQ(StrToInt(std::string(1 << 20, '0') + "5"), 5);
}

TEST(IntToStr, WritesPlainDecimal) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(105), "105");
  EXPECT_EQ(IntToStr(-15), "-15");
  EXPECT_EQ(IntToStr(INT_MAX), "2147483647");
  // INT_MIN has no positive counterpart in an int, so negating it before writing the digits would
  // overflow.
  EXPECT_EQ(IntToStr(INT_MIN), "-2147483648");
}

// The last character decides. '/' is 0x2F, just after '.' at 0x2E, and gets a stop; '!', ')' and
// the blank sort before it and get none. The Cyrillic ending must count as later too, though its
// UTF-8 bytes are negative in a signed char.
TEST(ErrorReportText, AddsAFullStopAfterCharactersThatSortAfterIt) {
  const struct {
    const char* message;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"Integer overflow", "Integer overflow."},
      {"'' is not a valid integer value", "'' is not a valid integer value."},
      {"count 3", "count 3."},
      {"done.", "done."},
      {"stop!", "stop!"},
      {"(a)", "(a)"},
      {"ends in blank ", "ends in blank "},
      {"a/", "a/."},
      {"Грешка", "Грешка."},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}

}  // namespace
