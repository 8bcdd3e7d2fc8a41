#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/basket.h"
#include "core/catalogue.h"
#include "core/lines.h"

// Which page is shown over the main window; Home when none is.
enum class TPage { Home, Form2, Form3, Form4, Form5, Form7, Form8, Form10, Form11 };

constexpr TPage PageOf(TMatchPage page) {
  return static_cast<TPage>(IndexOf(page) + 1);
}

inline constexpr int kRegFieldCount = 8;

// Everything that changes during a run. The windows show these values, and the fields the user
// can type into hold them: an edit there is a change here.
struct TAppState {
  TPage ActivePage = TPage::Home;
  bool SelectorShown = false;
  int SelectorIndex = -1;  // -1: no club picked; else the club row minus one
  int InfoShown = 0;       // 0: none; else the info text shown

  std::string TotalText = "0";
  bool TotalShown = false;
  TBasket BasketLines;
  std::array<std::int32_t, kMatchPageCount> TicketCount{};
  std::array<std::string, kMatchPageCount> CountText;

  std::array<std::string, kRegFieldCount> RegFields;
  TLines SummaryLines;
  TLines BillRegLines;

  // The summary view's whole text; empty only when it holds no character at all.
  const std::string& SummaryText() const { return SummaryLines.Text(); }
};
