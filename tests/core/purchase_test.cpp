#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/purchase.h"
#include "platform/sysutils/sysutils.h"

// Lets a test make the next allocation fail, to see a purchase that cannot store its line.
// Every form of operator new and delete that pairs with another is replaced, all on malloc and
// free: a form left to the runtime would pair an allocation of one allocator with a release by
// the other, which the sanitizers' allocator reports as a mismatch (GoogleTest allocates with the
// nothrow form). The aligned forms pair only among themselves and stay the runtime's.
namespace {
bool failNextAllocation = false;

void* Allocate(std::size_t size) noexcept {
  if (failNextAllocation) {
    failNextAllocation = false;
    return nullptr;
  }
  return std::malloc(size ? size : 1);
}

void* AllocateOrThrow(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Allocate(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

const std::string& CountText(const TAppState& s, TMatchPage page) {
  return s.CountText[IndexOf(page)];
}

// Every value a purchase may touch, to see that a refused one touched none.
struct Snapshot {
  explicit Snapshot(const TAppState& s)
      : total(s.TotalText),
        lines(s.BasketLines.Size()),
        counts(s.TicketCount),
        countTexts(s.CountText) {}
  std::string total;
  std::size_t lines;
  std::array<std::int32_t, kMatchPageCount> counts;
  std::array<std::string, kMatchPageCount> countTexts;
  bool operator==(const Snapshot&) const = default;
};

TEST(BuyTicket, FirstPurchaseRaisesTotalAddsLineAndCounts) {
  TAppState state;
  BuyTicket(state, TMatchPage::Form3);
  EXPECT_EQ(state.TotalText, "10");
  ASSERT_EQ(state.BasketLines.Size(), 1u);
  EXPECT_EQ(state.BasketLines.Line(0), "10 лв билета билет за:ЦСЛА - Локо СФ");
  EXPECT_EQ(CountText(state, TMatchPage::Form3), "1");
  EXPECT_EQ(TBasket::LineFor(TMatchPage::Form2),
            "5 лв билета билет за:Дунав (Русе)-Вихър (горубляне)");
}

TEST(BuyTicket, TotalAndLinesAreSharedAndCountsArePerPage) {
  TAppState state;
  BuyTicket(state, TMatchPage::Form5);
  BuyTicket(state, TMatchPage::Form8);
  BuyTicket(state, TMatchPage::Form5);
  EXPECT_EQ(state.TotalText, "100");
  ASSERT_EQ(state.BasketLines.Size(), 3u);
  EXPECT_EQ(state.BasketLines.PageAt(0), TMatchPage::Form5);
  EXPECT_EQ(state.BasketLines.PageAt(1), TMatchPage::Form8);
  EXPECT_EQ(state.BasketLines.PageAt(2), TMatchPage::Form5);
  EXPECT_EQ(CountText(state, TMatchPage::Form5), "2");
  EXPECT_EQ(CountText(state, TMatchPage::Form8), "1");
  for (auto page : {TMatchPage::Form2, TMatchPage::Form3, TMatchPage::Form4, TMatchPage::Form7}) {
    EXPECT_EQ(CountText(state, page), "");
  }
}

TEST(BuyTicket, CountsFromItsOwnCountNotFromTheEditedField) {
  TAppState state;
  BuyTicket(state, TMatchPage::Form4);
  BuyTicket(state, TMatchPage::Form4);
  state.CountText[IndexOf(TMatchPage::Form4)] = "7";
  BuyTicket(state, TMatchPage::Form4);
  EXPECT_EQ(CountText(state, TMatchPage::Form4), "3");
}

TEST(BuyTicket, StartsFromWhateverTheTotalHolds) {
  const struct {
    const char* typed;
    const char* after;  // after one purchase on the 5 лв page
  } cases[] = {
      {"100", "105"},
      {" $10", "21"},
      {"0x7fffff00", "2147483397"},
      {"-20", "-15"},
      {"$FFFFFFFF", "4"},
      {"-2147483648", "-2147483643"},
      {"2147483642", "2147483647"},
  };
  for (const auto& c : cases) {
    TAppState state;
    state.TotalText = c.typed;
    BuyTicket(state, TMatchPage::Form2);
    EXPECT_EQ(state.TotalText, c.after) << c.typed;
  }
}

TEST(BuyTicket, RefusedPurchaseChangesNothing) {
  const struct {
    const char* total;
    std::string error;
  } cases[] = {
      {"", "'' is not a valid integer value"},
      {"abc", "'abc' is not a valid integer value"},
      {"10 ", "'10 ' is not a valid integer value"},
      {"2147483648", "'2147483648' is not a valid integer value"},
      // The sum would leave the 32-bit range: refused rather than wrapped to a negative bill.
      {"2147483647", "Integer overflow"},
      {"2147483600", "Integer overflow"},
  };
  for (const auto& c : cases) {
    TAppState state;
    BuyTicket(state, TMatchPage::Form8);
    state.TotalText = c.total;
    const Snapshot before(state);
    try {
      BuyTicket(state, TMatchPage::Form8);
      ADD_FAILURE() << "bought with total '" << c.total << "'";
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.error);
    }
    EXPECT_TRUE(Snapshot(state) == before) << c.total;
  }
}

TEST(BuyTicket, ACountAtItsLimitIsRefusedWithoutChange) {
  TAppState state;
  state.TicketCount[IndexOf(TMatchPage::Form7)] = 2147483647;
  const Snapshot before(state);
  EXPECT_THROW(BuyTicket(state, TMatchPage::Form7), EIntOverflow);
  EXPECT_TRUE(Snapshot(state) == before);
}

TEST(BuyTicket, ABillThatTakesNoMoreLinesLeavesTheTotalAsItWas) {
  TAppState state;
  const Snapshot before(state);
  // Short totals and counts need no memory of their own: the bill's line is the first to ask.
  failNextAllocation = true;
  try {
    BuyTicket(state, TMatchPage::Form3);
    ADD_FAILURE() << "bought without memory for the line";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Unable to insert a line");
  }
  EXPECT_FALSE(failNextAllocation) << "the purchase asked for no memory";
  EXPECT_TRUE(Snapshot(state) == before);
  BuyTicket(state, TMatchPage::Form3);
  EXPECT_EQ(state.TotalText, "10");
}

TEST(RevealTotal, ShowsTheTotalAndNeverHidesIt) {
  TAppState state;
  RevealTotal(state);
  RevealTotal(state);
  EXPECT_TRUE(state.TotalShown);
  EXPECT_EQ(state.TotalText, "0");
}

}  // namespace
