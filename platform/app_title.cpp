#include "platform/app_title.h"

#include <QCoreApplication>
#include <QFileInfo>

QString TitleFromProgramPath(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const int dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.isEmpty()) return name;
  // The first character stays as it is, even when it is a surrogate pair's first half.
  const int first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
  return name.left(first) + name.mid(first).toLower();
}

QString ApplicationTitle() {
  return TitleFromProgramPath(QCoreApplication::applicationFilePath());
}
