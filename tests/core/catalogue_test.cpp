/*
 * Pins down the fixed data of the catalogue, which is club rows, match pages and information
 * texts, and the state the program starts with. The data checks read the catalogue directly and
 * need no state or platform. The information texts are checked by shape rather than word for word:
 * number of lines, empty lines, first line, line length and repeats. A text that gains or loses a
 * line therefore fails until its entry in the table of shapes is changed too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/app_state.h"
#include "core/catalogue.h"

namespace {

// Characters, not bytes: every byte but a UTF-8 continuation byte starts one.
std::size_t CharCount(const std::string& text) {
  std::size_t count = 0;
  // A continuation byte has 10 as its top two bits, which the mask 0xC0 singles out. "лв" is four
  // bytes, two of them continuation bytes, so it counts as 2.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(Catalogue, ClubRowsLeadToTheirPagesAndInfoTexts) {
  EXPECT_EQ(ClubRow(1).MatchPage, TMatchPage::Form2);
  EXPECT_EQ(ClubRow(2).MatchPage, TMatchPage::Form3);
  EXPECT_EQ(ClubRow(3).MatchPage, TMatchPage::Form4);
  // Arsenal and Liverpool share their match's page and swap info texts.
  EXPECT_EQ(ClubRow(4).MatchPage, TMatchPage::Form5);
  EXPECT_EQ(ClubRow(5).MatchPage, TMatchPage::Form5);
  EXPECT_EQ(ClubRow(4).InfoText, 5);
  EXPECT_EQ(ClubRow(5).InfoText, 4);
  EXPECT_EQ(ClubRow(6).MatchPage, TMatchPage::Form7);
  EXPECT_EQ(ClubRow(7).MatchPage, TMatchPage::Form8);
  for (int row : {1, 2, 3, 6, 7}) EXPECT_EQ(ClubRow(row).InfoText, row);
  // Rows count from 1, so 0 is as much out of range as 8, one past the last club.
  EXPECT_THROW(ClubRow(0), std::out_of_range);
  EXPECT_THROW(ClubRow(8), std::out_of_range);
}

TEST(Catalogue, PriceCaptionStartsWithThePrice) {
  // The price is held twice, as a number and as text in the caption; a change to only one of them
  // fails here.
  for (const auto& page : MatchPages) {
    EXPECT_EQ(std::string(page.PriceCaption), std::to_string(page.Price) + " лв билета");
  }
  EXPECT_EQ(MatchPageInfo(TMatchPage::Form4).MatchCaption, "Левски  -  Локо ПД");
}

struct InfoTextShape {
  int text;
  std::size_t lines;
  std::size_t emptyLines;
  std::string firstLine;  // or its start, when prefixOnly
  bool prefixOnly = false;
};

TEST(InfoTexts, HaveTheirSizesAndFirstLines) {
  const InfoTextShape shapes[] = {
      {1, 52, 5, "ФК ДУНАВ е създаден на 16 февруари 1949 година. Почти веднага "},
      {2, 12, 1, " ЦСКА е най-успешния български отбор в европейските клубни "},
      {3, 16, 0, "Спортен клуб", true},
      {4, 13, 1, "„Мадара“ започва съществуването си, когато група работници от"},
      {5, 22, 0, "Български волейболен клуб, един от най-известните и"},
      {6, 21, 0, "Националност: България"},
      {7, 21, 0, "ФК Бенковски е български волейболен отбор от град Бяла, "},
  };
  for (const auto& shape : shapes) {
    SCOPED_TRACE("info text " + std::to_string(shape.text));
    const auto& lines = InfoTextLines(shape.text);
    // An assertion that ends the test, because front() below must not be called on an empty list.
    ASSERT_EQ(lines.size(), shape.lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), ""), static_cast<long>(shape.emptyLines));
    if (shape.prefixOnly) {
      EXPECT_TRUE(lines.front().starts_with(shape.firstLine));
    } else {
      EXPECT_EQ(lines.front(), shape.firstLine);
    }
    std::set<std::string> seen;
    for (const auto& line : lines) {
      // Counted in characters because a Cyrillic letter takes two bytes: a line well within 69
      // characters can exceed 69 bytes.
      EXPECT_LE(CharCount(line), 69u) << line;
      if (!line.empty()) {
        // insert reports false for a line already seen. Empty lines are left out, since text 1
        // alone has five.
        EXPECT_TRUE(seen.insert(line).second) << "repeated: " << line;
      }
    }
  }
}

TEST(InfoTexts, TheDataSheetHasSixteenEntriesAndFiveCarriedOnValues) {
  const auto& lines = InfoTextLines(6);
  const std::set<std::size_t> carriedOn = {8, 11, 13, 15, 17};
  int entries = 0;
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    const auto& line = lines[number - 1];
    const auto colon = line.find(": ");
    // An entry has a label before its first colon, and a blank right after that colon. "a: b" is
    // one; "a:b: c" is not, as its first colon comes before the ": ".
    const bool isEntry = colon != std::string::npos && colon > 0 && line.find(':') == colon;
    EXPECT_EQ(isEntry, !carriedOn.contains(number)) << "line " << number << ": " << line;
    entries += isEntry;
  }
  EXPECT_EQ(entries, 16);
}

TEST(AppState, StartsEmpty) {
  const TAppState state;
  EXPECT_EQ(state.ActivePage, TPage::Home);
  EXPECT_FALSE(state.SelectorShown);
  EXPECT_EQ(state.SelectorIndex, -1);
  EXPECT_EQ(state.InfoShown, 0);
  // The total starts as "0" and not as empty text, because BuyTicket refuses an empty total as no
  // valid integer.
  EXPECT_EQ(state.TotalText, "0");
  EXPECT_FALSE(state.TotalShown);
  EXPECT_TRUE(state.BasketLines.Empty());
  for (int i = 0; i < kMatchPageCount; ++i) {
    EXPECT_EQ(state.TicketCount[i], 0);
    EXPECT_EQ(state.CountText[i], "");
  }
  for (const auto& field : state.RegFields) EXPECT_EQ(field, "");
  EXPECT_TRUE(state.SummaryLines.Empty());
  EXPECT_TRUE(state.BillRegLines.Empty());
}

TEST(AppState, PagesOfMatchPages) {
  EXPECT_EQ(PageOf(TMatchPage::Form2), TPage::Form2);
  EXPECT_EQ(PageOf(TMatchPage::Form8), TPage::Form8);
}

}  // namespace
