// The frame the window manager draws around the main window: asked for before the window first
// appears, and followed while it is shown.
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

namespace {

// A frame in the X server's pixels, as the window manager says or draws it.
using TPixels = QMargins;

// _NET_FRAME_EXTENTS says left, right, top, bottom in the server's pixels.
std::optional<TPixels> SaidFrame(xcb_connection_t* c, xcb_window_t window) {
  const std::vector<uint32_t> e =
      Values(c, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  const auto side = [](uint32_t pixels) { return static_cast<int>(pixels); };
  return TPixels(side(e[0]), side(e[2]), side(e[1]), side(e[3]));
}

template <typename Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

// The frame the window manager drew: the window's place in its frame window, the ancestor just
// below the root; nothing where it keeps the window unframed in X (a compositor that draws the
// frame itself).
std::optional<TPixels> DrawnFrame(xcb_connection_t* c, xcb_window_t window) {
  xcb_window_t frame = window;
  for (;;) {
    const TReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr), &std::free);
    if (!tree) return std::nullopt;
    if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) break;
    frame = tree->parent;
  }
  if (frame == window) return std::nullopt;
  const TReply<xcb_get_geometry_reply_t> outer(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr), &std::free);
  const TReply<xcb_get_geometry_reply_t> inner(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
  const TReply<xcb_translate_coordinates_reply_t> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, frame, 0, 0),
                                      nullptr),
      &std::free);
  if (!outer || !inner || !at) return std::nullopt;
  return TPixels(at->dst_x, at->dst_y, outer->width - at->dst_x - inner->width,
                 outer->height - at->dst_y - inner->height);
}

// The frame around the window in its own pixels. Where the window manager draws its frame just
// `ratio` times as big as it says, it has said it in the desktop's pixels, not the X server's
// (kwin 5.27 in a Wayland session at 2x that lets X programs scale themselves: it says a title
// bar of 37 and draws 74), and the frame it drew counts. Elsewhere its word stands: mutter's
// frame window holds invisible borders for resizing beside the frame it says.
QMargins Frame(TPixels said, std::optional<TPixels> drawn, qreal ratio) {
  const auto scaledBy = [ratio](int drawnSide, int saidSide) {
    return std::abs(drawnSide - saidSide * ratio) <= 1;
  };
  if (drawn && *drawn != said && ratio > 1 && scaledBy(drawn->left(), said.left()) &&
      scaledBy(drawn->top(), said.top()) && scaledBy(drawn->right(), said.right()) &&
      scaledBy(drawn->bottom(), said.bottom())) {
    said = *drawn;
  }
  const auto logical = [ratio](int pixels) { return qRound(pixels / ratio); };
  return QMargins(logical(said.left()), logical(said.top()), logical(said.right()),
                  logical(said.bottom()));
}

// The window's frame in its own pixels, as the window manager says it and draws it.
std::optional<QMargins> ReadExtents(xcb_connection_t* c, xcb_window_t window, qreal ratio) {
  const std::optional<TPixels> said = SaidFrame(c, window);
  if (!said) return std::nullopt;
  // Without a scale the two pixels are one: no need to ask the server for the frame window.
  return Frame(*said, ratio > 1 ? DrawnFrame(c, window) : std::nullopt, ratio);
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
    watched_.push_back(std::make_unique<TWatched>(
        TWatched{window, WindowOf(window), std::move(changed), settled, false, std::nullopt}));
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

}  // namespace

void AskFrameExtents(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_window_t id = WindowOf(window);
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
  const xcb_window_t id = WindowOf(window);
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
