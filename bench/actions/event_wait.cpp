/*
 * Turns the event loop until a condition holds or a deadline passes; Settle uses this to wait for
 * a stretch without program activity.
 */
#include "bench/actions/event_wait.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  QTimer wake;  // bounds each wait below
  MarkBenchObject(&wake);
  // Without this tick, WaitForMoreEvents could block past the deadline when no event comes.
  wake.start(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void Settle(const TFrameClock& clock, std::chrono::milliseconds quiet) {
  const auto from = std::chrono::steady_clock::now();
  RunUntil(
      [&] {
        const auto now = std::chrono::steady_clock::now();
        // Counting from the later time makes even an idle program wait the full `quiet`.
        return now - std::max(from, clock.LastActivity()) >= quiet;
      },
      std::chrono::seconds(10));
}
