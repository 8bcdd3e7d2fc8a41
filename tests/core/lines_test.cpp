/*
 * Checks how TLines turns text into lines and back, and when a summary counts as empty. A line
 * break ends a line rather than separating two, so "a" and "a\n" hold the same single line.
 */
#include <gtest/gtest.h>

#include "core/app_state.h"
#include "core/lines.h"

namespace {

using Lines = std::vector<std::string>;

TEST(TLines, SplitsAsAViewHoldsLines) {
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {" ", {" "}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\n\n", {"a", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TLines(c.text).Lines(), c.lines) << '"' << c.text << '"';
  }
}

TEST(TLines, LinesPutInComeBackUnchanged) {
  const Lines lines = {"Данни", "", " x ", ""};
  const auto held = TLines::FromLines(lines);
  // The last line gets its break too, so a closing empty line survives the way back.
  EXPECT_EQ(held.Text(), "Данни\n\n x \n\n");
  EXPECT_EQ(held.Lines(), lines);
}

TEST(SummaryText, IsEmptyOnlyWithoutAnyCharacter) {
  TAppState state;
  EXPECT_TRUE(state.SummaryText().empty());
  for (const char* text : {" ", "\n"}) {
    state.SummaryLines = TLines(text);
    EXPECT_FALSE(state.SummaryText().empty()) << '"' << text << '"';
  }
}

}  // namespace
