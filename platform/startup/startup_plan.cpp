#include "platform/startup/startup_plan.h"

#include <sys/un.h>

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
