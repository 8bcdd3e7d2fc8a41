#include "platform/idle_work.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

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
    QTimer::singleShot(0, this, &TIdleWork::Next);
  }
  return QObject::eventFilter(watched, event);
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

void DrawUnseen(QWidget* window) {
  QImage canvas(window->size(), QImage::Format_ARGB32_Premultiplied);
  window->render(&canvas);
}
