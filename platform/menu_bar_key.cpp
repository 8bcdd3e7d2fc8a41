#include "platform/menu_bar_key.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <memory>

namespace {

constexpr const char* kShortcutName = "MenuBarKey";
constexpr const char* kWaitName = "MenuBarKeyWait";
// How long F10 on a page waits for the window manager to make the menu bar's window active. One
// that refuses leaves nothing pending after it, to open the menu bar at a later activation.
constexpr std::chrono::milliseconds kActivationWait(2000);

// QMenuBar has no call that enters its keyboard mode. It enters it, or leaves it, when its
// window sees Alt pressed alone (the ShortcutOverride that comes before the press) and then
// released; it watches the window for the first and the whole application for the second.
// F10 plays just those two events to the window. A key event for Alt reports its modifiers
// with Alt's own flipped, as the keyboard state is after the key: made with none, the press
// reports Alt held, as the menu bar expects, and the release made with Alt reports none.
void ActLikeAlt(QWidget* window) {
  QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(window, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(window, &release);
}

std::function<void(QWidget*)> menuBarCalled;

// The shown window that holds the program's menu bar.
QWidget* MenuBarWindow() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && window->findChild<QMenuBar*>()) return window;
  }
  return nullptr;
}

// The menu bar takes the keyboard only in the active window, and on X11 the window manager
// makes a window active some moments after it is asked to. Asking again starts the wait again.
void ActLikeAltOnceActive(QWidget* window) {
  if (window->isActiveWindow()) return ActLikeAlt(window);
  delete window->findChild<QObject*>(kWaitName, Qt::FindDirectChildrenOnly);
  auto* wait = new QObject(window);
  wait->setObjectName(kWaitName);
  // The first window to take the keyboard ends the wait, whichever it is.
  auto ending = std::make_shared<QMetaObject::Connection>();
  *ending = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, wait,
                             [wait, window, ending](QWindow* now) {
                               if (!now) return;  // between two windows
                               QObject::disconnect(*ending);
                               if (now == window->windowHandle()) ActLikeAlt(window);
                               wait->deleteLater();
                             });
  QTimer::singleShot(kActivationWait, wait, [wait] { wait->deleteLater(); });
  window->raise();
  window->activateWindow();
}

}  // namespace

void AddMenuBarKey(QWidget* window) {
  if (window->findChild<QShortcut*>(kShortcutName, Qt::FindDirectChildrenOnly)) return;
  auto* shortcut = new QShortcut(Qt::Key_F10, window);
  shortcut->setObjectName(kShortcutName);
  QObject::connect(shortcut, &QShortcut::activated, window, [window] {
    QWidget* menuBarWindow = MenuBarWindow();
    if (!menuBarWindow) return;
    if (menuBarWindow != window && menuBarCalled) menuBarCalled(menuBarWindow);
    ActLikeAltOnceActive(menuBarWindow);
  });
}

void WatchMenuBarCalls(std::function<void(QWidget* menuBarWindow)> broughtInFront) {
  menuBarCalled = std::move(broughtInFront);
}

void LeaveMenuBarKeyboard(QWidget* window) {
  if (!window) return;
  QWidget* focus = window->focusWidget();
  auto* bar = qobject_cast<QMenuBar*>(focus);
  if (!bar || !bar->hasFocus()) return;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &escape);
}

// In the keyboard mode the bar has the focus, which hovering with the mouse never gives it.
void TKeyboardPickStyle::drawControl(ControlElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
  const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
  if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget &&
      widget->hasFocus()) {
    QStyleOptionMenuItem picked = *item;
    picked.state |= State_Sunken;
    return QProxyStyle::drawControl(element, &picked, painter, widget);
  }
  QProxyStyle::drawControl(element, option, painter, widget);
}
