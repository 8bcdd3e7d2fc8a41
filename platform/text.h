#pragma once

#include <QString>
#include <string>
#include <string_view>

// The core holds its text as UTF-8; the windows as QString.
inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string ToStdString(const QString& text) {
  return text.toStdString();
}
