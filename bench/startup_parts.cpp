// The program's start-up made part by part, to measure what each part of the main window adds to
// a window with one captioned button: run with the name of a stage, it makes that stage and
// every one before it, in the order the program makes them, with the program's own code.
//
//   bench_startup_parts STAGE
//
// Up to "finish" the window keeps the one-button window's button, made last so that it lies
// above everything, and the stages add to that window; "program" is the program's own start-up
// with no button, as main() makes it. The program finishes its main window before it makes the
// other windows; here they come first, as the window manager's answer may move them. Timed from
// outside like the program.
#include <QApplication>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts.h"
#include "platform/program_style.h"
#include "platform/qt_texts.h"
#include "platform/startup/startup.h"
#include "windows/Unit1.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/run.h"

namespace {

const std::vector<std::string> kStages = {
    "button",         // the one-button window, a plain widget
    "x-check",        // + the check, before Qt, that the X display answers
    "fonts",          // + the program's fonts and desktop file name
    "menu-bar",       // the window becomes the main window: + its menu bar and client area
    "panel",          // + the panel
    "club-list",      // + the club list in its bold face
    "row-buttons",    // + the fourteen row buttons
    "big-buttons",    // + the three large buttons
    "other-windows",  // + the other nine windows
    "finish",         // + the frame asked of the window manager first; layout, focus, icon name
    "program",        // the program's start-up, without the button
};

int StageIndex(const char* name) {
  for (std::size_t i = 0; i < kStages.size(); ++i) {
    if (kStages[i] == name) return static_cast<int>(i);
  }
  std::fprintf(stderr, "bench_startup_parts: unknown stage %s\n", name);
  std::exit(2);
}

bool Has(int stage, const char* part) {
  return stage >= StageIndex(part);
}

// The main window with the parts up to the stage, in the order TForm1() makes them.
class TPartialForm1 : public TForm1 {
 public:
  explicit TPartialForm1(int stage) : TForm1(TEmpty{}) {
    if (Has(stage, "finish")) AskFrame();
    CreateMenus();
    CreateClientArea();
    if (Has(stage, "panel")) CreatePanel();
    if (Has(stage, "club-list")) CreateClubList();
    if (Has(stage, "row-buttons")) CreateRowButtons();
    if (Has(stage, "big-buttons")) CreateBigButtons();
  }
  void Finish() { FinishControls(); }
};

void AddButton(QWidget* window) {
  auto* button = new QPushButton("Купи билет", window);
  button->setGeometry(400, 300, 161, 25);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_startup_parts STAGE\n");
    return 2;
  }
  const int stage = StageIndex(argv[1]);
  argc = 1;
  if (Has(stage, "x-check")) {
    if (const std::optional<int> status = StartBeforeQt(argc, argv)) return *status;
  }
  QApplication application(argc, argv);
  if (Has(stage, "fonts")) {
    QGuiApplication::setDesktopFileName("io.github.clubdesk.Clubdesk");
    UseQtTranslations();
    InstallFonts();
    UseProgramStyle();
  }
  std::unique_ptr<QWidget> plain;
  std::unique_ptr<TClubdeskRun> run;
  std::unique_ptr<TPartialForm1> partial;
  QWidget* window = nullptr;
  if (Has(stage, "program")) {
    run = std::make_unique<TClubdeskRun>();
    window = Form1;
  } else if (Has(stage, "other-windows")) {
    run = std::make_unique<TClubdeskRun>([stage] { return new TPartialForm1(stage); });
    if (Has(stage, "finish")) static_cast<TPartialForm1*>(Form1)->Finish();
    window = Form1;
  } else if (Has(stage, "menu-bar")) {
    CreateAppState();  // the main window shows what the state says
    partial = std::make_unique<TPartialForm1>(stage);
    window = partial.get();
  } else {
    plain = std::make_unique<QWidget>();
    plain->resize(783, 577);
    window = plain.get();
  }
  if (!Has(stage, "program")) AddButton(window);
  window->show();
  return QApplication::exec();
}
