// Buying on a match page while the bill already holds many lines: the time of one purchase and
// the memory of one bill line, measured as the user meets them, with the bill's list on screen.
//
//   bench_purchases LINES CLICKS [--bill-hidden]
//
// Prints one line of key=value pairs. One process per bill size: the total and the view's
// state carry over from one purchase to the next.
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/catalogue.h"
#include "core/lines.h"
#include "platform/fonts.h"
#include "platform/program_style.h"
#include "platform/sysutils/sysutils.h"
#include "windows/Unit1.h"
#include "windows/Unit11.h"
#include "windows/Unit3.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/run.h"

namespace {

// A run that goes wrong must end, never wait for a user: the watchdog ends it after this long.
constexpr unsigned kWatchdogSeconds = 600;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench_purchases: %s\n", why.c_str());
  std::exit(1);
}

// "VmRSS" or "VmHWM" of this process, in KiB.
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string word;
  while (status >> word) {
    if (word == key + ":") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  Fail("no " + key + " in /proc/self/status");
}

// Counts the frames a widget paints, to show that the list really redraws after each purchase.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  long Count() const { return count_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count_;
    return QObject::eventFilter(watched, event);
  }

 private:
  long count_ = 0;
};

struct TOptions {
  long Lines = 0;
  long Clicks = 0;
  bool BillShown = true;
};

TOptions ParseOptions(int argc, char* argv[]) {
  if (argc < 3 || argc > 4) Fail("usage: bench_purchases LINES CLICKS [--bill-hidden]");
  TOptions options;
  options.Lines = std::strtol(argv[1], nullptr, 10);
  options.Clicks = std::strtol(argv[2], nullptr, 10);
  if (options.Lines < 0 || options.Clicks <= 0) Fail("LINES must be >= 0 and CLICKS > 0");
  if (argc == 4) {
    if (std::string(argv[3]) != "--bill-hidden") Fail(std::string("unknown option ") + argv[3]);
    options.BillShown = false;
  }
  return options;
}

// Opens the bill the way its button on the match page does. That needs a registration summary;
// without one a message box would wait for the user, so the summary is checked first.
void OpenBill() {
  AppState().SummaryLines = TLines("Иван Петров\n");
  SyncWindows();
  if (AppState().SummaryText().empty()) Fail("no summary: opening the bill would ask the user");
  Form3->Button2->click();
  if (AppState().ActivePage != TPage::Form11) Fail("the bill page did not open");
}

}  // namespace

int main(int argc, char* argv[]) {
  const TOptions options = ParseOptions(argc, argv);
  alarm(kWatchdogSeconds);
  QApplication application(argc, argv);
  InstallFonts();
  UseProgramStyle();
  const TClubdeskRun run;
  Form1->show();
  QApplication::processEvents();
  Form1->NextMatchButtons[1]->click();  // the ЦСКА page, opened as the user opens it
  if (options.BillShown) OpenBill();
  Form11->EnsureControls();  // shown or hidden, the bill's list follows every purchase
  QApplication::processEvents();
  const TPaintCounter listPaints(Form11->ListBox1->viewport());
  const long rssBeforeFill = StatusKiB("VmRSS");

  for (long line = 0; line < options.Lines; ++line) {
    AppState().BasketLines.Append(TMatchPage::Form3);
  }
  SyncWindows();
  // The list lays out and paints its rows here, not inside the first timed purchase.
  QApplication::processEvents();
  const long rssAfterFill = StatusKiB("VmRSS");
  if (options.BillShown && !Form11->ListBox1->isVisible()) Fail("the bill's list is not shown");
  const long paintsBefore = listPaints.Count();

  using Clock = std::chrono::steady_clock;
  Clock::duration inHandler{};
  Clock::duration inEventLoop{};
  for (long click = 0; click < options.Clicks; ++click) {
    const auto start = Clock::now();
    Form3->Button1->click();
    const auto clicked = Clock::now();
    // What the event loop does after a click before the next one: layout and paint.
    QApplication::processEvents();
    inHandler += clicked - start;
    inEventLoop += Clock::now() - clicked;
  }

  const auto expectedLines = static_cast<std::size_t>(options.Lines + options.Clicks);
  if (AppState().BasketLines.Size() != expectedLines) Fail("a purchase did not add its line");
  const long expectedTotal = options.Clicks * MatchPageInfo(TMatchPage::Form3).Price;
  if (StrToInt(AppState().TotalText) != expectedTotal) Fail("the total is wrong");
  if (Form11->ListBox1->Count() != static_cast<int>(expectedLines)) {
    Fail("the list does not show every line");
  }

  const auto micros = [&](Clock::duration spent) {
    return std::chrono::duration<double, std::micro>(spent).count() /
           static_cast<double>(options.Clicks);
  };
  std::printf(
      "lines=%ld clicks=%ld bill_shown=%d us_per_purchase=%.3f us_in_handler=%.3f "
      "us_in_event_loop=%.3f list_paints=%ld rss_before_fill_kib=%ld rss_after_fill_kib=%ld "
      "rss_end_kib=%ld hwm_kib=%ld\n",
      options.Lines, options.Clicks, options.BillShown ? 1 : 0, micros(inHandler + inEventLoop),
      micros(inHandler), micros(inEventLoop), listPaints.Count() - paintsBefore, rssBeforeFill,
      rssAfterFill, StatusKiB("VmRSS"), StatusKiB("VmHWM"));
  return 0;
}
