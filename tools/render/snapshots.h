// Pictures of the program's windows as they are on the screen, written as PNG files.
#pragma once

#include <QDir>
#include <QString>
#include <QWidget>
#include <initializer_list>

// Writes the window, as it paints itself, to <folder>/<name>.png.
void SaveWindow(QWidget* window, const QDir& folder, const QString& name);

// Writes the whole screen with the given windows painted at their places, later ones over
// earlier ones, to <folder>/<name>.png.
void SaveDesk(std::initializer_list<QWidget*> windows, const QDir& folder, const QString& name);
