#include "platform/menu_bar_key.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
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

// Marks the menu picked from the keyboard as an open menu is marked. Fusion marks a menu bar
// item only while its menu is open, so after F10 or Alt nothing would show where the user is;
// in the keyboard mode the bar has the focus, which hovering with the mouse never gives it.
class TKeyboardPickStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item && (item->state & State_Selected) && widget &&
        widget->hasFocus()) {
      QStyleOptionMenuItem picked = *item;
      picked.state |= State_Sunken;
      return QProxyStyle::drawControl(element, &picked, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void AddMenuBarKey(QWidget* window) {
  auto* bar = window->findChild<QMenuBar*>();
  if (!bar || window->findChild<QShortcut*>(kShortcutName, Qt::FindDirectChildrenOnly)) return;
  auto* style = new TKeyboardPickStyle(QApplication::style()->name());
  style->setParent(bar);
  bar->setStyle(style);
  auto* shortcut = new QShortcut(Qt::Key_F10, window);
  shortcut->setObjectName(kShortcutName);
  QObject::connect(shortcut, &QShortcut::activated, bar, [window] { ActLikeAlt(window); });
}
