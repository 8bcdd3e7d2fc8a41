#include "platform/form.h"

#include "platform/accessible.h"
#include "platform/acted_in.h"
#include "platform/context_menu.h"
#include "platform/menu_bar_key.h"
#include "platform/window_manager.h"

TForm::TForm(const QString& caption, QRect client, TFrame frame)
    : QWidget(nullptr, Qt::Window), place_(client.translated(ScreenOrigin())), frame_(frame) {
  static const bool readable = (QAccessible::installFactory(FormAccessible), true);
  (void)readable;
  FollowWhereTheUserActs();
  setObjectName(caption);
  setWindowTitle(caption);
  if (frame == TFrame::Borderless) {
    setWindowFlag(Qt::FramelessWindowHint);
    // Only the main window keeps the program running; it ends the run even with pages shown.
    setAttribute(Qt::WA_QuitOnClose, false);
  }
  move(place_.topLeft());
  resize(place_.size());
}

void TForm::EnsureControls() {
  if (built_) return;
  built_ = true;
  CreateControls();
  Sync();
}

void TForm::setVisible(bool visible) {
  if (visible) EnsureControls();
  // The main window is the program's one entry in the desktop's lists of windows, and the
  // others are where it is, part of it.
  const bool othersAppearing = visible && !isVisible() && frame_ == TFrame::Borderless;
  if (othersAppearing) {
    KeepOffTaskbar(this);
    KeepShadowOff(this);
  }
  QWidget::setVisible(visible);
  if (!visible) return;
  if (othersAppearing) JoinMainWindowsWorkspace(this);
  // Only now is there a native window, and it may be a new one.
  FollowContextMenuRules(this);
  AddMenuBarKey(this);
}

void TForm::SetShown(bool shown, bool activate) {
  if (shown == isVisible()) return;
  if (!shown) {
    hide();
    return;
  }
  // A window the desktop minimized by itself comes back as it was laid out, not minimized.
  setWindowState(windowState() & ~Qt::WindowMinimized);
  // A window that is not to take the keyboard says so as it is mapped: window managers give
  // the keyboard to a window they map, some of them a moment after the one meant for it.
  setAttribute(Qt::WA_ShowWithoutActivating, !activate);
  show();
  raise();
  if (activate) activateWindow();
}
