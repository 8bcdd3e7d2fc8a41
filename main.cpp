// Clubdesk: the ticket office and fan-information desk of seven sports clubs.
#include <QApplication>

#include "platform/fonts.h"
#include "windows/Unit1.h"
#include "windows/forms.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  InstallFonts();
  const TClubdeskRun run;
  Form1->show();
  return QApplication::exec();
}
