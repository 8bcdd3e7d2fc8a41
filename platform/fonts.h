#pragma once

#include <QFont>

// The program's fonts are named as on the desktop it was designed for; this maps those names to
// faces installed here, sized in pixels so that every caption fits its control.
void InstallFonts();

// "MS Sans Serif", 11 pixels: every control's font unless it says otherwise.
QFont SystemFont();
// The given face and pixel height, bold or not.
QFont PixelFont(const QString& family, int pixelHeight, bool bold);
