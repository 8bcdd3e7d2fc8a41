/*
 * Turns live widgets into PNG files through QWidget::grab(). A window that is not on the screen or
 * a file that cannot be written ends the picture with a TRenderError.
 */
#include "tools/render/snapshots.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "tools/render/user_events.h"

namespace {

// The desktop behind the windows.
constexpr QRgb kDesktop = 0xff3a6ea5;

void SavePng(const QImage& image, const QDir& folder, const QString& name) {
  const QString path = folder.filePath(name + ".png");
  Require(image.save(path, "PNG"), "cannot write " + path);
}

}  // namespace

void SaveWindow(QWidget* window, const QDir& folder, const QString& name) {
  RequireExposed(window);
  SavePng(window->grab().toImage(), folder, name);
}

void SaveDesk(std::initializer_list<QWidget*> windows, const QDir& folder, const QString& name) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QImage desk(screen.size(), QImage::Format_RGB32);
  desk.fill(kDesktop);
  QPainter painter(&desk);
  for (QWidget* window : windows) {
    RequireExposed(window);
    // Both corners are global, so their difference is the place in the image: on a screen starting
    // at x 1920, a window at 2020 is drawn at 100.
    painter.drawPixmap(window->geometry().topLeft() - screen.topLeft(), window->grab());
  }
  painter.end();
  SavePng(desk, folder, name);
}
