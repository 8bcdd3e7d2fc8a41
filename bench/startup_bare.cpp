// The least a Qt Widgets program does to show a window of the main window's size, with no text:
// the floor under every start-up.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(783, 577);
  window.show();
  return QApplication::exec();
}
