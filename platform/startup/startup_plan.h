// How a run begins, decided from the command line and the environment before Qt is started:
// Qt ends a run it cannot give a display with an abort and a core dump, and it would start the
// windows on --help.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/startup/command_line.h"

enum class TStartupAction {
  Run,             // start Qt and show the main window
  PrintHelp,       // -h, --help
  PrintVersion,    // --version
  NoDisplay,       // there is nowhere to show a window
  BadCommandLine,  // an argument that neither Clubdesk nor Qt takes
};

// The variables that decide where the windows go. An empty value counts as unset, as Qt counts
// it.
struct TDisplayEnvironment {
  std::string_view QtQpaPlatform = {};
  std::string_view Display = {};
  std::string_view WaylandDisplay = {};
  std::string_view XdgRuntimeDir = {};
};

struct TStartupPlan {
  TStartupAction Action = TStartupAction::Run;
  TArgumentFault Fault = {};  // where the command line is bad
  // Run on X through Qt's xcb platform even where Qt would pick Wayland: Wayland gives a program
  // no say over where its windows go, and the pages and the club selector keep fixed places.
  bool PreferX11 = false;
  // The user chose Qt's xcb platform and no other to fall back on: its X display must answer,
  // or Qt aborts.
  bool XcbChosen = false;
  // The X display to run on where X is preferred or chosen: -display's, else DISPLAY's.
  std::string_view XDisplay = {};
  // Where no platform is chosen, the Wayland display as WAYLAND_DISPLAY names it, whether or
  // not a connection could be made to it: a run that finds no display names what it tried.
  std::string_view WaylandDisplay = {};
  // Where no platform is chosen: the socket of the Wayland display that the run is left to Qt
  // on should X not be preferred or not answer; empty where there is none to connect to. With
  // neither an X display that answers nor a compositor listening here, there is no display.
  std::string WaylandSocket = {};
};

// arguments: the command line without the program's name, read as ReadCommandLine reads it. A
// platform or an X display named there counts as chosen.
TStartupPlan PlanStartup(std::span<const std::string_view> arguments,
                         const TDisplayEnvironment& environment);

// Where a Wayland client looks for the compositor of WAYLAND_DISPLAY, as libwayland does: the
// name itself where it is an absolute path, else the name inside XDG_RUNTIME_DIR. Empty where no
// connection could be made: no display named, no absolute runtime directory for a plain name,
// or a path longer than a Unix socket address holds.
std::string WaylandSocketPath(const TDisplayEnvironment& environment);
