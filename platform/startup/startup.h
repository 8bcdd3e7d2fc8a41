// What a run does before Qt is started.
#pragma once

#include <optional>

// Answers -h, --help and --version, and ends a run on a command line that cannot be run or with
// no display to open, all without Qt; returns the exit status then. Otherwise returns nothing,
// having chosen X for Qt where the windows should go there, and the run goes on with argc and argv
// as they came.
std::optional<int> StartBeforeQt(int argc, char** argv);
