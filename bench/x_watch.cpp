#include "bench/x_watch.h"

#include <poll.h>
#include <sys/wait.h>
#include <xcb/damage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench_first_frame: %s\n", why.c_str());
  std::exit(1);
}

// How long the watch sleeps between looks when nothing happens: to notice the program's end, and
// to look again at a window drawn whole that did not show its frame yet.
constexpr int kIdleMs = 50;
constexpr int kRecheckMs = 2;

template <typename Reply>
using TReply = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Intern(xcb_connection_t* c, const char* name) {
  TReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Whether the process has ended, leaving it to be reaped by its parent.
bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

}  // namespace

TXWatch::TXWatch() {
  c_ = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c_)) Fail("cannot open the X display");
  const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
  if (!damage || !damage->present) Fail("the X server has no Damage extension");
  damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
  std::free(xcb_damage_query_version_reply(c_, xcb_damage_query_version(c_, 1, 1), nullptr));
  pidAtom_ = Intern(c_, "_NET_WM_PID");
  root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  // Checked, so the server watches the root before anything is started.
  if (xcb_generic_error_t* error = xcb_request_check(
          c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &events))) {
    std::free(error);
    Fail("cannot watch the root window");
  }
}

TXWatch::~TXWatch() {
  xcb_disconnect(c_);
}

// A window made on the root: its map, size and drawing are followed from now on. The program
// draws only after its map has been answered with an exposure, so nothing is missed.
void TXWatch::Watch(xcb_window_t window) {
  TWatched& watched = windows_[window];
  const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(c_, window, XCB_CW_EVENT_MASK, &events);
  watched.Damage = xcb_generate_id(c_);
  xcb_damage_create(c_, watched.Damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
  xcb_flush(c_);
}

bool TXWatch::OwnedBy(xcb_window_t window, pid_t pid) {
  TReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
    return false;
  }
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) ==
         static_cast<uint32_t>(pid);
}

void TXWatch::ClearDrawn(TWatched& watched) {
  watched.Drawn.assign(static_cast<std::size_t>(watched.Width) * watched.Height, 0);
  watched.Left = static_cast<long>(watched.Width) * watched.Height;
}

void TXWatch::OnMapped(xcb_window_t window, pid_t pid) {
  TWatched& watched = windows_[window];
  TReply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr), &std::free);
  if (!geometry) return;  // gone already
  watched.Mapped = true;
  watched.MappedAt = TClock::now();
  watched.Ours = OwnedBy(window, pid);
  watched.Width = geometry->width;
  watched.Height = geometry->height;
  ClearDrawn(watched);
}

void TXWatch::OnResized(xcb_window_t window, int width, int height) {
  auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.Mapped) return;
  TWatched& watched = found->second;
  if (watched.Width == width && watched.Height == height) return;
  // A new size is a new frame, drawn whole.
  watched.Width = width;
  watched.Height = height;
  ClearDrawn(watched);
}

bool TXWatch::OnDrawn(xcb_window_t window, const xcb_rectangle_t& area) {
  auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.Ours || !found->second.Mapped) return false;
  TWatched& w = found->second;
  const int left = std::max<int>(area.x, 0), right = std::min<int>(area.x + area.width, w.Width);
  const int top = std::max<int>(area.y, 0), bottom = std::min<int>(area.y + area.height, w.Height);
  for (int y = top; y < bottom && left < right; ++y) {
    uint8_t* row = w.Drawn.data() + static_cast<std::size_t>(y) * w.Width;
    w.Left -= std::count(row + left, row + right, uint8_t{0});
    std::fill(row + left, row + right, uint8_t{1});
  }
  return w.Left == 0;
}

