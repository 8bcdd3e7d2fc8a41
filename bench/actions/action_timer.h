// Times one action from its input to the end of the paint of every window it changed.
#pragma once

#include <QStringList>
#include <chrono>

#include "bench/actions/action_table.h"
#include "bench/actions/box_answerer.h"
#include "bench/actions/frame_clock.h"

// Long enough for the window system's last expose after an input to arrive.
inline constexpr std::chrono::milliseconds kQuiet(8);

struct TSample {
  double Milliseconds = 0;
  QStringList Windows;  // the windows painted and when, in order of their last paint
};

class TActionTimer {
 public:
  TActionTimer(TFrameClock& clock, const TBoxAnswerer& boxes) : clock_(clock), boxes_(boxes) {}

  // Prepares the action, lets the windows settle, then times it. Throws when the action did
  // not paint what it must, or a box came that it does not open.
  TSample Time(const TAction& action, int repetition);

 private:
  TSample UntilPainted(const TAction& action);
  TSample UntilBoxPainted();

  TFrameClock& clock_;
  const TBoxAnswerer& boxes_;
};
