// The modal boxes of the platform: message, Yes/No question and error report. Each is centred
// on the primary screen, titled with the application title and shows its text as plain text,
// in the middle over its buttons. It comes over the window the user acted in and offers no
// minimize button. When it closes, the window it came over is in front of the program's others
// with the keyboard again, its focus where it was.
#pragma once

#include <QString>

// What closed a box, numbered as the original platform numbers them.
enum TModalResult { mrNone = 0, mrOk = 1, mrYes = 6, mrNo = 7 };

// One OK button, no icon; Enter and Esc close it.
void ShowMessage(const QString& text);

// Yes and No, no icon; Yes is the default, Esc answers No, the title bar's close button
// answers neither (mrNone).
TModalResult AskYesNo(const QString& text);

// One OK button, and the error icon just before the text, the two together in the middle. The
// icon is drawn for the pixel density of the screen the box is on.
void ShowErrorBox(const QString& text);

// The least width of a box whose title bar shows its title whole under each window manager of
// docs/desktops.md. Each draws the title in a font of its own: the title is measured in the
// desktop's title font as Qt knows it, bold and no smaller than 11 pt, GNOME's default and the
// largest of the five (openbox draws 8 pt, xfwm4 9 pt, KDE's Breeze 10 pt). Beside it goes what
// the window managers keep in a box's title bar besides the title, as measured there (130 px at
// most, KDE's), or four squares as tall as the title bar (the icon and openbox's three buttons)
// where the title bar is taller than any measured.
int BoxWidthForTitle(const QString& title, int titleBarHeight);
