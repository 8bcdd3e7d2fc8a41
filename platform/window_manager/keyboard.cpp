// Where the keyboard goes when a window of the program goes: the program says it, rather than
// leave it to each window manager's own choice.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

namespace {

// The major opcode of the X Input extension, through which Qt takes the mouse; 0 if there is none.
uint8_t InputExtension(xcb_connection_t* c) {
  static const uint8_t opcode = [c] {
    constexpr std::string_view kName = "XInputExtension";
    std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
        xcb_query_extension_reply(c, xcb_query_extension(c, kName.size(), kName.data()), nullptr),
        &std::free);
    return reply && reply->present ? reply->major_opcode : uint8_t{0};
  }();
  return opcode;
}

// A key, a button or a touch pressed: the user's word, which nothing may overrule.
bool IsPress(xcb_connection_t* c, const xcb_generic_event_t* event) {
  switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_BUTTON_PRESS:
      return true;
    case XCB_GE_GENERIC: {
      const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
      constexpr uint16_t kKeyPress = 2, kButtonPress = 4, kTouchBegin = 18;  // XI2's event types
      const uint16_t type = generic->event_type;
      return generic->extension == InputExtension(c) &&
             (type == kKeyPress || type == kButtonPress || type == kTouchBegin);
    }
    default:
      return false;
  }
}

// Whether the X window is one of the program's shown windows.
bool IsShownWindowOfOurs(xcb_window_t id) {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(), [id](const QWidget* window) {
    return window->isVisible() && window->internalWinId() == id;
  });
}

// Window managers move the keyboard on when a window goes, some in several steps, and may take
// the program's request for stale meanwhile. As a box over a page closes, xfwm4 first notes the
// page, under the pointer, as having the keyboard, ignores the request for the page as already
// met, then hands the keyboard to the main window, as it prefers windows that are on the taskbar.
// So for a moment after asking, until the user presses anything, each move of the keyboard to
// another window of the program is answered with the request again.
class TKeyboardClaim : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit TKeyboardClaim(QObject* parent) : QObject(parent) {
    expiry_.setSingleShot(true);
    expiry_.setInterval(kHold);
    connect(&expiry_, &QTimer::timeout, this, [this] { window_ = nullptr; });
  }

  void Start(xcb_connection_t* c, xcb_window_t root, QWidget* window) {
    window_ = window;
    id_ = WindowOf(window);
    root_ = root;
    retries_ = kRetries;
    expiry_.start();
    RequestActivation(c, root_, id_);
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    xcb_connection_t* c = Connection();
    if (!window_ || type != "xcb_generic_event_t" || !c) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if (IsPress(c, event)) {
      window_ = nullptr;
    } else if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
      const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
      if (notify->window != root_ || notify->atom != active) return false;
      const std::vector<uint32_t> now = Values(c, root_, active, XCB_ATOM_WINDOW);
      if (now.empty() || now[0] == id_ || !IsShownWindowOfOurs(now[0])) return false;
      if (retries_-- > 0 && window_->isVisible()) RequestActivation(c, root_, id_);
    }
    return false;
  }

 private:
  static constexpr std::chrono::milliseconds kHold{1000};
  static constexpr int kRetries = 3;

  QPointer<QWidget> window_;
  xcb_window_t id_ = XCB_WINDOW_NONE;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  int retries_ = 0;
  QTimer expiry_;
};

}  // namespace

void GiveKeyboardBack(QWidget* window) {
  xcb_connection_t* c = Connection();
  const xcb_window_t id = WindowOf(window);
  const xcb_window_t root = c ? RootOf(c, id) : xcb_window_t{XCB_WINDOW_NONE};
  // Without a window manager that takes such requests, Qt gives the window the focus itself.
  if (!c || !Supports(c, root, "_NET_ACTIVE_WINDOW")) return window->activateWindow();
  static QPointer<TKeyboardClaim> claim;
  if (!claim) {
    claim = new TKeyboardClaim(qApp);
    qApp->installNativeEventFilter(claim);
  }
  claim->Start(c, root, window);
}

void HandKeyboardOver(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c || !window->isVisible()) return;
  // "Now" rather than the time of the key that closes the box: the server drops a change of
  // focus stamped earlier than the last one, and Qt's own may have come later.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, WindowOf(window), XCB_CURRENT_TIME);
  xcb_flush(c);
}
