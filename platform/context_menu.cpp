#include "platform/context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QWindow>
#include <utility>

namespace {

// A control with no menu of its own ignores the request, and QApplication passes it on to the
// control it lies in, up to the window.
void RequestMenu(QWidget* control, QContextMenuEvent::Reason reason, QPoint at,
                 Qt::KeyboardModifiers modifiers) {
  QContextMenuEvent request(reason, at, control->mapToGlobal(at), modifiers);
  QCoreApplication::sendEvent(control, &request);
}

// Where X11 puts the Menu key's request: on the focused control, at its text cursor (the middle
// of a control that has none).
void RequestFocusedMenu(QWidget* window) {
  QWidget* control = window->focusWidget() ? window->focusWidget() : window;
  if (!control->isEnabled()) return;
  const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
  RequestMenu(control, QContextMenuEvent::Keyboard, at, QGuiApplication::keyboardModifiers());
  // Opened from the keyboard, the menu starts on its first item, as the first Down would put it
  // (disabled items passed over as Down passes them): a screen reader speaks it at once, and
  // Enter picks it.
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
  }
}

// Watches the window's native window, which sees the window system's mouse events before any
// control does: QApplication focuses a control on any button's press before the control's own
// filters could stop it.
class TContextMenuRules : public QObject {
  Q_OBJECT

 public:
  explicit TContextMenuRules(QWidget* window);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool RightButton(const QMouseEvent* event);

  QWidget* window_;
  bool swallowing_ = false;  // a right press was kept from its control; so is its release
};

TContextMenuRules::TContextMenuRules(QWidget* window) : QObject(window), window_(window) {
  for (const QKeySequence& keys :
       {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
    auto* shortcut = new QShortcut(keys, window);
    connect(shortcut, &QShortcut::activated, this, [window] { RequestFocusedMenu(window); });
  }
}

bool TContextMenuRules::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      return RightButton(static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu:
      // X11's own request from the Menu key; the key's shortcut above asks instead.
      return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    default:
      return false;
  }
}

bool TContextMenuRules::RightButton(const QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return false;
  if (event->type() == QEvent::MouseButtonRelease) return std::exchange(swallowing_, false);
  const QPoint at = event->position().toPoint();
  QWidget* control = window_->childAt(at);
  if (!control) control = window_;
  // With a menu open, the press only closes it, as always.
  swallowing_ = !QApplication::activePopupWidget() && window_->rect().contains(at) &&
                !TakesRightClick(control);
  // On X11 the press, not the release, asks for the menu.
  if (swallowing_ && event->type() == QEvent::MouseButtonPress) {
    RequestMenu(control, QContextMenuEvent::Mouse, control->mapFrom(window_, at),
                event->modifiers());
  }
  return swallowing_;
}

}  // namespace

bool TakesRightClick(const QWidget* control) {
  for (const QWidget* part = control; part && !part->isWindow(); part = part->parentWidget()) {
    if (qobject_cast<const QLineEdit*>(part) || qobject_cast<const QPlainTextEdit*>(part) ||
        qobject_cast<const QTextEdit*>(part)) {
      return true;
    }
  }
  return false;
}

void FollowContextMenuRules(QWidget* window) {
  auto* rules = window->findChild<TContextMenuRules*>(QString(), Qt::FindDirectChildrenOnly);
  if (!rules) rules = new TContextMenuRules(window);
  // Installing it again on the same native window only moves it to the front.
  if (QWindow* native = window->windowHandle()) native->installEventFilter(rules);
}

#include "context_menu.moc"
