#include "platform/acted_in.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget> actedIn;

// A menu is a window of its own, shown for the window it opened from.
QWidget* WindowOf(QWidget* widget) {
  QWidget* window = widget->window();
  while (window->windowType() == Qt::Popup && window->parentWidget()) {
    window = window->parentWidget()->window();
  }
  return window;
}

class TPressWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) {
      if (auto* widget = qobject_cast<QWidget*>(watched)) actedIn = WindowOf(widget);
    }
    return false;
  }
};

}  // namespace

void FollowWhereTheUserActs() {
  static TPressWatch* watch = nullptr;
  if (watch || !qApp) return;
  watch = new TPressWatch(qApp);
  qApp->installEventFilter(watch);
  // Once another window has the keyboard, the user acts there.
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, watch, [](QWindow* focused) {
    if (focused && actedIn && actedIn->windowHandle() != focused) actedIn = nullptr;
  });
}

QWidget* WindowActedIn() {
  if (actedIn && actedIn->isVisible()) return actedIn;
  return QApplication::activeWindow();
}
