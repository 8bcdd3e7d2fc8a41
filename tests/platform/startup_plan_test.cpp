#include <gtest/gtest.h>

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/startup/startup_plan.h"

namespace {

using enum StartupAction;

constexpr DisplayEnvironment kNothing = {};
constexpr DisplayEnvironment kX = {.display = ":0"};
constexpr DisplayEnvironment kWayland = {.wayland_display = "wayland-0"};
constexpr DisplayEnvironment kXAndWayland = {.display = ":0", .wayland_display = "wayland-0"};

struct Case {
  const char* what;
  std::initializer_list<std::string_view> arguments;
  DisplayEnvironment environment;
  StartupPlan expected;
};

void ExpectPlans(std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const std::vector<std::string_view> arguments(c.arguments);
    const StartupPlan plan = PlanStartup(arguments, c.environment);
    EXPECT_EQ(plan.action, c.expected.action) << c.what;
    EXPECT_EQ(plan.prefer_x11, c.expected.prefer_x11) << c.what;
  }
}

TEST(PlanStartup, HelpAndVersionNeedNoDisplayAndTheFirstAsked) {
  ExpectPlans({
      {"--help alone", {"--help"}, kNothing, {kPrintHelp}},
      {"--version alone", {"--version"}, kNothing, {kPrintVersion}},
      {"--help with a display", {"--help"}, kX, {kPrintHelp}},
      {"--help after Qt's options", {"-style", "fusion", "--help"}, kX, {kPrintHelp}},
      {"--help after a platform", {"-platform", "offscreen", "--help"}, kNothing, {kPrintHelp}},
      {"the first of the two", {"--version", "--help"}, kNothing, {kPrintVersion}},
      {"the first of the two, other way", {"--help", "--version"}, kNothing, {kPrintHelp}},
  });
}

TEST(PlanStartup, LookalikesAndQtOptionValuesAreNotRequests) {
  ExpectPlans({
      {"one dash", {"-help"}, kX, {.prefer_x11 = true}},
      {"with a value", {"--help=all"}, kX, {.prefer_x11 = true}},
      {"another case", {"--Version"}, kX, {.prefer_x11 = true}},
      {"a window title", {"-qwindowtitle", "--help"}, kX, {.prefer_x11 = true}},
      {"an xcb title", {"--title", "--version"}, kNothing, {kNoDisplay}},
      {"a style", {"-style", "--version"}, kX, {.prefer_x11 = true}},
  });
}

TEST(PlanStartup, RunsOnXWheneverThereIsAnXDisplayAndNoPlatformChosen) {
  ExpectPlans({
      {"X only", {}, kX, {.prefer_x11 = true}},
      {"X and Wayland", {}, kXAndWayland, {.prefer_x11 = true}},
      {"an empty platform is none",
       {},
       {.qt_qpa_platform = "", .display = ":0"},
       {.prefer_x11 = true}},
      {"-display names X", {"-display", ":1"}, kWayland, {.prefer_x11 = true}},
      {"--display names X", {"--display", ":1"}, kNothing, {.prefer_x11 = true}},
      {"arguments of no one's", {"tickets.txt", "-x"}, kX, {.prefer_x11 = true}},
  });
}

TEST(PlanStartup, LeavesAChosenPlatformAndWaylandAloneToQt) {
  ExpectPlans({
      {"Wayland only", {}, kWayland, {}},
      {"offscreen, no display", {}, {.qt_qpa_platform = "offscreen"}, {}},
      {"vnc, no display", {}, {.qt_qpa_platform = "vnc:port=5901"}, {}},
      {"wayland chosen beside X", {}, {.qt_qpa_platform = "wayland", .display = ":0"}, {}},
      {"xcb chosen, no display", {}, {.qt_qpa_platform = "xcb"}, {}},
      {"-platform, no display", {"-platform", "offscreen"}, kNothing, {}},
      {"--platform beside X", {"--platform", "wayland"}, kXAndWayland, {}},
      {"the last -platform", {"-platform", "", "-platform", "vnc"}, kNothing, {}},
  });
}

TEST(PlanStartup, NoDisplayWhenNothingNamesOne) {
  ExpectPlans({
      {"empty environment", {}, kNothing, {kNoDisplay}},
      {"empty values",
       {},
       {.qt_qpa_platform = "", .display = "", .wayland_display = ""},
       {kNoDisplay}},
      {"-platform without its value", {"-platform"}, kNothing, {kNoDisplay}},
      {"-display without its value", {"-display"}, kNothing, {kNoDisplay}},
      {"an empty -platform", {"-platform", ""}, kNothing, {kNoDisplay}},
      {"an empty -display", {"-display", ""}, kNothing, {kNoDisplay}},
      {"other arguments", {"-reverse", "tickets.txt"}, kNothing, {kNoDisplay}},
  });
}

}  // namespace
