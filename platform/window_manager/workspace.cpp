// The program's windows share the main window's workspace. The pages and the club selector have
// no frame and no taskbar entry, so a user cannot move them to where the main window went.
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

// EWMH's _NET_WM_DESKTOP: a workspace's number, or every workspace.
std::optional<uint32_t> Workspace(xcb_connection_t* c, xcb_window_t window) {
  const std::vector<uint32_t> said =
      Values(c, window, Atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
  if (said.empty()) return std::nullopt;
  return said[0];
}

// Asked of the window manager for a mapped window, even one it is only now taking in: set on a
// window before its mapping, every workspace (0xFFFFFFFF) put a page on xfwm4's last workspace.
void PutOnWorkspace(xcb_connection_t* c, QWidget* window, uint32_t workspace) {
  const xcb_window_t id = WindowOf(window);
  if (Workspace(c, id) == workspace) return;
  constexpr uint32_t kFromApplication = 1;
  Request(c, RootOf(c, id), id, "_NET_WM_DESKTOP", {workspace, kFromApplication});
}

class TWorkspaceWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  TWorkspaceWatch(QWidget* main, std::function<std::vector<QWidget*>()> others)
      : QObject(main), main_(main), others_(std::move(others)) {}

  QWidget* Main() const { return main_; }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    xcb_connection_t* c = Connection();
    if (!main_ || type != "xcb_generic_event_t" || !c) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // The main window's own properties first: they change seldom, and a name costs a lookup.
    if (notify->window == main_->internalWinId() && notify->atom == Atom(c, "_NET_WM_DESKTOP")) {
      if (const auto workspace = Workspace(c, notify->window)) {
        // A hidden window joins the main window's workspace as it is shown; asking of one
        // before that would make its native window, at start-up too, when the window manager
        // first places the main window.
        for (QWidget* window : others_()) {
          if (window->isVisible()) PutOnWorkspace(c, window, *workspace);
        }
      }
    }
    return false;
  }

 private:
  QPointer<QWidget> main_;
  std::function<std::vector<QWidget*>()> others_;
};

QPointer<TWorkspaceWatch> watch;

// Tells each change of the workspace the user is on.
class TCurrentWorkspaceWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  TCurrentWorkspaceWatch(xcb_window_t root, std::function<void()> changed)
      : QObject(qApp), root_(root), changed_(std::move(changed)) {}

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    xcb_connection_t* c = Connection();
    if (type != "xcb_generic_event_t" || !c) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->window == root_ && notify->atom == Atom(c, "_NET_CURRENT_DESKTOP")) changed_();
    return false;
  }

 private:
  xcb_window_t root_;
  std::function<void()> changed_;
};

}  // namespace

void FollowMainWindowsWorkspace(QWidget* main, std::function<std::vector<QWidget*>()> others) {
  if (!Connection()) return;
  delete watch;
  watch = new TWorkspaceWatch(main, std::move(others));
  qApp->installNativeEventFilter(watch);
}

void WatchCurrentWorkspace(std::function<void()> changed) {
  xcb_connection_t* c = Connection();
  if (!c || !qApp) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // The root's changes come in addition to what Qt asks of it already.
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr), &std::free);
  if (!attributes) return;
  const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(c);
  static QPointer<TCurrentWorkspaceWatch> current;
  delete current;
  current = new TCurrentWorkspaceWatch(root, std::move(changed));
  qApp->installNativeEventFilter(current);
}

bool OnCurrentWorkspace(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return true;
  const xcb_window_t id = WindowOf(window);
  const std::optional<uint32_t> workspace = Workspace(c, id);
  constexpr uint32_t kEveryWorkspace = 0xFFFFFFFF;
  if (!workspace || *workspace == kEveryWorkspace) return true;
  const std::vector<uint32_t> current =
      Values(c, RootOf(c, id), Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
  return current.empty() || current[0] == *workspace;
}

void JoinMainWindowsWorkspace(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c || !watch || !watch->Main() || window == watch->Main()) return;
  // Until the window manager has put the main window somewhere, it puts the others where it likes.
  if (const auto workspace = Workspace(c, watch->Main()->internalWinId())) {
    PutOnWorkspace(c, window, *workspace);
  }
}
