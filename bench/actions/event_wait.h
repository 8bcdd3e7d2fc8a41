// Running the event loop as the program would between two inputs, with no sleep that could
// hold back a paint: the loop blocks only until the next event, at most a millisecond.
#pragma once

#include <chrono>
#include <functional>

#include "bench/actions/frame_clock.h"

// Runs the event loop until `done` holds; false if `limit` passed first.
bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Runs the event loop until the program has had nothing to do for `quiet`: the effects of the
// last input have all reached the screen, and whatever the program does in idle time is done.
void Settle(const TFrameClock& clock, std::chrono::milliseconds quiet);
