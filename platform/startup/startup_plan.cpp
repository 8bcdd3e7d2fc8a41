#include "platform/startup/startup_plan.h"

#include <sys/un.h>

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

struct TCommandLine {
  std::optional<TStartupAction> Request;  // the first --help or --version
  std::string_view Platform;              // Qt's -platform; the last one counts, as in Qt
  std::string_view XDisplay;              // the xcb platform's -display
};

TCommandLine ReadCommandLine(std::span<const std::string_view> arguments) {
  TCommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (!line.Request && argument == "--help") line.Request = TStartupAction::PrintHelp;
    if (!line.Request && argument == "--version") line.Request = TStartupAction::PrintVersion;
    const std::string_view option = QtOptionName(argument);
    if (!TakesValue(option) || i + 1 == arguments.size()) continue;
    const std::string_view value = arguments[++i];
    if (option == "platform") line.Platform = value;
    if (option == "display") line.XDisplay = value;
  }
  return line;
}

}  // namespace

TStartupPlan PlanStartup(std::span<const std::string_view> arguments,
                         const TDisplayEnvironment& environment) {
  const TCommandLine line = ReadCommandLine(arguments);
  if (line.Request) return {.Action = *line.Request};
  // A platform the user names is obeyed as it is, display or none: offscreen and vnc need none.
  if (!line.Platform.empty() || !environment.QtQpaPlatform.empty()) return {};
  TStartupPlan plan = {.WaylandDisplay = environment.WaylandDisplay,
                       .WaylandSocket = WaylandSocketPath(environment)};
  plan.XDisplay = !line.XDisplay.empty() ? line.XDisplay : environment.Display;
  plan.PreferX11 = !plan.XDisplay.empty();
  if (!plan.PreferX11 && plan.WaylandSocket.empty()) plan.Action = TStartupAction::NoDisplay;
  return plan;
}

std::string WaylandSocketPath(const TDisplayEnvironment& environment) {
  const std::string_view name = environment.WaylandDisplay;
  const std::string_view directory = environment.XdgRuntimeDir;
  if (name.empty()) return {};
  std::string path;
  if (name.starts_with('/')) {
    path = name;
  } else if (directory.starts_with('/')) {
    path = std::string(directory) + '/' + std::string(name);
  } else {
    return {};  // libwayland refuses a plain name without an absolute runtime directory
  }
  // The address keeps its last byte for the terminating zero.
  return path.size() < sizeof(sockaddr_un::sun_path) ? path : std::string();
}
