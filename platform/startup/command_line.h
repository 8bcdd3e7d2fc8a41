// The command line as Clubdesk and Qt read it. Qt ignores an argument it does not know, so a
// mistyped option would go unnoticed; here every argument must be ours or Qt's.
#pragma once

#include <span>
#include <string_view>

// What is wrong with a command line that cannot be run, and with which of its arguments.
struct TArgumentFault {
  enum TKind {
    UnknownOption,       // an option that is neither ours nor Qt's
    MissingValue,        // an option that takes the next argument as its value, given last
    UnexpectedArgument,  // no option: Clubdesk takes no files or other operands
  };
  TKind Kind = UnknownOption;
  std::string_view Argument = {};  // as it was given
};

struct TCommandLine {
  enum TRequest { Run, Help, Version, Bad };
  TRequest Request = Run;
  TArgumentFault Fault = {};       // for Bad
  std::string_view Platform = {};  // Qt's -platform; the last one counts, as in Qt
  std::string_view XDisplay = {};  // the xcb platform's -display
};

// arguments: the command line without the program's name. As GNU's getopt reads them, the
// options come first, whatever their place: the first of -h, --help, --version and a bad option
// decides, and only then is an argument that is no option bad; after "--" every argument is one.
TCommandLine ReadCommandLine(std::span<const std::string_view> arguments);