std::optional<TFirstFrame> TXWatch::Handle(xcb_generic_event_t* event, pid_t pid,
                                           const std::function<bool(xcb_window_t)>& shown) {
  const uint8_t type = event->response_type & 0x7f;
  if (type == XCB_CREATE_NOTIFY) {
    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
    if (created->parent == root_) Watch(created->window);
  } else if (type == XCB_MAP_NOTIFY) {
    const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
    if (windows_.contains(mapped->window) && !windows_[mapped->window].Mapped) {
      OnMapped(mapped->window, pid);
    }
  } else if (type == XCB_UNMAP_NOTIFY) {
    // Mapped again, a window starts a new first frame.
    const auto* unmapped = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
    if (auto found = windows_.find(unmapped->window); found != windows_.end()) {
      found->second.Mapped = false;
    }
  } else if (type == XCB_CONFIGURE_NOTIFY) {
    const auto* moved = reinterpret_cast<xcb_configure_notify_event_t*>(event);
    OnResized(moved->window, moved->width, moved->height);
  } else if (type == damageEvent_) {
    const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
    if (OnDrawn(damage->drawable, damage->area)) return Confirm(damage->drawable, shown);
  }
  return std::nullopt;
}

// A window drawn whole may still not show its frame: Qt at times fills a new window black before
// its first paint, and a window manager may not have shown the window yet. It is read again at
// each drawing and, while nothing is drawn, every few milliseconds. The time is taken once the
// pixels are read, so it includes what the program drew up to then.
std::optional<TFirstFrame> TXWatch::Confirm(xcb_window_t window,
                                            const std::function<bool(xcb_window_t)>& shown) {
  TWatched& w = windows_[window];
  if (!shown(window)) return std::nullopt;
  return TFirstFrame{window, w.Width, w.Height, w.MappedAt, TClock::now()};
}

std::optional<TFirstFrame> TXWatch::ConfirmAny(const std::function<bool(xcb_window_t)>& shown) {
  for (const auto& [window, w] : windows_) {
    if (w.Ours && w.Mapped && w.Left == 0) {
      if (auto frame = Confirm(window, shown)) return frame;
    }
  }
  return std::nullopt;
}

bool TXWatch::Pending() const {
  for (const auto& [window, w] : windows_) {
    if (w.Ours && w.Mapped && w.Left == 0) return true;
  }
  return false;
}

std::optional<TFirstFrame> TXWatch::WaitForFirstFrame(
    pid_t pid, TClock::time_point deadline, const std::function<bool(xcb_window_t)>& shown) {
  pollfd connection{xcb_get_file_descriptor(c_), POLLIN, 0};
  while (true) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
      const std::optional<TFirstFrame> frame = Handle(event, pid, shown);
      std::free(event);
      if (frame) return frame;
    }
    if (xcb_connection_has_error(c_)) {
      why_ = "lost the X display";
      return std::nullopt;
    }
    if (Ended(pid)) {
      why_ = "the program ended before its first frame";
      return std::nullopt;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
    if (left.count() <= 0) {
      why_ = Pending() ? "the window drawn whole never showed its frame before the time-out"
                       : "no window of the program drawn whole before the time-out";
      return std::nullopt;
    }
    // Woken by the server at once; the wait only notices an early end of the program, or gives
    // a window drawn whole another look.
    const int wait = Pending() ? kRecheckMs : kIdleMs;
    if (poll(&connection, 1, static_cast<int>(std::min<long>(left.count(), wait))) == 0) {
      if (auto frame = ConfirmAny(shown)) return frame;
    }
  }
}

bool TXWatch::Shows(xcb_window_t window, TRect within, bool dark) {
  TReply<xcb_get_image_reply_t> image(
      xcb_get_image_reply(c_,
                          xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, within.X, within.Y,
                                        within.Width, within.Height, ~0u),
                          nullptr),
      &std::free);
  // 24-bit depth comes as 32-bit pixels, blue, green, red and a spare byte.
  if (!image || image->depth != 24) return false;
  const uint8_t* pixels = xcb_get_image_data(image.get());
  const int length = xcb_get_image_data_length(image.get());
  for (int i = 0; i + 3 < length; i += 4) {
    const int sum = pixels[i] + pixels[i + 1] + pixels[i + 2];
    if (dark ? sum < 3 * 80 : sum > 3 * 176) return true;
  }
  return false;
}
