// Answers the program's modal boxes so that no run waits for a user: a box is answered No once
// it has painted its first frame, and a box that does not paint within a second is closed and
// counted as a failure. It polls, so it works inside the box's own event loop.
#pragma once

#include <QObject>
#include <QTimer>

#include "bench/actions/frame_clock.h"

class TBoxAnswerer : public QObject {
 public:
  explicit TBoxAnswerer(const TFrameClock& clock);

  int Answered() const { return answered_; }
  int Failures() const { return failures_; }

 private:
  void Poll();

  const TFrameClock& clock_;
  QTimer timer_;
  const QWidget* box_ = nullptr;  // the box being waited for
  TFrameClock::Clock::time_point seen_;
  int answered_ = 0;
  int failures_ = 0;
};
