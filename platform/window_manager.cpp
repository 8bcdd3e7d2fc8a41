#include "platform/window_manager.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Qt's own connection to the X server, or nullptr on any other platform.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
  static std::map<std::string, xcb_atom_t> known;
  if (auto found = known.find(name); found != known.end()) return found->second;
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.c_str()), nullptr),
      &std::free);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  if (atom != XCB_ATOM_NONE) known[name] = atom;
  return atom;
}

// A property's 32-bit values, empty when the window has no such property of that type.
std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window) {
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
  return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root) {
  return !Values(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty();
}

bool Supports(xcb_connection_t* c, xcb_window_t root, const char* feature) {
  const std::vector<uint32_t> supported = Values(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  return std::find(supported.begin(), supported.end(), Atom(c, feature)) != supported.end();
}

// _NET_FRAME_EXTENTS says left, right, top, bottom in the server's pixels.
std::optional<QMargins> ReadExtents(xcb_connection_t* c, xcb_window_t window, qreal ratio) {
  const std::vector<uint32_t> e =
      Values(c, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  auto logical = [ratio](uint32_t pixels) { return qRound(pixels / ratio); };
  return QMargins(logical(e[0]), logical(e[2]), logical(e[1]), logical(e[3]));
}

// The window's frame once the window manager has said it and kept it for `settle`, or what it
// last said by the deadline.
std::optional<QMargins> AwaitExtents(xcb_connection_t* c, xcb_window_t window, qreal ratio,
                                     std::chrono::milliseconds settle,
                                     std::chrono::steady_clock::time_point deadline) {
  std::optional<QMargins> frame;
  auto since = std::chrono::steady_clock::now();
  for (auto now = since; now < deadline; now = std::chrono::steady_clock::now()) {
    const std::optional<QMargins> said = ReadExtents(c, window, ratio);
    if (said != frame) {
      frame = said;
      since = now;
    }
    if (frame && now - since >= settle) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return frame;
}

void CopyProperty(xcb_connection_t* c, xcb_window_t from, xcb_window_t to, xcb_atom_t property) {
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, from, property, XCB_ATOM_ANY, 0, 1024),
                             nullptr),
      &std::free);
  if (!reply || reply->type == XCB_ATOM_NONE) return;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, to, property, reply->type, reply->format,
                      xcb_get_property_value_length(reply.get()) * 8 / reply->format,
                      xcb_get_property_value(reply.get()));
}

void AddStates(xcb_connection_t* c, xcb_window_t window, std::initializer_list<const char*> names) {
  const xcb_atom_t property = Atom(c, "_NET_WM_STATE");
  std::vector<uint32_t> states = Values(c, window, property, XCB_ATOM_ATOM);
  for (const char* name : names) {
    const xcb_atom_t state = Atom(c, name);
    if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, states.size(),
                      states.data());
}

// A window like `model`, at its place and size, that the window manager frames but keeps
// iconified and out of every list: where it answers only for a window it manages, the
// stand-in's frame tells the model's before the model appears.
xcb_window_t MapStandIn(xcb_connection_t* c, xcb_window_t root, xcb_window_t model) {
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, model), nullptr), &std::free);
  if (!geometry) return XCB_WINDOW_NONE;
  const xcb_window_t standIn = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, standIn, root, geometry->x, geometry->y,
                    geometry->width, geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  for (const char* name : {"WM_CLASS", "_NET_WM_WINDOW_TYPE", "_MOTIF_WM_HINTS"}) {
    CopyProperty(c, model, standIn, Atom(c, name));
  }
  constexpr uint32_t kStateHint = 1u << 1, kIconic = 3;
  const uint32_t hints[9] = {kStateHint, 0, kIconic};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, standIn, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                      9, hints);
  AddStates(c, standIn,
            {"_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
             "_KDE_NET_WM_STATE_SKIP_SWITCHER"});
  xcb_map_window(c, standIn);
  xcb_flush(c);
  return standIn;
}

// Sends the window manager a request about the window, with up to three values.
void Request(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, const char* type,
             std::initializer_list<uint32_t> values = {}) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = Atom(c, type);
  std::copy(values.begin(), values.end(), request.data.data32);
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(c);
}

// Windows whose frame was asked for, and the window where the answer appears: the window
// itself, or the stand-in framed in its place.
struct TAsked {
  xcb_window_t answerOn;
  bool standIn;
};
std::map<xcb_window_t, TAsked> asked;

// How long a frame said by a window manager that passes through others on the way must stand to
// be the frame it settles on: mutter 48 took a tenth of a second from the first to the last.
constexpr std::chrono::milliseconds kFrameSettle(200);

