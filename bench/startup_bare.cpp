// The least a Qt Widgets program does to show a window of the main window's size: the baseline
// for the program's start-up.
#include <QApplication>
#include <QWidget>

#include "bench/first_paint_quit.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(783, 577);
  new TFirstPaintQuit(&window);
  window.show();
  return QApplication::exec();
}
