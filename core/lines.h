#pragma once

#include <string>
#include <vector>

// The content of a multi-line text view, held as the view holds it: its whole text, every line
// break included. "" holds no line, "\n" one empty line; a final line break ends the last line
// and starts none.
class TLines {
 public:
  TLines() = default;
  explicit TLines(std::string text) : text_(std::move(text)) {}

  // Each line followed by a line break, as a view holds lines put into it.
  static TLines FromLines(const std::vector<std::string>& lines);

  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }
  std::vector<std::string> Lines() const;

  bool operator==(const TLines&) const = default;

 private:
  std::string text_;
};