// The stand-in outlives the answer by a while: a window manager that frames windows in a client
// of its own (mutter 48) would otherwise hand the stand-in's frame, at the stand-in's size, to
// the window as it appears, and resize it on screen.
constexpr std::chrono::seconds kStandInKept(2);

void Forget(xcb_window_t window) {
  auto found = asked.find(window);
  if (found == asked.end()) return;
  if (found->second.standIn) {
    QTimer::singleShot(kStandInKept, qApp, [standIn = found->second.answerOn] {
      if (xcb_connection_t* c = Connection()) {
        xcb_destroy_window(c, standIn);
        xcb_flush(c);
      }
    });
  }
  asked.erase(found);
}

// Passes on each frame the window manager settles on around the mapped window. Before its first
// mapping the window's frame extents are the answer to the request, which FrameExtents has read
// and may have found wanting (an empty frame): read late from the event queue, after the first
// show, that answer would undo the fit made from the stand-in. Once mapped, some window managers
// still pass through other frames on the way: as it takes a window in, mutter 48 says an empty
// frame, then one with a smaller title bar, then the real one, over a tenth of a second, while
// the client that draws its frames makes the frame. Only a frame that stands for a while counts.
class TFrameWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  using QObject::QObject;

  void Add(QWidget* window, std::function<void(QMargins)> changed) {
    auto* settled = new QTimer(this);
    settled->setSingleShot(true);
    settled->setInterval(kSettleTime);
    watched_.push_back(
        std::make_unique<TWatched>(TWatched{window, static_cast<xcb_window_t>(window->winId()),
                                            std::move(changed), settled, false, std::nullopt}));
    TWatched* w = watched_.back().get();
    connect(settled, &QTimer::timeout, this, [w] {
      if (w->window && w->mapped && w->frame) w->changed(*w->frame);
    });
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    xcb_connection_t* c = Connection();
    if (!c) return false;
    switch (event->response_type & 0x7f) {
      case XCB_MAP_NOTIFY:
        // The frame it was mapped with: set before the mapping, its change was not followed.
        Follow(c, static_cast<const xcb_map_notify_event_t*>(message)->window, true);
        break;
      case XCB_UNMAP_NOTIFY:
        Follow(c, static_cast<const xcb_unmap_notify_event_t*>(message)->window, false);
        break;
      case XCB_PROPERTY_NOTIFY:
        if (const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            notify->atom == Atom(c, "_NET_FRAME_EXTENTS")) {
          Report(c, notify->window);
        }
        break;
    }
    return false;
  }

 private:
  static constexpr std::chrono::milliseconds kSettleTime{300};

  struct TWatched {
    QPointer<QWidget> window;
    xcb_window_t id;
    std::function<void(QMargins)> changed;
    QTimer* settled;
    bool mapped = false;
    std::optional<QMargins> frame;
  };

  void Follow(xcb_connection_t* c, xcb_window_t id, bool mapped) {
    for (const auto& w : watched_) {
      if (w->id == id) w->mapped = mapped;
    }
    if (mapped) Report(c, id);
  }

  void Report(xcb_connection_t* c, xcb_window_t id) {
    for (const auto& w : watched_) {
      if (w->id != id || !w->window || !w->mapped) continue;
      if (auto frame = ReadExtents(c, w->id, w->window->devicePixelRatioF())) {
        w->frame = frame;
        w->settled->start();
      }
    }
  }

  std::vector<std::unique_ptr<TWatched>> watched_;
};

// Asks the window manager to make the window active, with no time of its own (CurrentTime): the
// window manager takes the request as made now. Qt stamps its own with the time of the last input,
// and the X server ignores a change of focus stamped earlier than the last one made.
void RequestActivation(xcb_connection_t* c, xcb_window_t root, xcb_window_t window) {
  constexpr uint32_t kFromApplication = 1;
  Request(c, root, window, "_NET_ACTIVE_WINDOW", {kFromApplication, XCB_CURRENT_TIME});
}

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
    id_ = static_cast<xcb_window_t>(window->winId());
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

void AskFrameExtents(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = RootOf(c, id);
  if (!WindowManagerRuns(c, root)) return;
  Forget(id);
  if (Supports(c, root, "_NET_REQUEST_FRAME_EXTENTS")) {
    Request(c, root, id, "_NET_REQUEST_FRAME_EXTENTS");
    asked[id] = {id, false};
  } else if (const xcb_window_t standIn = MapStandIn(c, root, id)) {
    asked[id] = {standIn, true};
  }
}

