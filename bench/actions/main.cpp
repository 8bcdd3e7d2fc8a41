// Input to frame for every action of the program: from the click or key delivered to the
// control to the end of the paint of every window the action changed, through the real
// handlers on the real windows.
//
//   bench_actions first ACTION,... [LINES]   the actions, in that order, as the first inputs of a
//                                           fresh run: each is the first of its kind in the run
//   bench_actions repeat COUNT [LINES]   every action COUNT times after its first, taking turns
//   bench_actions list                   the actions, one key and title a line
//
// LINES: the bill holds that many lines before the first action (0 unless given).
// Prints one line per timed action: "sample action=KEY ms=TIME windows=CAPTION:FIRST-LAST,...",
// each window painted with the ends of its first and last paint, in ms from the input.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/actions/action_table.h"
#include "bench/actions/action_timer.h"
#include "bench/actions/event_wait.h"
#include "platform/fonts.h"
#include "windows/Unit1.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/run.h"

namespace {

// A run that goes wrong must end, never wait for a user.
constexpr unsigned kWatchdogSeconds = 900;

struct TOptions {
  std::string Mode;
  std::string Action;
  long Count = 1;
  long Lines = 0;
};

TOptions ParseOptions(int argc, char* argv[]) {
  TOptions options;
  if (argc >= 2) options.Mode = argv[1];
  if (options.Mode == "list" && argc == 2) return options;
  if ((options.Mode != "first" && options.Mode != "repeat") || argc < 3 || argc > 4) {
    throw std::invalid_argument(
        "usage: bench_actions first ACTION,... [LINES] | repeat COUNT [LINES] | list");
  }
  if (options.Mode == "first") options.Action = argv[2];
  if (options.Mode == "repeat") options.Count = std::strtol(argv[2], nullptr, 10);
  if (argc == 4) options.Lines = std::strtol(argv[3], nullptr, 10);
  if (options.Count <= 0 || options.Lines < 0) throw std::invalid_argument("bad COUNT or LINES");
  return options;
}

// The offscreen platform warns about every raise it cannot do.
void QuietPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("This plugin does not support")) return;
  qt_message_output(type, context, text);
}

std::vector<const TAction*> FirstActions(const std::string& keys) {
  std::vector<const TAction*> actions;
  std::size_t from = 0;
  while (from <= keys.size()) {
    const std::size_t comma = std::min(keys.find(',', from), keys.size());
    const std::string key = keys.substr(from, comma - from);
    const TAction* action = FindAction(key);
    if (!action) throw std::invalid_argument("no action " + key);
    actions.push_back(action);
    from = comma + 1;
  }
  return actions;
}

void Print(const TAction& action, const TSample& sample) {
  std::printf("sample action=%s ms=%.4f windows=%s\n", action.Key.c_str(), sample.Milliseconds,
              sample.Windows.join(',').toStdString().c_str());
}

// The main window up and painted, and the program idle, as the user's first input finds it;
// the bill is filled through the core, as a long day leaves it. Prints how long after the main
// window's first frame the program went idle.
void StartRun(TFrameClock& clock, long lines) {
  Form1->show();
  if (!RunUntil([&] { return clock.HasPainted(Form1); }, std::chrono::seconds(30))) {
    throw std::runtime_error("the main window never painted");
  }
  const auto firstFrame = clock.Painted().at(Form1).FirstEnd;
  for (long line = 0; line < lines; ++line) AppState().BasketLines.Append(TMatchPage::Form3);
  SyncWindows();
  Settle(clock, kQuiet);
  const std::chrono::duration<double, std::milli> idle = clock.LastActivity() - firstFrame;
  std::printf("ready ms=%.4f\n", idle.count());
}

void Run(const TOptions& options, TFrameClock& clock) {
  const TClubdeskRun run;
  const TBoxAnswerer boxes(clock);
  StartRun(clock, options.Lines);
  TActionTimer timer(clock, boxes);
  if (options.Mode == "first") {
    for (const TAction* action : FirstActions(options.Action))
      Print(*action, timer.Time(*action, 0));
    return;
  }
  // A first round unprinted: "again" means after the first time.
  for (int repetition = -1; repetition < options.Count; ++repetition) {
    for (const TAction& action : Actions()) {
      const TSample sample = timer.Time(action, repetition + 1);
      if (repetition >= 0) Print(action, sample);
    }
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  alarm(kWatchdogSeconds);
  try {
    const TOptions options = ParseOptions(argc, argv);
    if (options.Mode == "list") {
      for (const TAction& action : Actions())
        std::printf("%s\t%s\n", action.Key.c_str(), action.Title.c_str());
      return 0;
    }
    qInstallMessageHandler(QuietPlatformWarnings);
    TFrameClock clock;
    TStampingApplication application(argc, argv, clock);
    InstallFonts();
    // A blinking text cursor repaints its window twice a second, whatever the user does.
    QApplication::setCursorFlashTime(0);
    Run(options, clock);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "bench_actions: %s\n", error.what());
    return 1;
  }
}
