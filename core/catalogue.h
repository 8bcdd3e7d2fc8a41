// The fixed catalogue: clubs, their match pages with captions and prices, and the info texts.
// Nothing here changes during a run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The six match pages, named by their windows.
enum class TMatchPage : std::uint8_t { Form2, Form3, Form4, Form5, Form7, Form8 };
inline constexpr int kMatchPageCount = 6;

constexpr int IndexOf(TMatchPage page) {
  return static_cast<int>(page);
}

struct TMatchPageInfo {
  std::string_view WindowCaption;
  std::string_view MatchCaption;
  std::string_view PriceCaption;
  std::int32_t Price;
};

inline constexpr std::array<TMatchPageInfo, kMatchPageCount> MatchPages = {{
    {"Form2", "Дунав (Русе)-Вихър (горубляне)", "5 лв билета", 5},
    {"Form3", "ЦСЛА - Локо СФ", "10 лв билета", 10},
    {"Form4", "Левски  -  Локо ПД", "10 лв билета", 10},
    {"Form5", "Liverpool - Arsenal", "25 лв билета", 25},
    {"Form7", "Manchester utd - Marek", "25 лв билета", 25},
    {"Form8", "Бенковски (Бяла) - Пирин (1989)", "50 лв билета", 50},
}};

constexpr const TMatchPageInfo& MatchPageInfo(TMatchPage page) {
  return MatchPages[IndexOf(page)];
}

// A club is named by its row, 1 to 7, in the main window's club list.
inline constexpr int kClubCount = 7;

struct TClubRow {
  std::string_view Name;
  int InfoText;  // 1 to 7
  TMatchPage MatchPage;
};

// Arsenal and Liverpool share the page of their match, and their info texts are crossed over.
inline constexpr std::array<TClubRow, kClubCount> ClubRows = {{
    {"Дунав (Русе)", 1, TMatchPage::Form2},
    {"ЦСКА", 2, TMatchPage::Form3},
    {"Левски", 3, TMatchPage::Form4},
    {"Arsenal", 5, TMatchPage::Form5},
    {"Liverpool", 4, TMatchPage::Form5},
    {"Manchester United", 6, TMatchPage::Form7},
    {"Бенковски (Бяла)", 7, TMatchPage::Form8},
}};

// row is 1 to 7.
constexpr const TClubRow& ClubRow(int row) {
  return ClubRows.at(row - 1);
}

// The lines of info text 1 to 7, as its view first holds them.
const std::vector<std::string>& InfoTextLines(int text);
inline constexpr int kInfoTextCount = 7;
