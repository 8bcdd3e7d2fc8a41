#pragma once

#include <QTest>
#include <QWidget>

#include "platform/idle_work.h"

// Waits for the work a window does in the moments after its first frame. The bound only ends a
// run that is stuck: under the sanitizers on a busy machine that work takes seconds, not tenths.
inline bool IdleWorkFinishes(const QWidget* window) {
  return QTest::qWaitFor([window] { return !HasIdleWork(window); }, 30000);
}
