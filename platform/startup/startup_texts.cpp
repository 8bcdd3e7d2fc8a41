/*
 * Builds the strings a run prints when it ends without opening a window, and leaves the printing
 * and the exit status to the caller. The help and version texts are fixed at build time, while the
 * two error messages are put together from what the user typed or set. Such user text goes through
 * OnOneLine first. The functions share no mutable state, so they can be called in any order.
 */
#include "platform/startup/startup_texts.h"

namespace {

constexpr std::string_view kHelp = R"(Usage: clubdesk [Qt options]
       clubdesk -h | --help | --version

The ticket office and fan-information desk of seven sports clubs, a Qt 6
desktop program. Everything lives in memory for one run; nothing is stored.

  -h, --help   print this help and exit
  --version    print the version and exit

Every other option is Qt's, for example -platform NAME, -display DISPLAY,
-style STYLE or -reverse. Clubdesk takes no file or other argument: on one,
or on an option that neither it nor Qt knows, it says so and exits with
status 2.

Environment:
  QT_QPA_PLATFORM   the Qt platform: xcb, wayland, offscreen, vnc (a VNC
                    server on port 5900) and others
  DISPLAY           the X display; while it is set and no platform is chosen,
                    Clubdesk runs on X (through XWayland in a Wayland
                    session), where its windows keep their places
  WAYLAND_DISPLAY   the Wayland display, left to Qt when no X one answers
  QT_SCALE_FACTOR   scales windows and fonts together, on top of the desktop's
                    own scale, which Clubdesk follows by itself (Qt reads
                    Xft.dpi, which GNOME and KDE Plasma set: 192 is 2x); use
                    it, 2 for dense screens, only where the desktop sets none

With no display that answers and no platform chosen, or with xcb chosen
and no X display that answers, Clubdesk says so and exits with status 1.
See clubdesk(1).
)";

// A display's name or an argument as the user gave it, but for control characters: the message
// stays one line that a terminal shows as it is.
std::string OnOneLine(std::string_view name) {
  std::string shown(name);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
}

}  // namespace

std::string_view ProgramVersion() {
  // Returned as a view without a copy, so the macro must expand to text that outlives the call, as
  // a string literal does.
  return CLUBDESK_VERSION;
}

std::string_view HelpText() {
  return kHelp;
}

std::string VersionText() {
  return "clubdesk " + std::string(ProgramVersion()) +
         "\nThe Clubdesk developers; free software under the MIT licence.\n";
}

std::string NoDisplayMessage(std::string_view xDisplay, std::string_view waylandDisplay) {
  std::string tried;
  if (!xDisplay.empty()) tried = "display " + OnOneLine(xDisplay);
  if (!waylandDisplay.empty()) {
    // With ":0" and "wayland-0", tried becomes "display :0 or Wayland display wayland-0"; with
    // both names empty it stays empty, which selects "no display found" below.
    tried += (tried.empty() ? "" : " or ") + ("Wayland display " + OnOneLine(waylandDisplay));
  }
  const std::string what = tried.empty() ? "no display found" : "cannot open " + tried;
  return "clubdesk: " + what +
         "; run it inside a desktop session, or set QT_QPA_PLATFORM, for example "
         "QT_QPA_PLATFORM=vnc to serve it over VNC";
}

std::string BadCommandLineMessage(const TArgumentFault& fault) {
  // The quotes keep an empty argument visible, as ''.
  const std::string argument = "'" + OnOneLine(fault.Argument) + "'";
  std::string what;
  // A new fault kind needs its own case here, or what stays empty and the message gives no reason.
  switch (fault.Kind) {
    case TArgumentFault::UnknownOption:
      what = "unrecognized option " + argument;
      break;
    case TArgumentFault::MissingValue:
      what = "option " + argument + " requires an argument";
      break;
    case TArgumentFault::UnexpectedArgument:
      what = "unexpected argument " + argument;
      break;
  }
  return "clubdesk: " + what + "; try 'clubdesk --help'";
}
