#include "platform/startup/startup_plan.h"

#include <sys/un.h>

#include <algorithm>
#include <cstddef>
#include <ranges>

namespace {

bool EqualsIgnoringCase(std::string_view text, std::string_view lowercase) {
  return std::ranges::equal(text, lowercase, [](char a, char b) {
    return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
  });
}

// Qt tries the platforms of a list "wayland;xcb" in turn, the arguments after a name's ':' its
// plugin's, and reads the name in any case.
bool ChoosesXcbAlone(std::string_view platforms) {
  int named = 0;
  bool xcb = false;
  for (const auto part : std::views::split(platforms, ';')) {
    const std::string_view platform(part.begin(), part.end());
    if (platform.empty()) continue;
    ++named;
    xcb = EqualsIgnoringCase(platform.substr(0, platform.find(':')), "xcb");
  }
  return named == 1 && xcb;
}

}  // namespace

TStartupPlan PlanStartup(std::span<const std::string_view> arguments,
                         const TDisplayEnvironment& environment) {
  const TCommandLine line = ReadCommandLine(arguments);
  switch (line.Request) {
    case TCommandLine::Help:
      return {.Action = TStartupAction::PrintHelp};
    case TCommandLine::Version:
      return {.Action = TStartupAction::PrintVersion};
    case TCommandLine::Bad:
      return {.Action = TStartupAction::BadCommandLine, .Fault = line.Fault};
    case TCommandLine::Run:
      break;
  }
  const std::string_view platform =
      !line.Platform.empty() ? line.Platform : environment.QtQpaPlatform;
  const std::string_view xDisplay = !line.XDisplay.empty() ? line.XDisplay : environment.Display;
  // With xcb alone chosen Qt has nothing to fall back on: an X display that does not answer, or
  // none named, ends in its abort as surely as no display at all.
  if (ChoosesXcbAlone(platform)) {
    if (xDisplay.empty()) return {.Action = TStartupAction::NoDisplay};
    return {.XcbChosen = true, .XDisplay = xDisplay};
  }
  // Any other platform the user names is obeyed as it is, display or none: offscreen and vnc
  // need none, and a list of platforms may end in one.
  if (!platform.empty()) return {};
  TStartupPlan plan = {.WaylandDisplay = environment.WaylandDisplay,
                       .WaylandSocket = WaylandSocketPath(environment)};
  plan.XDisplay = xDisplay;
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
