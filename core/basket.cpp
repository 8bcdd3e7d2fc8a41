/*
 * Builds bill lines from catalogue captions.
 */
#include "core/basket.h"

std::string TBasket::LineFor(TMatchPage page) {
  const auto& info = MatchPageInfo(page);
  std::string line(info.PriceCaption);
  // Form5 gives "25 лв билета билет за:Liverpool - Arsenal".
  line += " билет за:";
  line += info.MatchCaption;
  return line;
}
