// Clubdesk: the ticket office and fan-information desk of seven sports clubs.
#include <QApplication>

#include "platform/fonts.h"
#include "platform/program_style.h"
#include "platform/qt_texts.h"
#include "platform/startup/startup.h"
#include "windows/Unit1.h"
#include "windows/forms.h"
#include "windows/run.h"

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = StartBeforeQt(argc, argv)) return *status;
  QApplication application(argc, argv);
  // Lets the desktop match the windows to the installed menu entry and its icon.
  QGuiApplication::setDesktopFileName("io.github.clubdesk.Clubdesk");
  UseQtTranslations();
  InstallFonts();
  UseProgramStyle();
  const TClubdeskRun run;
  Form1->show();
  return QApplication::exec();
}
