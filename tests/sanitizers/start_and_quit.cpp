// Clubdesk started exactly as main.cpp starts it, then its main window closed once it has been
// painted: the program's whole life in a moment, for a memory checker to watch.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "platform/fonts.h"
#include "platform/program_style.h"
#include "platform/startup/startup.h"
#include "windows/Unit1.h"
#include "windows/forms.h"
#include "windows/run.h"

namespace {

// Closes the main window after its first paint, from the event loop as a user's click would.
class CloseAfterFirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !closing_) {
      closing_ = true;
      QTimer::singleShot(0, Form1, &QWidget::close);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool closing_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (const std::optional<int> status = StartBeforeQt(argc, argv)) return *status;
  QApplication application(argc, argv);
  InstallFonts();
  UseProgramStyle();
  const TClubdeskRun run;
  CloseAfterFirstPaint closer;
  Form1->installEventFilter(&closer);
  Form1->show();
  // Never painted: end anyway, and say so.
  bool painted = true;
  QTimer::singleShot(60000, Form1, [&painted] {
    painted = false;
    Form1->close();
  });
  const int result = QApplication::exec();
  return painted ? result : 3;
}
