// The modal boxes of the platform: message, Yes/No question and error report. Each is centred
// on the screen, titled with the application title and shows its text as plain text. When it
// closes, the window it came over has the keyboard again, its focus where it was.
#pragma once

#include <QString>

// What closed a box, numbered as the original platform numbers them.
enum TModalResult { mrNone = 0, mrOk = 1, mrYes = 6, mrNo = 7 };

// One OK button, no icon; Enter and Esc close it.
void ShowMessage(const QString& text);

// Yes and No, no icon; Yes is the default, Esc answers No, the title bar's close button
// answers neither (mrNone).
TModalResult AskYesNo(const QString& text);

// One OK button with the error icon.
void ShowErrorBox(const QString& text);
