// Which presses of the pointer's buttons land on a window, its frame included. The window
// manager takes a press on the frame (the title bar) for itself, and with it activates the
// window, so the program learns of such a press only from the X server's raw events, which come
// to every program that asks for them, ahead of what the press makes the window manager do.
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

namespace {

template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// The window just below the root that holds the window: its frame, or itself where it has none.
xcb_window_t TopLevelOf(xcb_connection_t* c, xcb_window_t window) {
  for (;;) {
    TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr),
                                        &std::free);
    if (!tree || tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) return window;
    window = tree->parent;
  }
}

class TPressWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  TPressWatch(QWidget* window, std::function<void()> pressed, uint8_t xinput)
      : QObject(window), window_(window), pressed_(std::move(pressed)), xinput_(xinput) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    xcb_connection_t* c = Connection();
    if (!window_ || type != "xcb_generic_event_t" || !c) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_REPARENT_NOTIFY) {
      // The window manager framed the window anew (or took the frame away).
      const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
      if (reparent->window == window_->internalWinId()) topLevel_ = XCB_WINDOW_NONE;
      return false;
    }
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (kind != XCB_GE_GENERIC || generic->extension != xinput_ ||
        generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS) {
      return false;
    }
    // Where the pointer is now is where it was pressed, but for a hand that moves on within
    // the moment it takes this event to arrive. Every press on the screen comes here, those on
    // other programs' windows too: one round trip each.
    const xcb_window_t id = WindowOf(window_);
    if (root_ == XCB_WINDOW_NONE) root_ = RootOf(c, id);
    TReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root_), nullptr), &std::free);
    if (!pointer || pointer->child == XCB_WINDOW_NONE) return false;
    if (topLevel_ == XCB_WINDOW_NONE) topLevel_ = TopLevelOf(c, id);
    if (pointer->child == topLevel_) pressed_();
    return false;
  }

 private:
  QPointer<QWidget> window_;
  std::function<void()> pressed_;
  uint8_t xinput_;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_window_t topLevel_ = XCB_WINDOW_NONE;  // the window's frame, once known
};

}  // namespace

void WatchPresses(QWidget* window, std::function<void()> pressed) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
  if (!xinput || !xinput->present) return;
  // The raw events of every pointer, on the root: they come whoever holds the pointer.
  struct {
    xcb_input_event_mask_t head;
    uint32_t mask;
  } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
  xcb_input_xi_select_events(c, RootOf(c, WindowOf(window)), 1, &selection.head);
  xcb_flush(c);
  qApp->installNativeEventFilter(new TPressWatch(window, std::move(pressed), xinput->major_opcode));
}
