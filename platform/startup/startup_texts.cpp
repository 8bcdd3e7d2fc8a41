/*
 * Holds the fixed wording for runs that end before Qt starts; each function only returns text, so
 * printing it, and choosing the stream and exit status, is left to the caller.
 */
#include "platform/startup/startup_texts.h"

namespace {

// The raw string is printed exactly as typed, so indenting it with the code would shift the
// output. It opens right after the parenthesis to avoid a blank first line, and already ends in a
// newline.
constexpr std::string_view kHelp = R"(Usage: clubdesk [Qt options]
       clubdesk --help | --version

The ticket office and fan-information desk of seven sports clubs, a Qt 6
desktop program. Everything lives in memory for one run; nothing is stored.

  --help       print this help and exit
  --version    print the version and exit

Every other argument is Qt's, for example -platform NAME, -display DISPLAY,
-style STYLE or -reverse.

Environment:
  QT_QPA_PLATFORM   the Qt platform: xcb, wayland, offscreen, vnc (a VNC
                    server on port 5900) and others
  DISPLAY           the X display; while it is set and no platform is chosen,
                    Clubdesk runs on X (through XWayland in a Wayland
                    session), where its windows keep their places
  WAYLAND_DISPLAY   the Wayland display, left to Qt when no X one answers
  QT_SCALE_FACTOR   scales windows and fonts together, 2 for dense screens

With no display that answers and no platform chosen, Clubdesk says so and
exits with status 1. See clubdesk(1).
)";

}  // namespace

std::string_view ProgramVersion() {
  // The macro must expand to a string literal: the view returned keeps no copy of the characters.
  return CLUBDESK_VERSION;
}

std::string_view HelpText() {
  return kHelp;
}

std::string VersionText() {
  return "clubdesk " + std::string(ProgramVersion()) +
         "\nThe Clubdesk developers; free software under the MIT licence.\n";
}

std::string_view NoDisplayMessage() {
  return "clubdesk: no display found; run it inside a desktop session, or set QT_QPA_PLATFORM, "
         "for example QT_QPA_PLATFORM=vnc to serve it over VNC";
}
