// Where the keyboard goes when a window of the program goes with it: the program hands it on
// itself, rather than leave it to each window manager's own choice.
#include <QWidget>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

void HandKeyboardOver(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c || !window->isVisible()) return;
  // "Now" rather than the time of the key that closes the box: the server drops a change of
  // focus stamped earlier than the last one, and Qt's own may have come later.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, WindowOf(window), XCB_CURRENT_TIME);
  xcb_flush(c);
}
