// Clubdesk: the ticket office and fan-information desk of seven sports clubs.
#include <QApplication>

#include "platform/fonts.h"
#include "windows/Unit1.h"
#include "windows/forms.h"

namespace {

// The windows keep fixed places on the screen, which Wayland does not give a program: run
// through XWayland whenever an X display is there, unless the user chose a platform.
void PreferX11() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  PreferX11();
  QApplication application(argc, argv);
  // Lets the desktop match the windows to the installed menu entry and its icon.
  QGuiApplication::setDesktopFileName("io.github.clubdesk.Clubdesk");
  InstallFonts();
  const TClubdeskRun run;
  Form1->show();
  return QApplication::exec();
}
