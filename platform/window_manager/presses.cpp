// Which of the program's windows a press of the pointer's buttons lands on, its frame included.
// The window manager takes a press on the frame (the title bar) for itself, and with it
// activates the window, so the program learns of such a press only from the X server's raw
// events, which come to every program that asks for them, ahead of what the press makes the
// window manager do.
#include <xcb/xinput.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <map>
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
  TPressWatch(std::function<std::vector<QWidget*>()> windows, std::function<void(QWidget*)> pressed,
              uint8_t xinput)
      : QObject(qApp),
        windows_(std::move(windows)),
        pressed_(std::move(pressed)),
        xinput_(xinput) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    xcb_connection_t* c = Connection();
    if (type != "xcb_generic_event_t" || !c) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t kind = event->response_type & 0x7f;
    if (kind == XCB_REPARENT_NOTIFY) {
      // The window manager framed a window anew, or took its frame away.
      topLevels_.erase(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window);
      return false;
    }
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (kind == XCB_GE_GENERIC && generic->extension == xinput_ &&
        generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS) {
      if (QWidget* window = WindowUnderPointer(c)) pressed_(window);
    }
    return false;
  }

 private:
  // Where the pointer is now is where it was pressed, but for a hand that moves on within the
  // moment it takes the event to arrive. Every press on the screen comes here, those on other
  // programs' windows too: one round trip each, once each window's frame is known.
  QWidget* WindowUnderPointer(xcb_connection_t* c) {
    const std::vector<QWidget*> windows = windows_();
    if (windows.empty()) return nullptr;
    const xcb_window_t root = RootOf(c, WindowOf(windows.front()));
    TReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr), &std::free);
    if (!pointer || pointer->child == XCB_WINDOW_NONE) return nullptr;
    for (QWidget* window : windows) {
      if (!window->isVisible()) continue;
      const xcb_window_t id = WindowOf(window);
      auto known = topLevels_.find(id);
      if (known == topLevels_.end()) known = topLevels_.emplace(id, TopLevelOf(c, id)).first;
      if (known->second == pointer->child) return window;
    }
    return nullptr;
  }

  std::function<std::vector<QWidget*>()> windows_;
  std::function<void(QWidget*)> pressed_;
  uint8_t xinput_;
  std::map<xcb_window_t, xcb_window_t> topLevels_;  // each window's frame, once known
};

}  // namespace

void WatchPresses(std::function<std::vector<QWidget*>()> windows,
                  std::function<void(QWidget*)> pressed) {
  xcb_connection_t* c = Connection();
  if (!c || !qApp) return;
  const xcb_query_extension_reply_t* xinput = xcb_get_extension_data(c, &xcb_input_id);
  if (!xinput || !xinput->present) return;
  // The raw events of every pointer, on the root: they come whoever holds the pointer.
  struct {
    xcb_input_event_mask_t head;
    uint32_t mask;
  } selection{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS};
  xcb_input_xi_select_events(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 1,
                             &selection.head);
  xcb_flush(c);
  static QPointer<TPressWatch> watch;
  delete watch;
  watch = new TPressWatch(std::move(windows), std::move(pressed), xinput->major_opcode);
  qApp->installNativeEventFilter(watch);
}
