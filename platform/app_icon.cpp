#include "platform/app_icon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <algorithm>
#include <vector>

namespace {

// Read by Qt's own PNG reader alone: left to find the reader itself, QImageReader loads every
// image-format plugin, and the libraries behind them, to ask each whether it reads the file.
QPixmap ReadPng(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon ProgramIcon() {
  std::vector<QPixmap> sizes;
  for (const QFileInfo& file : QDir(QStringLiteral(":/icons")).entryInfoList(QDir::Files)) {
    sizes.push_back(ReadPng(file.filePath()));
  }
  // Smallest first, so that the icon and _NET_WM_ICON list the sizes in order.
  std::ranges::sort(sizes, {}, &QPixmap::width);
  QIcon icon;
  for (const QPixmap& size : sizes) icon.addPixmap(size);
  return icon;
}

void UseProgramIcon() {
  QGuiApplication::setWindowIcon(ProgramIcon());
}
