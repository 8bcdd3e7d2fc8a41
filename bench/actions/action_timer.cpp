/*
 * Prepares an action, waits for quiet, restarts the frame clock, delivers the input and runs the
 * event loop until the expected paints have come. The caller's TBoxAnswerer must be polling
 * meanwhile, since its counters show whether a modal box came.
 */
#include "bench/actions/action_timer.h"

#include <QDialog>
#include <algorithm>
#include <stdexcept>

#include "bench/actions/event_wait.h"

namespace {

constexpr std::chrono::seconds kPaintLimit(10);

double Milliseconds(TFrameClock::Clock::duration spent) {
  return std::chrono::duration<double, std::milli>(spent).count();
}

// "caption:first-last" for each window painted, in ms from the input, by the end of its last
// paint.
QStringList ByLastPaint(const TFrameClock& clock) {
  // The clock's map is ordered by window pointer, so the entries are copied out to be sorted by
  // time.
  std::vector<TFrameClock::TPainted> painted;
  for (const auto& [window, paint] : clock.Painted()) painted.push_back(paint);
  std::sort(painted.begin(), painted.end(),
            [](const auto& a, const auto& b) { return a.LastEnd < b.LastEnd; });
  QStringList names;
  for (const auto& paint : painted) {
    names << QString("%1:%2-%3")
                 .arg(paint.Name)
                 .arg(Milliseconds(paint.FirstEnd - clock.Started()), 0, 'f', 1)
                 .arg(Milliseconds(paint.LastEnd - clock.Started()), 0, 'f', 1);
  }
  return names;
}

}  // namespace

TSample TActionTimer::Time(const TAction& action, int repetition) {
  action.Prepare();
  Settle(clock_, kQuiet);
  // Read after the preparation, so that a box answered during it is not charged to the input.
  const int boxesBefore = boxes_.Answered() + boxes_.Failures();
  // Starting also forgets earlier paints; otherwise a window painted during the preparation would
  // count as painted by the input.
  clock_.Start();
  action.Input(repetition);
  TSample sample = action.OpensBox ? UntilBoxPainted() : UntilPainted(action);
  const int boxes = boxes_.Answered() + boxes_.Failures() - boxesBefore;
  // This is the total for the whole run, so a failure during the preparation throws too.
  if (boxes_.Failures() > 0) throw std::runtime_error(action.Key + ": a box never painted");
  // An action that opens a box needs exactly 1, any other exactly 0.
  if (boxes != (action.OpensBox ? 1 : 0)) {
    throw std::runtime_error(action.Key + ": " + std::to_string(boxes) + " boxes came");
  }
  return sample;
}

TSample TActionTimer::UntilPainted(const TAction& action) {
  const std::vector<const QWidget*> changes = action.Changes();
  const bool painted = RunUntil(
      [&] {
        return std::all_of(changes.begin(), changes.end(),
                           [&](const QWidget* window) { return clock_.HasPainted(window); });
      },
      kPaintLimit);
  if (!painted) throw std::runtime_error(action.Key + ": a window it changes never painted");
  // Whatever else the input made the windows paint belongs to its frame too.
  Settle(clock_, kQuiet);
  return {Milliseconds(clock_.LastEnd() - clock_.Started()), ByLastPaint(clock_)};
}

// The box has been answered by now, and its first paint is what the user waited for.
TSample TActionTimer::UntilBoxPainted() {
  const TFrameClock::TPainted* box = nullptr;
  for (const auto& [window, paint] : clock_.Painted()) {
    // With several boxes the earliest first paint wins. The dialog may already be deleted, so only
    // the values the clock stored are read.
    if (paint.Box && (!box || paint.FirstEnd < box->FirstEnd)) box = &paint;
  }
  if (!box) throw std::runtime_error("the box never painted");
  // Taken before settling, so that later repaints do not enter the sample.
  TSample sample{Milliseconds(box->FirstEnd - clock_.Started()), ByLastPaint(clock_)};
  Settle(clock_, kQuiet);
  return sample;
}
