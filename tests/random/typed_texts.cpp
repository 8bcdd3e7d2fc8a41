#include "typed_texts.h"

#include <QStringList>
#include <array>

namespace {

const QString kCyrillic =
    QStringLiteral("абвгдежзийклмнопрстуфхцчшщъьюяАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯ");
const QString kLatin = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
const QString kHex = QStringLiteral("0123456789abcdefABCDEF");

// The edges of StrToInt: each side of the 32-bit range in decimal and hexadecimal, every prefix,
// signs, blanks where they are and are not allowed, and texts that only look like numbers.
const QStringList kEdgeNumbers = {" $7fffffff",
                                  "$7FFFFFFF",
                                  "$FFFFFFFF",
                                  "$80000000",
                                  "-2147483648",
                                  "2147483647",
                                  "2147483648",
                                  "-2147483649",
                                  "4294967296",
                                  "0x7ffffff0",
                                  "0X00000000ffffffff",
                                  "x10",
                                  "X1f",
                                  "$",
                                  "0x",
                                  "+12",
                                  "-0",
                                  "- 5",
                                  "-$5",
                                  "12 ",
                                  "   42",
                                  "007",
                                  "0",
                                  "2147483600",
                                  "$100000000",
                                  "0x1g",
                                  "1e3",
                                  "٣",
                                  "１２",
                                  "99999999999999999999",
                                  "00000000000000000000000000012"};

// Marks that a careless renderer or formatter would take for something else.
const QStringList kOddMarks = {"'", "\"", "%s", "%n", "%1", "&Yes", "<b>x</b>", "\\", "{}", "€"};

// Characters outside the basic plane: typed only by pasting, as a keyboard cannot send them.
const QStringList kAstral = {QStringLiteral("😀"), QStringLiteral("𝄞")};

}  // namespace

QString TypedTexts::Word(bool cyrillic, int maxLength) {
  const QString& letters = cyrillic ? kCyrillic : kLatin;
  QString word;
  const int length = 1 + Below(maxLength);
  for (int i = 0; i < length; ++i) word += letters[Below(static_cast<int>(letters.size()))];
  return word;
}

QString TypedTexts::Words(int count) {
  QStringList words;
  for (int i = 0; i < count; ++i) {
    const int kind = Below(10);
    if (kind < 5) {
      words << Word(true, 10);
    } else if (kind < 8) {
      words << Word(false, 10);
    } else if (kind < 9) {
      words << kOddMarks[Below(static_cast<int>(kOddMarks.size()))];
    } else {
      words << Number();
    }
  }
  return words.join(u' ');
}

QString TypedTexts::Digits(int count) {
  QString digits;
  for (int i = 0; i < count; ++i) digits += QChar(u'0' + Below(10));
  return digits;
}

QString TypedTexts::Number() {
  switch (Below(6)) {
    case 0:
      return kEdgeNumbers[Below(static_cast<int>(kEdgeNumbers.size()))];
    case 1: {  // past 32 bits more often than not
      static const std::array<const char*, 4> signs = {"", "", "-", "+"};
      return QString(Below(3), u' ') + signs[Below(4)] + Digits(1 + Below(20));
    }
    case 2: {
      static const std::array<const char*, 5> prefixes = {"$", "x", "X", "0x", "0X"};
      QString hex = QString(Below(2), u' ') + prefixes[Below(5)];
      const int length = 1 + Below(10);
      for (int i = 0; i < length; ++i) hex += kHex[Below(static_cast<int>(kHex.size()))];
      return hex;
    }
    default:  // small enough that many purchases follow
      return QString::number(Below(5) == 0 ? -Below(1000) : Below(100000));
  }
}

QString TypedTexts::Any(TextShape shape) {
  const int kind = Below(20);
  if (kind == 0) return {};
  if (kind == 1) return QString(1 + Below(4), u' ');
  if (kind < 5) return Number();
  if (kind == 5) return Words(1) + kAstral[Below(static_cast<int>(kAstral.size()))];
  if (shape == TextShape::SingleLine || kind < 12) return Words(1 + Below(4));
  // A few lines, some empty, some too wide for any view, with or without a final break.
  QStringList lines;
  const int count = 1 + Below(6);
  for (int i = 0; i < count; ++i) {
    const int line = Below(6);
    if (line == 0) {
      lines << QString();
    } else if (line == 1) {
      lines << Word(Below(2) == 0, 120);
    } else {
      lines << Words(1 + Below(12));
    }
  }
  return lines.join(u'\n') + (Below(2) == 0 ? "\n" : "");
}

QString TypedTexts::Total() {
  const int kind = Below(10);
  if (kind < 7) return Number();
  return Any(TextShape::SingleLine);
}

QString TypedTexts::Megabyte(TextShape shape) {
  // Words and, in a text view, line breaks, so that wrapping and line handling both get work.
  constexpr qsizetype kBytes = 1024 * 1024;
  QString text;
  text.reserve(kBytes / 2 + 64);
  qsizetype bytes = 0;
  while (bytes < kBytes) {
    const QString word = Word(true, 12);
    text += word;
    text += shape == TextShape::MultiLine && Below(8) == 0 ? u'\n' : u' ';
    bytes += 2 * word.size() + 1;
  }
  return text;
}
