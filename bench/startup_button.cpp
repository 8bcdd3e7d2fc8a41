// The bare window with one captioned button: a window's first text costs a font and its
// lookup, so this is the floor for a program that shows any text at all.
#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(783, 577);
  auto* button = new QPushButton("Купи билет", &window);
  button->setGeometry(400, 300, 161, 25);
  window.show();
  return QApplication::exec();
}
