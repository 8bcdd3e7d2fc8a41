#include "platform/idle_work.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "platform/window_system.h"

namespace {
constexpr const char* kName = "IdleWork";
}  // namespace

TIdleWork::TIdleWork(QWidget* window, std::deque<std::function<void()>> steps)
    : QObject(window), steps_(std::move(steps)) {
  setObjectName(kName);
  window->installEventFilter(this);
}

bool TIdleWork::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Paint && !started_) {
    started_ = true;
    watched->removeEventFilter(this);
    // Queued behind the frame being painted.
    QTimer::singleShot(0, this, &TIdleWork::Start);
  }
  return QObject::eventFilter(watched, event);
}

// The work waits until the window system has drawn the first frame, not only received it: work
// done while the X server still draws it competes with the server for the processor, and would
// count in the start-up's memory.
void TIdleWork::Start() {
  WaitUntilDrawn();
  Next();
}

void TIdleWork::Next() {
  if (steps_.empty()) return deleteLater();
  const std::function<void()> step = std::move(steps_.front());
  steps_.pop_front();
  step();
  QTimer::singleShot(0, this, &TIdleWork::Next);
}

bool HasIdleWork(const QWidget* window) {
  return window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly) != nullptr;
}

void DrawUnseen(QWidget* control) {
  // Strip by strip into one small canvas, which costs a fraction of the control's size.
  constexpr int kStripHeight = 64;
  QImage canvas(control->width(), kStripHeight, QImage::Format_ARGB32_Premultiplied);
  for (int top = 0; top < control->height(); top += kStripHeight) {
    control->render(&canvas, QPoint(), QRegion(0, top, control->width(), kStripHeight));
  }
}

void DrawWindowBandUnseen(QWidget* window, int top, int height) {
  if (window->isVisible()) return;
  window->winId();  // a window's buffer comes with its native window
  QBackingStore* buffer = window->backingStore();
  if (!buffer) return;
  if (buffer->size() != window->size()) buffer->resize(window->size());
  const QRect band = QRect(0, top, window->width(), height) & window->rect();
  buffer->beginPaint(band);
  window->render(buffer->paintDevice(), band.topLeft(), band);
  buffer->endPaint();
}
