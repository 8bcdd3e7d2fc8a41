#pragma once

#include <QString>

// The title of message boxes and questions, from the program file's name: no folder, nothing
// from the first full stop on, and every character after the first in lower case.
QString TitleFromProgramPath(const QString& path);

// The title of this run, from the running program's file.
QString ApplicationTitle();
