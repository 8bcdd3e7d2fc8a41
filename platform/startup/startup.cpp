#include "platform/startup/startup.h"

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/startup/startup_plan.h"
#include "platform/startup/startup_texts.h"

namespace {

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TDisplayEnvironment CurrentDisplayEnvironment() {
  return {.QtQpaPlatform = Variable("QT_QPA_PLATFORM"),
          .Display = Variable("DISPLAY"),
          .WaylandDisplay = Variable("WAYLAND_DISPLAY")};
}

// An X display that is named but does not answer (a session's leftover DISPLAY) is no display:
// Qt would abort on it.
bool XServerAnswers(std::string_view display) {
  xcb_connection_t* connection = xcb_connect(std::string(display).c_str(), nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}

// A text that did not reach its reader (a full disk, a closed pipe) must not end in success.
int Print(std::FILE* stream, std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return written && std::fflush(stream) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

std::optional<int> StartBeforeQt(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  TStartupPlan plan = PlanStartup(arguments, CurrentDisplayEnvironment());
  const bool xAnswers = !plan.PreferX11 || XServerAnswers(plan.XDisplay);
  // Without X, a Wayland display is Qt's to use.
  if (!xAnswers && Variable("WAYLAND_DISPLAY").empty()) plan.Action = TStartupAction::NoDisplay;
  switch (plan.Action) {
    case TStartupAction::PrintHelp:
      return Print(stdout, HelpText());
    case TStartupAction::PrintVersion:
      return Print(stdout, VersionText());
    case TStartupAction::NoDisplay:
      Print(stderr, std::string(NoDisplayMessage()) + '\n');
      return EXIT_FAILURE;
    case TStartupAction::Run:
      break;
  }
  if (plan.PreferX11 && xAnswers) setenv("QT_QPA_PLATFORM", "xcb", 1);
  return std::nullopt;
}
