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

constexpr TDisplayEnvironment kNothing = {};
constexpr TDisplayEnvironment kX = {.Display = ":0"};
constexpr TDisplayEnvironment kWayland = {.WaylandDisplay = "wayland-0",
                                          .XdgRuntimeDir = "/run/user/1000"};
constexpr TDisplayEnvironment kXAndWayland = {
    .Display = ":0", .WaylandDisplay = "wayland-0", .XdgRuntimeDir = "/run/user/1000"};
constexpr const char* kWaylandSocket = "/run/user/1000/wayland-0";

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
    EXPECT_EQ(plan.PreferX11, c.expected.PreferX11) << c.what;
    EXPECT_EQ(plan.WaylandSocket, c.expected.WaylandSocket) << c.what;
  }
}

TEST(PlanStartup, HelpAndVersionNeedNoDisplayAndTheFirstAsked) {
  ExpectPlans({
      {"--help alone", {"--help"}, kNothing, {PrintHelp}},
      {"--version alone", {"--version"}, kNothing, {PrintVersion}},
      {"--help with a display", {"--help"}, kX, {PrintHelp}},
      {"--help after Qt's options", {"-style", "fusion", "--help"}, kX, {PrintHelp}},
      {"--help after a platform", {"-platform", "offscreen", "--help"}, kNothing, {PrintHelp}},
      {"the first of the two", {"--version", "--help"}, kNothing, {PrintVersion}},
      {"the first of the two, other way", {"--help", "--version"}, kNothing, {PrintHelp}},
  });
}

TEST(PlanStartup, LookalikesAndQtOptionValuesAreNotRequests) {
  ExpectPlans({
      {"one dash", {"-help"}, kX, {.PreferX11 = true}},
      {"with a value", {"--help=all"}, kX, {.PreferX11 = true}},
      {"another case", {"--Version"}, kX, {.PreferX11 = true}},
      {"a window title", {"-qwindowtitle", "--help"}, kX, {.PreferX11 = true}},
      {"an xcb title", {"--title", "--version"}, kNothing, {NoDisplay}},
      {"a style", {"-style", "--version"}, kX, {.PreferX11 = true}},
  });
}

TEST(PlanStartup, RunsOnXWheneverThereIsAnXDisplayAndNoPlatformChosen) {
  ExpectPlans({
      {"X only", {}, kX, {.PreferX11 = true}},
      {"X and Wayland, Wayland kept should X not answer",
       {},
       kXAndWayland,
       {.PreferX11 = true, .WaylandSocket = kWaylandSocket}},
      {"an empty platform is none",
       {},
       {.QtQpaPlatform = "", .Display = ":0"},
       {.PreferX11 = true}},
      {"-display names X",
       {"-display", ":1"},
       kWayland,
       {.PreferX11 = true, .WaylandSocket = kWaylandSocket}},
      {"--display names X", {"--display", ":1"}, kNothing, {.PreferX11 = true}},
      {"arguments of no one's", {"tickets.txt", "-x"}, kX, {.PreferX11 = true}},
  });
}

TEST(PlanStartup, LeavesAChosenPlatformAndWaylandAloneToQt) {
  ExpectPlans({
      {"Wayland only", {}, kWayland, {.WaylandSocket = kWaylandSocket}},
      {"offscreen, no display", {}, {.QtQpaPlatform = "offscreen"}, {}},
      {"vnc, no display", {}, {.QtQpaPlatform = "vnc:port=5901"}, {}},
      {"wayland chosen beside X", {}, {.QtQpaPlatform = "wayland", .Display = ":0"}, {}},
      {"xcb chosen, no display", {}, {.QtQpaPlatform = "xcb"}, {}},
      {"-platform, no display", {"-platform", "offscreen"}, kNothing, {}},
      {"--platform beside X and Wayland", {"--platform", "wayland"}, kXAndWayland, {}},
      {"the last -platform", {"-platform", "", "-platform", "vnc"}, kNothing, {}},
  });
}

TEST(PlanStartup, NoDisplayWhenNothingNamesOne) {
  ExpectPlans({
      {"empty environment", {}, kNothing, {NoDisplay}},
      {"empty values", {}, {.QtQpaPlatform = "", .Display = "", .WaylandDisplay = ""}, {NoDisplay}},
      {"-platform without its value", {"-platform"}, kNothing, {NoDisplay}},
      {"-display without its value", {"-display"}, kNothing, {NoDisplay}},
      {"an empty -platform", {"-platform", ""}, kNothing, {NoDisplay}},
      {"an empty -display", {"-display", ""}, kNothing, {NoDisplay}},
      {"other arguments", {"-reverse", "tickets.txt"}, kNothing, {NoDisplay}},
      {"a Wayland display and no runtime directory",
       {},
       {.WaylandDisplay = "wayland-0"},
       {NoDisplay}},
  });
}

// A run that finds no display says which it tried, as the plan names them: the X display that
// -display or DISPLAY named, the Wayland display of WAYLAND_DISPLAY, both, or none at all.
TEST(NoDisplayMessage, NamesTheDisplaysTried) {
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

// Where libwayland looks for the compositor, so that a display whose socket is gone or deaf is
// told apart before Qt aborts on it.
TEST(WaylandSocketPath, FollowsLibwaylandsRules) {
  // The address keeps a byte for the terminating zero.
  const std::string longest = "/" + std::string(sizeof(sockaddr_un::sun_path) - 2, 'w');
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
  const std::string tooLong = longest + "w";
  EXPECT_EQ(WaylandSocketPath({.WaylandDisplay = tooLong}), "") << "one byte more";
}

}  // namespace