std::optional<QMargins> FrameExtents(QWidget* window, std::chrono::milliseconds wait) {
  xcb_connection_t* c = Connection();
  if (!c) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const qreal ratio = window->devicePixelRatioF();
  const auto found = asked.find(id);
  if (found == asked.end()) return ReadExtents(c, id, ratio);
  const auto start = std::chrono::steady_clock::now();
  std::optional<QMargins> frame =
      AwaitExtents(c, found->second.answerOn, ratio, std::chrono::milliseconds(0),
                   start + (found->second.standIn ? wait : wait / 2));
  // A window manager may answer the request with an empty frame before it knows the frame it
  // will draw, or not answer at all: a stand-in that it frames tells the truth, an empty frame
  // included. One that answers empty (mutter 48, whose frames a client of its own draws) passes
  // through other frames as it takes the stand-in in, so its word counts once it stands.
  if (!found->second.standIn && (!frame || frame->isNull())) {
    if (const xcb_window_t standIn = MapStandIn(c, RootOf(c, id), id)) {
      found->second = {standIn, true};
      const auto settle = frame ? kFrameSettle : std::chrono::milliseconds(0);
      if (auto framed = AwaitExtents(c, standIn, ratio, settle, start + wait)) frame = framed;
    }
  }
  Forget(id);
  return frame;
}

void WatchFrameExtents(QWidget* window, std::function<void(QMargins)> changed) {
  if (!Connection()) return;
  static QPointer<TFrameWatch> watch;
  if (!watch) {
    watch = new TFrameWatch(qApp);
    qApp->installNativeEventFilter(watch);
  }
  watch->Add(window, std::move(changed));
}

void KeepOffTaskbar(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  // The switcher's state is KDE's; other window managers leave out of Alt+Tab what they leave
  // out of the taskbar.
  AddStates(c, static_cast<xcb_window_t>(window->winId()),
            {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
             "_KDE_NET_WM_STATE_SKIP_SWITCHER"});
}

void SetIconName(QWidget* window, const QString& name) {
  window->setWindowIconText(name);  // Qt says it as _NET_WM_ICON_NAME
  xcb_connection_t* c = Connection();
  if (!c) return;
  // and the older name that window managers without EWMH read, encoded as Qt encodes WM_NAME.
  const QByteArray text = name.toUtf8();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      XCB_ATOM_WM_ICON_NAME, Atom(c, "UTF8_STRING"), 8, text.size(),
                      text.constData());
}

void GiveKeyboardBack(QWidget* window) {
  xcb_connection_t* c = Connection();
  const auto id = static_cast<xcb_window_t>(window->winId());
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
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                      XCB_CURRENT_TIME);
  xcb_flush(c);
}

// ---------------------------------------------------------------------------------------------
// The desktop entry a window belongs to

namespace desktop_entry {
namespace {

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> Own(Reply* reply) {
  return {reply, &std::free};
}

// The properties that name the entry, after the type of their value.
constexpr std::string_view kAtoms[] = {"UTF8_STRING", "_KDE_NET_WM_DESKTOP_FILE",
                                       "_GTK_APPLICATION_ID"};

}  // namespace
}  // namespace desktop_entry

void SetDesktopEntry(QWidget* window, const QString& desktopFileName) {
  using desktop_entry::kAtoms;
  using desktop_entry::Own;
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  const QByteArray name = desktopFileName.toUtf8();
  if (!c || name.isEmpty()) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // Each batch of questions goes out before its first answer is awaited: two round trips in all.
  xcb_intern_atom_cookie_t interned[std::size(kAtoms)];
  for (std::size_t i = 0; i < std::size(kAtoms); ++i) {
    interned[i] = xcb_intern_atom(c, 0, kAtoms[i].size(), kAtoms[i].data());
  }
  xcb_atom_t atoms[std::size(kAtoms)] = {};
  for (std::size_t i = 0; i < std::size(kAtoms); ++i) {
    if (auto reply = Own(xcb_intern_atom_reply(c, interned[i], nullptr))) atoms[i] = reply->atom;
  }
  xcb_get_property_cookie_t said[std::size(kAtoms)] = {};
  for (std::size_t i = 1; i < std::size(kAtoms); ++i) {
    said[i] = xcb_get_property(c, 0, id, atoms[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
  }
  for (std::size_t i = 1; i < std::size(kAtoms); ++i) {
    const auto reply = Own(xcb_get_property_reply(c, said[i], nullptr));
    // A property Qt has set already is Qt's.
    if (!reply || reply->type != XCB_ATOM_NONE || atoms[0] == XCB_ATOM_NONE) continue;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[i], atoms[0], 8, name.size(),
                        name.constData());
  }
  xcb_flush(c);
}
