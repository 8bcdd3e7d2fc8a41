// What a press changes away from the focus (a count, a total, a text shown beside the button) is
// told to screen readers, which otherwise speak only what takes the focus.
#pragma once

#include <QString>
#include <functional>

class QWidget;

// Has a screen reader speak the news now, as from source's window. Nothing shows on screen,
// and while no screen reader listens nothing is done: the news is not even made.
void Announce(QWidget* source, const std::function<QString()>& news);
