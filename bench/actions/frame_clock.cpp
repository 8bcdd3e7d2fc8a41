#include "bench/actions/frame_clock.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char* kBenchObject = "bench";

// The program's window that owns the native window, if any.
QWidget* WidgetOf(QWindow* window) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowHandle() == window) return widget;
  }
  return nullptr;
}

// The window that an event of this kind paints or shows on screen, or nullptr.
QWidget* PaintedWindow(QObject* receiver, const QEvent* event, bool paintedInside) {
  switch (event->type()) {
    case QEvent::Paint:
      // A native window is told to paint too; its widgets' paints are what draw it.
      return receiver->isWidgetType() ? static_cast<QWidget*>(receiver)->window() : nullptr;
    case QEvent::UpdateRequest:
      // Nothing was dirty: nothing was drawn or flushed.
      if (!paintedInside) return nullptr;
      if (receiver->isWidgetType()) return static_cast<QWidget*>(receiver)->window();
      return receiver->isWindowType() ? WidgetOf(static_cast<QWindow*>(receiver)) : nullptr;
    case QEvent::Expose: {
      // An expose flushes the window's buffer even when nothing needed drawing again.
      if (!receiver->isWindowType()) return nullptr;
      auto* window = static_cast<QWindow*>(receiver);
      return window->isExposed() ? WidgetOf(window) : nullptr;
    }
    default:
      return nullptr;
  }
}

}  // namespace

void TFrameClock::Start() {
  painted_.clear();
  started_ = Clock::now();
  lastEnd_ = started_;
}

void MarkBenchObject(QObject* object) {
  object->setObjectName(kBenchObject);
}

bool IsBenchObject(const QObject* object) {
  return object->objectName() == QLatin1String(kBenchObject);
}

void TFrameClock::Delivered(QObject* receiver, const QEvent* event, long paintsBefore,
                            bool benchOwn) {
  if (!benchOwn) lastActivity_ = Clock::now();
  // The receiver may be gone: deleting it may have been the event's point.
  if (event->type() == QEvent::DeferredDelete) return;
  if (event->type() == QEvent::Paint && receiver->isWidgetType()) ++paints_;
  if (QWidget* window = PaintedWindow(receiver, event, paints_ != paintsBefore)) Stamp(window);
}

void TFrameClock::Stamp(QWidget* window) {
  const Clock::time_point now = Clock::now();
  lastEnd_ = now;
  const bool box = qobject_cast<QDialog*>(window) && window->isModal();
  const auto [entry, first] =
      painted_.try_emplace(window, TPainted{window->windowTitle(), box, now, now});
  entry->second.LastEnd = now;
  if (first && onFirstPaint_) onFirstPaint_(window);
}

bool TStampingApplication::notify(QObject* receiver, QEvent* event) {
  const long paintsBefore = clock_.Paints();
  const bool benchOwn = IsBenchObject(receiver);
  const bool result = QApplication::notify(receiver, event);
  clock_.Delivered(receiver, event, paintsBefore, benchOwn);
  return result;
}
