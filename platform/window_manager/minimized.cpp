// A window the window manager minimized, shown again by the program's own choice.
#include <QWidget>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

void Unminimize(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c || !window->isVisible()) return;
  // ICCCM's way back from the iconic state: the client maps its window again. Qt does not, as
  // it takes the window for one never minimized when only the window manager minimized it.
  xcb_map_window(c, WindowOf(window));
  xcb_flush(c);
}
