#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/catalogue.h"

// The bill's ticket lines, oldest first. A line is made entirely of its page's captions, so only
// the page is kept: a bill of a million tickets stays small, and appending costs the same at
// any size.
class TBasket {
 public:
  void Append(TMatchPage page) { pages_.push_back(page); }
  std::size_t Size() const { return pages_.size(); }
  bool Empty() const { return pages_.empty(); }
  TMatchPage PageAt(std::size_t index) const { return pages_.at(index); }
  std::string Line(std::size_t index) const { return LineFor(PageAt(index)); }

  // "<price caption> билет за:<match caption>"
  static std::string LineFor(TMatchPage page);

 private:
  std::vector<TMatchPage> pages_;
};
