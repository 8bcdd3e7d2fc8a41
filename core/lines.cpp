/*
 * Joins lines into one text and splits it back; the round trip returns the same lines unless one
 * of them contains a line break.
 */
#include "core/lines.h"

TLines TLines::FromLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return TLines(std::move(text));
}

std::vector<std::string> TLines::Lines() const {
  std::vector<std::string> lines;
  std::string::size_type start = 0;
  while (start < text_.size()) {
    const auto end = text_.find('\n', start);
    // A last line without a break still counts: "a\nb" gives "a" and "b".
    if (end == std::string::npos) {
      lines.push_back(text_.substr(start));
      break;
    }
    lines.push_back(text_.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}
