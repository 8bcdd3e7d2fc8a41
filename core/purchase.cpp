/*
 * Sells a ticket by working out the new total, count and their texts first, and changing the state
 * only afterwards. Adding the bill line is the last step that can throw, so it stands between the
 * two.
 */
#include "core/purchase.h"

#include <limits>
#include <new>

#include "platform/sysutils/sysutils.h"

namespace {

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  // The builtin reports overflow instead of wrapping: 2147483647 plus 1 throws.
  if (__builtin_add_overflow(a, b, &sum)) throw EIntOverflow();
  return sum;
}

void AppendLine(TBasket& basket, TMatchPage page) {
  try {
    basket.Append(page);
  } catch (const std::bad_alloc&) {
    throw Exception("Unable to insert a line");
  }
}

}  // namespace

void BuyTicket(TAppState& state, TMatchPage page) {
  const int index = IndexOf(page);
  const std::int32_t total = CheckedAdd(StrToInt(state.TotalText), MatchPageInfo(page).Price);
  const std::int32_t count = CheckedAdd(state.TicketCount[index], 1);
  // Building these strings may allocate and throw, so it happens before the basket changes.
  std::string totalText = IntToStr(total);
  std::string countText = IntToStr(count);
  AppendLine(state.BasketLines, page);
  // Nothing below can fail, so the purchase is never left half done.
  state.TotalText.swap(totalText);
  state.TicketCount[index] = count;
  state.CountText[index].swap(countText);
}

void RevealTotal(TAppState& state) {
  state.TotalShown = true;
}
