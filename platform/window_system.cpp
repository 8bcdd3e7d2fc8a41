#include "platform/window_system.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>

void WaitUntilDrawn() {
  // Qt's offscreen platform answers as X11 too, but with no connection.
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return;
  // The server answers requests in order: once it has answered this one, it has done the rest.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}
