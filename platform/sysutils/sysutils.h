// Run-time helpers of our platform layer that need no window system: the integer/text
// conversions, the error types they and the core raise, and the text of the default error report.
// Qt-free, so the core can link it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// Base of every error the program raises on purpose; its what() is the message the user sees.
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that is not an integer where one is needed.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Integer arithmetic that would leave the 32-bit range.
class EIntOverflow : public Exception {
 public:
  EIntOverflow() : Exception("Integer overflow") {}
};

// Reads a signed 32-bit integer: leading blanks, then an optional sign and decimal digits, or one
// of the prefixes "$", "x", "X", "0x", "0X" and up to eight significant hex digits taken as a
// 32-bit pattern. Nothing may follow. Anything else raises EConvertError.
std::int32_t StrToInt(std::string_view text);

// Decimal text of a signed 32-bit integer.
std::string IntToStr(std::int32_t value);

// The text the default error report shows for an error message: a full stop is added when the
// message is not empty and its last character sorts after the full stop.
std::string ErrorReportText(std::string_view message);
