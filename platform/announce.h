// What a press changes away from the focus (a count, a total, a text shown beside the button) is
// told to screen readers, which otherwise speak only what takes the focus.
#pragma once

#include <QString>

class QWidget;

// Has a screen reader speak text now, as news from source's window. Nothing shows on screen,
// and nothing is done while no screen reader listens.
void Announce(QWidget* source, const QString& text);
