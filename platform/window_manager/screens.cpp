// Where the program's places lie among the monitors of the desktop.
#include <QGuiApplication>
#include <QScreen>

#include "platform/window_manager.h"

QPoint ScreenOrigin() {
  // Read once: the windows keep their places when monitors come or go while the program runs.
  static const QPoint origin = [] {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
  }();
  return origin;
}
