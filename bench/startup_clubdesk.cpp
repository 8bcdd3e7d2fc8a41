// The program's own start-up, ending at the main window's first frame.
#include <QApplication>

#include "bench/first_paint_quit.h"
#include "platform/fonts.h"
#include "windows/Unit1.h"
#include "windows/forms.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  InstallFonts();
  const TClubdeskRun run;
  new TFirstPaintQuit(Form1);
  Form1->show();
  return QApplication::exec();
}
