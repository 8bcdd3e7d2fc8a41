// Window tests run on Qt's offscreen platform, on a screen large enough for the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

#include "platform/fonts.h"
#include "platform/program_style.h"

namespace {

// The offscreen platform warns about every raise and keyboard grab it cannot do.
void QuietPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("This plugin does not support")) return;
  qt_message_output(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
  qInstallMessageHandler(QuietPlatformWarnings);
  QTemporaryFile screens;
  if (!screens.open()) qFatal("cannot write the test screen's description");
  // With CLUBDESK_TEST_2X_SCREEN set, a screen of twice the pixel density stands to the right,
  // as a laptop's beside an ordinary monitor: Qt scales its windows by 2, as it does for a
  // desktop at 192 dpi.
  const char* second = qEnvironmentVariableIsEmpty("CLUBDESK_TEST_2X_SCREEN") ? "" : R"(,
                {"name": "screen-2x", "x": 1280, "y": 0, "width": 2560, "height": 2048,
                 "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1})";
  screens.write(QByteArray(R"({"windowFrameMargins": false,
    "screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})") +
                second + "]}");
  screens.flush();
  if (qEnvironmentVariableIsEmpty("CLUBDESK_TEST_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toUtf8());
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  InstallFonts();
  UseProgramStyle();
  return RUN_ALL_TESTS();
}
