// What the desktop's taskbars, pagers and window switchers show of the program's windows.
#include <QWidget>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

void KeepOffTaskbar(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  // The switcher's state is KDE's; other window managers leave out of Alt+Tab what they leave
  // out of the taskbar.
  AddStates(c, WindowOf(window),
            {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
             "_KDE_NET_WM_STATE_SKIP_SWITCHER"});
}

void SetIconName(QWidget* window, const QString& name) {
  window->setWindowIconText(name);  // Qt says it as _NET_WM_ICON_NAME
  xcb_connection_t* c = Connection();
  if (!c) return;
  // and the older name that window managers without EWMH read, encoded as Qt encodes WM_NAME.
  const QByteArray text = name.toUtf8();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, WindowOf(window), XCB_ATOM_WM_ICON_NAME,
                      Atom(c, "UTF8_STRING"), 8, text.size(), text.constData());
}
