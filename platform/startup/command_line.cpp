#include "platform/startup/command_line.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace {

// Whether and how one of Qt's options takes a value: the next argument, as Qt reads
// "-platform xcb", or, for the few options that Qt also reads so, one after "=", as in
// "-style=fusion".
enum class TValue { None, Next, NextOrAttached };

struct TQtOption {
  std::string_view Name;  // without its dash
  TValue Value;
};

// The options that Qt reads from the command line: QGuiApplication's and QApplication's, the xcb
// platform's, X11's older ones that Qt 4 read, and the Windows platform's that qt6options(7)
// lists. A command line written for any Qt program stays good, even where Qt ignores an option.
constexpr TQtOption kQtOptions[] = {
    {"platform", TValue::Next},
    {"platformpluginpath", TValue::Next},
    {"platformtheme", TValue::Next},
    {"plugin", TValue::Next},
    {"qmljsdebugger", TValue::NextOrAttached},
    {"qwindowgeometry", TValue::Next},
    {"qwindowicon", TValue::Next},
    {"qwindowtitle", TValue::Next},
    {"reverse", TValue::None},
    {"session", TValue::Next},
    {"testability", TValue::None},
    {"style", TValue::NextOrAttached},
    {"stylesheet", TValue::NextOrAttached},
    {"widgetcount", TValue::None},
    {"display", TValue::Next},
    {"geometry", TValue::Next},
    {"title", TValue::Next},
    {"icon", TValue::Next},
    {"name", TValue::Next},
    {"visual", TValue::Next},
    {"nograb", TValue::None},
    {"dograb", TValue::None},
    {"sync", TValue::None},
    {"ncols", TValue::Next},
    {"cmap", TValue::None},
    {"fontengine", TValue::NextOrAttached},
    {"dialogs", TValue::NextOrAttached},
};

// Qt reads "-name" and "--name" alike; the name without its dashes.
std::string_view WithoutDashes(std::string_view option) {
  option.remove_prefix(option.starts_with("--") ? 2 : 1);
  return option;
}

const TQtOption* FindQtOption(std::string_view name) {
  const TQtOption* found = std::ranges::find(kQtOptions, name, &TQtOption::Name);
  return found != std::ranges::end(kQtOptions) ? found : nullptr;
}

// "-" alone names standard input to the programs that read files, so it is no option either.
bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument.starts_with('-');
}

TCommandLine Rejected(TArgumentFault::TKind kind, std::string_view argument) {
  return {.Request = TCommandLine::Bad, .Fault = {.Kind = kind, .Argument = argument}};
}

}  // namespace

TCommandLine ReadCommandLine(std::span<const std::string_view> arguments) {
  TCommandLine line;
  std::optional<std::string_view> operand;  // the first argument that is no option
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || !IsOption(argument)) {
      if (!operand) operand = argument;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument == "-h" || argument == "--help") return {.Request = TCommandLine::Help};
    if (argument == "--version") return {.Request = TCommandLine::Version};
    const std::string_view name = WithoutDashes(argument);
    const std::size_t equals = name.find('=');
    const TQtOption* option = FindQtOption(name.substr(0, equals));
    if (!option) return Rejected(TArgumentFault::UnknownOption, argument);
    if (equals != std::string_view::npos) {
      // Qt leaves "-platform=xcb" alone, so the platform would not be chosen.
      if (option->Value != TValue::NextOrAttached) {
        return Rejected(TArgumentFault::UnknownOption, argument);
      }
      continue;
    }
    if (option->Value == TValue::None) continue;
    // Qt skips an option whose value is missing, and would start as though it were not there.
    if (i + 1 == arguments.size()) return Rejected(TArgumentFault::MissingValue, argument);
    // The value is taken whatever it is, so "-qwindowtitle --help" stays a title.
    const std::string_view value = arguments[++i];
    if (option->Name == "platform") line.Platform = value;
    if (option->Name == "display") line.XDisplay = value;
  }
  if (operand) return Rejected(TArgumentFault::UnexpectedArgument, *operand);
  return line;
}
