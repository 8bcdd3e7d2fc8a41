// What the random user types or pastes: short words in both alphabets, blanks, the numbers at
// and past the 32-bit edges in every notation the total accepts or refuses, and now and then a
// megabyte.
#pragma once

#include <QString>
#include <random>

enum class TextShape {
  SingleLine,  // edit fields: a line edit takes no line break from the keyboard
  MultiLine,   // text views
};

class TypedTexts {
 public:
  explicit TypedTexts(std::mt19937_64& random) : random_(random) {}

  // Any text for a field of this shape, numbers included.
  QString Any(TextShape shape);
  // A text for the total: mostly numbers the conversion takes, often ones it refuses.
  QString Total();
  // About a megabyte of UTF-8 (Cyrillic is two bytes a letter).
  QString Megabyte(TextShape shape);

 private:
  QString Word(bool cyrillic, int maxLength);
  QString Words(int count);
  QString Number();
  QString Digits(int count);
  int Below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }

  std::mt19937_64& random_;
};
