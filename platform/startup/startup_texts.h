// What the program says before Qt starts.
#pragma once

#include <string>
#include <string_view>

// The project's version, as the package and the manual page carry it.
std::string_view ProgramVersion();

// For standard output: --help's summary, and --version's text, whose first line is
// "clubdesk VERSION".
std::string_view HelpText();
std::string VersionText();

// The one line, without its end, for standard error when there is no display to open.
std::string_view NoDisplayMessage();
