#include "platform/fonts.h"

#include <QApplication>

namespace {
constexpr auto kSystemFace = "MS Sans Serif";
// Liberation Sans keeps Arial's metrics, the closest installed match for the system face.
constexpr auto kSubstitute = "Liberation Sans";
}  // namespace

QFont PixelFont(const QString& family, int pixelHeight, bool bold) {
  // Named by the face it stands for here, so the missing face is never looked for.
  QFont font(QFont::substitute(family));
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QFont SystemFont() {
  return PixelFont(kSystemFace, 11, false);
}

void InstallFonts() {
  QFont::insertSubstitution(kSystemFace, kSubstitute);
  QApplication::setFont(SystemFont());
}
