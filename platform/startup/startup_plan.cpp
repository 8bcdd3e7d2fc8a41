#include "platform/startup/startup_plan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace {

// Qt's options that take the next argument as their value (QGuiApplication's, QApplication's and
// the xcb platform's). Their values are skipped, so "-qwindowtitle --help" stays a title.
constexpr std::array<std::string_view, 16> kQtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin",      "qwindowgeometry",
    "geometry", "qwindowtitle",       "title",         "qwindowicon", "icon",
    "style",    "stylesheet",         "session",       "display",     "name",
    "visual"};

// Qt reads "-name" and "--name" alike; the name without its dashes, or nothing for an argument
// that is not an option.
std::string_view QtOptionName(std::string_view argument) {
  if (!argument.starts_with('-')) return {};
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  return argument;
}

bool TakesValue(std::string_view option) {
  return std::ranges::find(kQtOptionsWithValue, option) != kQtOptionsWithValue.end();
}

struct CommandLine {
  std::optional<StartupAction> request;  // the first --help or --version
  std::string_view platform;             // Qt's -platform; the last one counts, as in Qt
  std::string_view x_display;            // the xcb platform's -display
};

CommandLine ReadCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!line.request && argument == "--help") line.request = StartupAction::kPrintHelp;
    if (!line.request && argument == "--version") line.request = StartupAction::kPrintVersion;
    const std::string_view option = QtOptionName(argument);
    if (!TakesValue(option) || i + 1 == arguments.size()) continue;
    const std::string_view value = arguments[++i];
    if (option == "platform") line.platform = value;
    if (option == "display") line.x_display = value;
  }
  return line;
}

}  // namespace

StartupPlan PlanStartup(std::span<const std::string_view> arguments,
                        const DisplayEnvironment& environment) {
  const CommandLine line = ReadCommandLine(arguments);
  if (line.request) return {.action = *line.request};
  // A platform the user names is obeyed as it is, display or none: offscreen and vnc need none.
  if (!line.platform.empty() || !environment.qt_qpa_platform.empty()) return {};
  if (!environment.display.empty() || !line.x_display.empty()) return {.prefer_x11 = true};
  if (!environment.wayland_display.empty()) return {};
  return {.action = StartupAction::kNoDisplay};
}
