#include "platform/window_system.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

void WaitUntilDrawn() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11) return;
  // The server answers requests in order: once it has answered this one, it has done the rest.
  xcb_connection_t* c = x11->connection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
