#include "platform/menu_bar_key.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QShortcut>
#include <QStyleOptionMenuItem>

namespace {

constexpr const char* kShortcutName = "MenuBarKey";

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

}  // namespace

void AddMenuBarKey(QWidget* window) {
  auto* bar = window->findChild<QMenuBar*>();
  if (!bar || window->findChild<QShortcut*>(kShortcutName, Qt::FindDirectChildrenOnly)) return;
  auto* shortcut = new QShortcut(Qt::Key_F10, window);
  shortcut->setObjectName(kShortcutName);
  QObject::connect(shortcut, &QShortcut::activated, bar, [window] { ActLikeAlt(window); });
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
