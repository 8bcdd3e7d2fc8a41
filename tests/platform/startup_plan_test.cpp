/*
 * Checks how the command line and the display environment turn into a startup plan, and how a plan
 * or a fault turns into the line the user reads. Most tests are tables of cases that ExpectPlans
 * runs through PlanStartup, comparing the result field by field. The NoDisplayMessage test passes
 * a plan's display names on to the message, so it covers both steps. Environments are given as
 * values in each case, and the tests share no state that changes, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <sys/un.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/startup/startup_plan.h"
#include "platform/startup/startup_texts.h"

namespace {

using enum TStartupAction;

// With no display named at all, a plan that still prints help or reports a bad argument shows that
// this was settled before displays were looked at.
constexpr TDisplayEnvironment kNothing = {};
constexpr TDisplayEnvironment kX = {.Display = ":0"};
constexpr TDisplayEnvironment kWayland = {.WaylandDisplay = "wayland-0",
                                          .XdgRuntimeDir = "/run/user/1000"};
constexpr TDisplayEnvironment kXAndWayland = {
    .Display = ":0", .WaylandDisplay = "wayland-0", .XdgRuntimeDir = "/run/user/1000"};
// The runtime directory, a slash and the display name of kWayland joined: "/run/user/1000" and
// "wayland-0".
constexpr const char* kWaylandSocket = "/run/user/1000/wayland-0";
// The plan for kX where nothing chooses otherwise.
const TStartupPlan kOnX = {.PreferX11 = true, .XDisplay = ":0"};

// One row of a table. Fields left out of expected keep their defaults and are compared too, so
// {PrintHelp} also demands no fault and no preference for X11, and {} stands for a plain run. The
// arguments are views over a list that lasts as long as the ExpectPlans call, so a Case must not
// be kept beyond it.
struct Case {
  const char* what;
  std::initializer_list<std::string_view> arguments;
  TDisplayEnvironment environment;
  TStartupPlan expected;
};

void ExpectPlans(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const std::vector<std::string_view> arguments(c.arguments);
    const TStartupPlan plan = PlanStartup(arguments, c.environment);
    EXPECT_EQ(plan.Action, c.expected.Action) << c.what;
    EXPECT_EQ(plan.Fault.Kind, c.expected.Fault.Kind) << c.what;
    EXPECT_EQ(plan.Fault.Argument, c.expected.Fault.Argument) << c.what;
    EXPECT_EQ(plan.PreferX11, c.expected.PreferX11) << c.what;
    EXPECT_EQ(plan.XcbChosen, c.expected.XcbChosen) << c.what;
    EXPECT_EQ(plan.XDisplay, c.expected.XDisplay) << c.what;
    EXPECT_EQ(plan.WaylandSocket, c.expected.WaylandSocket) << c.what;
  }
}

// Options are judged in order, and the first that settles the matter wins: "--version --help"
// prints the version, and "--help --versoin" prints help without reaching the misspelling. A plain
// argument does not settle it, so "tickets.txt --version" still prints the version. The cases with
// kX expect no XDisplay in the plan, although DISPLAY names one.
TEST(PlanStartup, HelpAndVersionNeedNoDisplayAndTheFirstAsked) {
  ExpectPlans({
      {"--help alone", {"--help"}, kNothing, {PrintHelp}},
      {"-h alone", {"-h"}, kNothing, {PrintHelp}},
      {"--version alone", {"--version"}, kNothing, {PrintVersion}},
      {"--help with a display", {"--help"}, kX, {PrintHelp}},
      {"-h after Qt's options", {"-style", "fusion", "-reverse", "-h"}, kX, {PrintHelp}},
      {"--help after a platform", {"-platform", "offscreen", "--help"}, kNothing, {PrintHelp}},
      {"the first of the two", {"--version", "--help"}, kNothing, {PrintVersion}},
      {"the first of the two, other way", {"-h", "--version"}, kNothing, {PrintHelp}},
      {"options before other arguments, as getopt reads them",
       {"tickets.txt", "--version"},
       kNothing,
       {PrintVersion}},
      {"a request before a bad option", {"--help", "--versoin"}, kNothing, {PrintHelp}},
  });
}

// An option that takes a value swallows the next argument whatever it looks like, even "--" or a
// request. In "--title -h" the -h becomes the title, so no help is printed; the plan goes on to
// look for a display, finds none in kNothing and ends as NoDisplay.
TEST(PlanStartup, QtOptionValuesAreNotRequests) {
  ExpectPlans({
      {"a window title", {"-qwindowtitle", "--help"}, kX, kOnX},
      {"an xcb title", {"--title", "-h"}, kNothing, {NoDisplay}},
      {"a style", {"-style", "--version"}, kX, kOnX},
      {"a title that is \"--\"", {"-qwindowtitle", "--"}, kX, kOnX},
  });
}

// Qt's options as Qt's documentation lists them, with one dash and with two: each is known, and
// takes the next argument as its value exactly where Qt does.
TEST(PlanStartup, KnowsQtsOptionsAndWhichTakeAValue) {
  // Grouped by the part of Qt that reads them, with the flag saying whether the names in a group
  // take a value. A new option belongs in a group with the right flag, and the loops below then
  // try it in both spellings and both positions.
  const struct {
    bool takesValue;
    std::initializer_list<std::string_view> names;
  } groups[] = {
      // QGuiApplication's
      {true, {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger"}},
      {true, {"qwindowgeometry", "qwindowicon", "qwindowtitle", "session"}},
      {false, {"reverse", "testability"}},
      // QApplication's
      {true, {"style", "stylesheet"}},
      {false, {"widgetcount"}},
      // the xcb platform's and X11's
      {true, {"display", "geometry", "title", "icon", "name", "visual", "ncols"}},
      {false, {"nograb", "dograb", "sync", "cmap"}},
      // the Windows platform's
      {true, {"fontengine", "dialogs"}},
  };
  for (const std::string_view dashes : {"-", "--"}) {
    for (const auto& [takesValue, names] : groups) {
      for (const std::string_view name : names) {
        // Has to be a named string that outlives both vectors and the plan, because they hold or
        // may hold views into it.
        const std::string option = std::string(dashes) + std::string(name);
        const std::vector<std::string_view> followed = {option, "--version"};
        // What follows the option shows whether it took a value: "-style --version" uses up
        // --version as the style and runs, while "-reverse --version" leaves it to be read as a
        // request. kX supplies a display, so that a run does not end as NoDisplay. Run is written
        // in full because inside a TEST body the bare name finds testing::Test's own member
        // function Run first.
        EXPECT_EQ(PlanStartup(followed, kX).Action, takesValue ? TStartupAction::Run : PrintVersion)
            << option << " followed by --version";
        const std::vector<std::string_view> last = {option};
        const TStartupPlan plan = PlanStartup(last, kX);
        // With nothing after it, an option that needs a value is a fault that names the option as
        // typed, dashes included, while a flag simply runs.
        EXPECT_EQ(plan.Action, takesValue ? BadCommandLine : TStartupAction::Run)
            << option << " given last";
        if (takesValue) {
          EXPECT_EQ(plan.Fault.Kind, TArgumentFault::MissingValue) << option << " given last";
          EXPECT_EQ(plan.Fault.Argument, option) << option << " given last";
        }
      }
    }
  }
}

// The form with "=" is accepted for style, stylesheet and qmljsdebugger in these cases, and
// refused for platform, display and reverse. An attached value leaves the next argument alone, so
// "-style=fusion --version" prints the version. An empty one still counts as given, unlike a bare
// -style at the end. A refused argument is reported whole, with its value: "-platform=xcb", not
// "-platform".
TEST(PlanStartup, QtsAttachedValuesOnlyWhereQtReadsThem) {
  ExpectPlans({
      {"-style=", {"-style=fusion", "--version"}, kX, {PrintVersion}},
      {"--stylesheet=", {"--stylesheet=desk.qss", "-reverse"}, kX, kOnX},
      {"-qmljsdebugger=", {"-qmljsdebugger=port:1234,block"}, kX, kOnX},
      {"an empty attached value", {"-style="}, kX, kOnX},
      {"-platform= is not Qt's",
       {"-platform=xcb"},
       kX,
       {BadCommandLine, {TArgumentFault::UnknownOption, "-platform=xcb"}}},
      {"--display= is not Qt's",
       {"--display=:1"},
       kX,
       {BadCommandLine, {TArgumentFault::UnknownOption, "--display=:1"}}},
      {"a flag with a value",
       {"-reverse=yes"},
       kX,
       {BadCommandLine, {TArgumentFault::UnknownOption, "-reverse=yes"}}},
  });
}

// Option names must match exactly: another case, an abbreviation, a different number of dashes or
// a value on --help makes them unknown. An unknown option outranks a plain argument even when it
// comes later, so "tickets.txt -x" names -x; among equals the first is named, so "a b" names a.
// After "--" nothing is read as an option, and "--help" there is an unexpected argument. A bad
// command line leaves XDisplay unset, even after "-display :1".
TEST(PlanStartup, NamesTheFirstBadArgumentAndNeedsNoDisplay) {
  constexpr auto kUnknown = TArgumentFault::UnknownOption;
  constexpr auto kUnexpected = TArgumentFault::UnexpectedArgument;
  ExpectPlans({
      {"a misspelt long option",
       {"--versoin"},
       kNothing,
       {BadCommandLine, {kUnknown, "--versoin"}}},
      {"a short option", {"-x"}, kX, {BadCommandLine, {kUnknown, "-x"}}},
      {"one dash", {"-help"}, kX, {BadCommandLine, {kUnknown, "-help"}}},
      {"another case", {"--Version"}, kX, {BadCommandLine, {kUnknown, "--Version"}}},
      {"a value for --help", {"--help=all"}, kX, {BadCommandLine, {kUnknown, "--help=all"}}},
      {"an abbreviation", {"--hel"}, kX, {BadCommandLine, {kUnknown, "--hel"}}},
      {"three dashes", {"---platform", "xcb"}, kX, {BadCommandLine, {kUnknown, "---platform"}}},
      {"a bad option after Qt's",
       {"-display", ":1", "-reverse", "-x"},
       kX,
       {BadCommandLine, {kUnknown, "-x"}}},
      {"the first of two", {"-x", "--versoin"}, kX, {BadCommandLine, {kUnknown, "-x"}}},
      {"before a request", {"-x", "--help"}, kX, {BadCommandLine, {kUnknown, "-x"}}},
      {"a file", {"tickets.txt"}, kX, {BadCommandLine, {kUnexpected, "tickets.txt"}}},
      {"standard input's dash", {"-"}, kX, {BadCommandLine, {kUnexpected, "-"}}},
      {"an empty argument", {""}, kX, {BadCommandLine, {kUnexpected, ""}}},
      {"options before other arguments, as getopt reads them",
       {"tickets.txt", "-x"},
       kX,
       {BadCommandLine, {kUnknown, "-x"}}},
      {"the first of two others", {"a", "b"}, kX, {BadCommandLine, {kUnexpected, "a"}}},
      {"-- alone ends no one's options", {"--"}, kX, kOnX},
      {"after --, a request is an argument",
       {"--", "--help"},
       kX,
       {BadCommandLine, {kUnexpected, "--help"}}},
      {"after --, Qt's options too",
       {"-reverse", "--", "-platform", "xcb"},
       kX,
       {BadCommandLine, {kUnexpected, "-platform"}}},
  });
}

// An X display makes X11 preferred, but a Wayland socket stays in the plan beside it as something
// to fall back on. The option outranks the variable: with "--display :1" and DISPLAY=":0" the plan
// names ":1". An empty QT_QPA_PLATFORM counts as no choice, so the preference for X11 still
// applies.
TEST(PlanStartup, RunsOnXWheneverThereIsAnXDisplayAndNoPlatformChosen) {
  ExpectPlans({
      {"X only", {}, kX, kOnX},
      {"X and Wayland, Wayland kept should X not answer",
       {},
       kXAndWayland,
       {.PreferX11 = true, .XDisplay = ":0", .WaylandSocket = kWaylandSocket}},
      {"an empty platform is none",
       {},
       {.QtQpaPlatform = "", .Display = ":0"},
       {.PreferX11 = true, .XDisplay = ":0"}},
      {"-display names X",
       {"-display", ":1"},
       kWayland,
       {.PreferX11 = true, .XDisplay = ":1", .WaylandSocket = kWaylandSocket}},
      {"--display before DISPLAY", {"--display", ":1"}, kX, {.PreferX11 = true, .XDisplay = ":1"}},
  });
}

// The expected {} means a run with no X11 preference and no display recorded, even where DISPLAY
// is ":0", because the chosen platform decides. The command line outranks the variable, and the
// last -platform outranks earlier ones, here an empty one. A list such as "xcb;offscreen" does not
// count as xcb chosen, since Qt can go on to the next entry, and "xcbx" shows that the whole name
// is compared.
TEST(PlanStartup, LeavesAChosenPlatformAndWaylandAloneToQt) {
  ExpectPlans({
      {"Wayland only", {}, kWayland, {.WaylandSocket = kWaylandSocket}},
      {"offscreen, no display", {}, {.QtQpaPlatform = "offscreen"}, {}},
      {"vnc, no display", {}, {.QtQpaPlatform = "vnc:port=5901"}, {}},
      {"wayland chosen beside X", {}, {.QtQpaPlatform = "wayland", .Display = ":0"}, {}},
      {"-platform, no display", {"-platform", "offscreen"}, kNothing, {}},
      {"--platform beside X and Wayland", {"--platform", "wayland"}, kXAndWayland, {}},
      {"the last -platform", {"-platform", "", "-platform", "vnc"}, kNothing, {}},
      {"-platform before QT_QPA_PLATFORM",
       {"-platform", "offscreen"},
       {.QtQpaPlatform = "xcb"},
       {}},
      {"xcb first of a list, which Qt tries in turn", {}, {.QtQpaPlatform = "xcb;offscreen"}, {}},
      {"xcb last of a list", {"-platform", "wayland;xcb"}, kNothing, {}},
      {"a name that begins like xcb", {}, {.QtQpaPlatform = "xcbx"}, {}},
  });
}

// Qt aborts where xcb is chosen and its X display does not answer; it tries no other display.
TEST(PlanStartup, ChosenXcbNeedsItsXDisplay) {
  // The platform counts as xcb when it is the sole entry once empty ones are dropped, compared
  // without regard to case and up to the first colon: ";xcb;", "XCB" and "xcb:one=1:two" all
  // qualify. PreferX11 stays false, as the choice is already made. Wayland is no way out here, so
  // without an X display the plan is NoDisplay even when a Wayland display is named.
  ExpectPlans({
      {"QT_QPA_PLATFORM",
       {},
       {.QtQpaPlatform = "xcb", .Display = ":0"},
       {.XcbChosen = true, .XDisplay = ":0"}},
      {"-platform with -display",
       {"-platform", "xcb", "-display", ":399"},
       kX,
       {.XcbChosen = true, .XDisplay = ":399"}},
      {"--platform before QT_QPA_PLATFORM",
       {"--platform", "xcb"},
       {.QtQpaPlatform = "offscreen", .Display = ":0"},
       {.XcbChosen = true, .XDisplay = ":0"}},
      {"with its plugin's arguments",
       {},
       {.QtQpaPlatform = "xcb:one=1:two", .Display = ":0"},
       {.XcbChosen = true, .XDisplay = ":0"}},
      {"in capitals, as Qt reads it",
       {"-platform", "XCB"},
       kX,
       {.XcbChosen = true, .XDisplay = ":0"}},
      {"with empty list entries",
       {},
       {.QtQpaPlatform = ";xcb;", .Display = ":0"},
       {.XcbChosen = true, .XDisplay = ":0"}},
      {"the Wayland display is not tried",
       {"-platform", "xcb"},
       kXAndWayland,
       {.XcbChosen = true, .XDisplay = ":0"}},
      {"no X display named", {}, {.QtQpaPlatform = "xcb"}, {NoDisplay}},
      {"no X display named, beside Wayland", {"-platform", "xcb:a=b"}, kWayland, {NoDisplay}},
  });
}

// An empty value is the same as an unset one, in the environment and on the command line alike. A
// Wayland name without a runtime directory gives no socket path, so it cannot count as a display
// to run on.
TEST(PlanStartup, NoDisplayWhenNothingNamesOne) {
  ExpectPlans({
      {"empty environment", {}, kNothing, {NoDisplay}},
      {"empty values", {}, {.QtQpaPlatform = "", .Display = "", .WaylandDisplay = ""}, {NoDisplay}},
      {"an empty -platform", {"-platform", ""}, kNothing, {NoDisplay}},
      {"an empty -display", {"-display", ""}, kNothing, {NoDisplay}},
      {"Qt's options that name none", {"-reverse", "-style", "fusion"}, kNothing, {NoDisplay}},
      {"a Wayland display and no runtime directory",
       {},
       {.WaylandDisplay = "wayland-0"},
       {NoDisplay}},
  });
}

// A run that finds no display says which it tried, as the plan names them: the X display that
// -display or DISPLAY named, the Wayland display of WAYLAND_DISPLAY, both, or none at all.
TEST(NoDisplayMessage, NamesTheDisplaysTried) {
  // The ending shared by every expected message, so that the rows below hold just the part that
  // differs.
  constexpr std::string_view kAdvice =
      "; run it inside a desktop session, or set QT_QPA_PLATFORM, for example "
      "QT_QPA_PLATFORM=vnc to serve it over VNC";
  const struct {
    const char* what;
    std::initializer_list<std::string_view> arguments;
    TDisplayEnvironment environment;
    std::string_view start;
  } cases[] = {
      {"nothing named", {}, kNothing, "clubdesk: no display found"},
      {"empty values name nothing",
       {"-display", ""},
       {.Display = "", .WaylandDisplay = ""},
       "clubdesk: no display found"},
      {"DISPLAY", {}, {.Display = ":399"}, "clubdesk: cannot open display :399"},
      {"-display before DISPLAY",
       {"-display", "remote:10.0"},
       {.Display = ":399"},
       "clubdesk: cannot open display remote:10.0"},
      {"WAYLAND_DISPLAY as named, not its socket's path",
       {},
       kWayland,
       "clubdesk: cannot open Wayland display wayland-0"},
      {"WAYLAND_DISPLAY with no runtime directory to find it in",
       {},
       {.WaylandDisplay = "wayland-0"},
       "clubdesk: cannot open Wayland display wayland-0"},
      {"both", {}, kXAndWayland, "clubdesk: cannot open display :0 or Wayland display wayland-0"},
      {"xcb chosen: its X display alone",
       {"-platform", "xcb"},
       {.Display = ":399", .WaylandDisplay = "wayland-0", .XdgRuntimeDir = "/run/user/1000"},
       "clubdesk: cannot open display :399"},
      {"xcb chosen and no X display named",
       {},
       {.QtQpaPlatform = "xcb", .WaylandDisplay = "wayland-0", .XdgRuntimeDir = "/run/user/1000"},
       "clubdesk: no display found"},
      {"control characters kept off the line",
       {},
       {.Display = ":1\n\x1b[2J"},
       "clubdesk: cannot open display :1??[2J"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string_view> arguments(c.arguments);
    const TStartupPlan plan = PlanStartup(arguments, c.environment);
    EXPECT_EQ(NoDisplayMessage(plan.XDisplay, plan.WaylandDisplay),
              std::string(c.start) + std::string(kAdvice))
        << c.what;
  }
}

// One line, as GNU programs write it, naming the argument as it was given.
TEST(BadCommandLineMessage, NamesTheArgumentAndPointsToHelp) {
  // Each kind of fault has its own wording, and the quotes keep an empty argument visible as ''.
  // Control characters are replaced one for one here too, so an argument with a newline cannot
  // split the message into two lines.
  const struct {
    TArgumentFault fault;
    std::string_view expected;
  } cases[] = {
      {{TArgumentFault::UnknownOption, "--versoin"},
       "clubdesk: unrecognized option '--versoin'; try 'clubdesk --help'"},
      {{TArgumentFault::MissingValue, "-platform"},
       "clubdesk: option '-platform' requires an argument; try 'clubdesk --help'"},
      {{TArgumentFault::UnexpectedArgument, "tickets.txt"},
       "clubdesk: unexpected argument 'tickets.txt'; try 'clubdesk --help'"},
      {{TArgumentFault::UnexpectedArgument, ""},
       "clubdesk: unexpected argument ''; try 'clubdesk --help'"},
      {{TArgumentFault::UnknownOption, "-x\n\x1b[2J"},
       "clubdesk: unrecognized option '-x??[2J'; try 'clubdesk --help'"},
  };
  for (const auto& c : cases) EXPECT_EQ(BadCommandLineMessage(c.fault), c.expected);
}

// Where libwayland looks for the compositor, so that a display whose socket is gone or deaf is
// told apart before Qt aborts on it.
TEST(WaylandSocketPath, FollowsLibwaylandsRules) {
  // The address keeps a byte for the terminating zero.
  const std::string longest = "/" + std::string(sizeof(sockaddr_un::sun_path) - 2, 'w');
  // An empty expected path means there is no socket to look for. That covers a missing name, and a
  // plain name whose runtime directory is missing or relative; an absolute WAYLAND_DISPLAY is used
  // as it stands. The row for the longest path holds a view of the string above, which therefore
  // has to be declared before the table.
  const struct {
    const char* what;
    TDisplayEnvironment environment;
    std::string expected;
  } cases[] = {
      {"a name in the runtime directory", kWayland, kWaylandSocket},
      {"an absolute path, the runtime directory aside",
       {.WaylandDisplay = "/tmp/kiosk/wayland-1", .XdgRuntimeDir = "/run/user/1000"},
       "/tmp/kiosk/wayland-1"},
      {"an absolute path needs no runtime directory",
       {.WaylandDisplay = "/tmp/wayland-1"},
       "/tmp/wayland-1"},
      {"no display named", {.XdgRuntimeDir = "/run/user/1000"}, ""},
      {"a name without a runtime directory", {.WaylandDisplay = "wayland-0"}, ""},
      {"a relative runtime directory",
       {.WaylandDisplay = "wayland-0", .XdgRuntimeDir = "run/user/1000"},
       ""},
      {"the longest path a socket address holds",
       {.WaylandDisplay = std::string_view(longest)},
       longest},
  };
  for (const auto& c : cases) EXPECT_EQ(WaylandSocketPath(c.environment), c.expected) << c.what;
  // On Linux, where sun_path has 108 bytes, longest is 1 + 106 = 107 characters and fits with its
  // terminating zero. This one has 108, which leaves no room for the zero, so the answer is an
  // empty path and not a shortened one.
  const std::string tooLong = longest + "w";
  EXPECT_EQ(WaylandSocketPath({.WaylandDisplay = tooLong}), "") << "one byte more";
}

}  // namespace
