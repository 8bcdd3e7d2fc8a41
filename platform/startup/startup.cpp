#include "platform/startup/startup.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/startup/startup_plan.h"
#include "platform/startup/startup_texts.h"

namespace {

// As GNU programs end on a command line they cannot read.
constexpr int kBadCommandLineStatus = 2;

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

TDisplayEnvironment CurrentDisplayEnvironment() {
  return {.QtQpaPlatform = Variable("QT_QPA_PLATFORM"),
          .Display = Variable("DISPLAY"),
          .WaylandDisplay = Variable("WAYLAND_DISPLAY"),
          .XdgRuntimeDir = Variable("XDG_RUNTIME_DIR")};
}

// An X display that is named but does not answer (a session's leftover DISPLAY) is no display:
// Qt would abort on it. The connection that tells is held while the program runs: an X server
// started on demand (the XWayland of a Wayland session, which weston starts with -terminate)
// ends when its last client leaves, and Qt's own connection, made a moment later, would find it
// ending and abort.
bool XServerAnswers(std::string_view display) {
  using TConnection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
  TConnection connection(xcb_connect(std::string(display).c_str(), nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(connection.get()) != 0) return false;
  static TConnection held(nullptr, &xcb_disconnect);
  held = std::move(connection);
  return true;
}

// Likewise a Wayland display whose compositor has gone: its socket is missing, or left behind
// with no one listening, and Qt would abort on it too. A plain connect() tells, with no Wayland
// library: the compositor sees a client come and go.
bool CompositorListens(const std::string& socketPath) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  const bool listens =
      connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket);
  return listens;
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
  const bool wantsX = plan.PreferX11 || plan.XcbChosen;
  const bool onX = wantsX && XServerAnswers(plan.XDisplay);
  // Without X, a Wayland display is Qt's to use, where a compositor listens on it. A plan that
  // names neither display has a platform chosen, which is obeyed as it is.
  const bool needsDisplay = wantsX || !plan.WaylandSocket.empty();
  const bool onWayland =
      !onX && !plan.WaylandSocket.empty() && CompositorListens(plan.WaylandSocket);
  if (plan.Action == TStartupAction::Run && needsDisplay && !onX && !onWayland)
    plan.Action = TStartupAction::NoDisplay;
  switch (plan.Action) {
    case TStartupAction::PrintHelp:
      return Print(stdout, HelpText());
    case TStartupAction::PrintVersion:
      return Print(stdout, VersionText());
    case TStartupAction::NoDisplay:
      Print(stderr, NoDisplayMessage(plan.XDisplay, plan.WaylandDisplay) + '\n');
      return EXIT_FAILURE;
    case TStartupAction::BadCommandLine:
      Print(stderr, BadCommandLineMessage(plan.Fault) + '\n');
      return kBadCommandLineStatus;
    case TStartupAction::Run:
      break;
  }
  // A platform the user chose stays as it was given, with its plugin's arguments.
  if (onX && plan.PreferX11) setenv("QT_QPA_PLATFORM", "xcb", 1);
  return std::nullopt;
}
