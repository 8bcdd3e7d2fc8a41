// What the program says before Qt starts.
#pragma once

#include <string>
#include <string_view>

#include "platform/startup/startup_plan.h"

// The project's version, as the package and the manual page carry it.
std::string_view ProgramVersion();

// For standard output: -h's and --help's summary, and --version's text, whose first line is
// "clubdesk VERSION".
std::string_view HelpText();
std::string VersionText();

// The one line, without its end, for standard error when there is no display to open: it names
// the X display and the Wayland display that were tried, where any was named (empty: none).
std::string NoDisplayMessage(std::string_view xDisplay, std::string_view waylandDisplay);

// The one line, without its end, for standard error on a command line that cannot be run: it
// names the argument at fault and points to --help, as GNU programs do.
std::string BadCommandLineMessage(const TArgumentFault& fault);
