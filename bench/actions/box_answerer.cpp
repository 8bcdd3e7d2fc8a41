/*
 * Polls for a visible modal dialog, waits until the frame clock has seen it paint or the limit has
 * passed, then counts the outcome and closes the dialog.
 */
#include "bench/actions/box_answerer.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace {

constexpr auto kPaintLimit = std::chrono::seconds(1);

void ClickNo(QDialog* box) {
  for (auto* button : box->findChildren<QPushButton*>()) {
    if (button->objectName() == "&No") return QTest::mouseClick(button, Qt::LeftButton);
  }
  box->done(0);
}

}  // namespace

TBoxAnswerer::TBoxAnswerer(const TFrameClock& clock) : clock_(clock) {
  // Unmarked, a tick every 2 ms would count as program activity, and Settle would never see its 8
  // ms of quiet.
  MarkBenchObject(&timer_);
  timer_.setInterval(2);
  connect(&timer_, &QTimer::timeout, this, &TBoxAnswerer::Poll);
  timer_.start();
}

void TBoxAnswerer::Poll() {
  auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  const auto now = TFrameClock::Clock::now();
  if (box != box_) {
    box_ = box;
    seen_ = now;
  }
  if (clock_.HasPainted(box)) {
    ++answered_;
  } else if (now - seen_ > kPaintLimit) {
    ++failures_;
  } else {
    return;
  }
  // Forgotten before closing, so a later box at the same address gets its own full wait.
  box_ = nullptr;
  ClickNo(box);
}
