// What the desktop's taskbars, pagers and window switchers show of the program's windows.
#include <QWidget>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string_view>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

void KeepOffTaskbar(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  // The switcher's state is KDE's; other window managers leave out of Alt+Tab what they leave
  // out of the taskbar.
  AddStates(c, WindowOf(window),
            {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER",
             "_KDE_NET_WM_STATE_SKIP_SWITCHER"});
}

void SetIconName(QWidget* window, const QString& name) {
  window->setWindowIconText(name);  // Qt says it as _NET_WM_ICON_NAME
  xcb_connection_t* c = Connection();
  if (!c) return;
  // and the older name that window managers without EWMH read, encoded as Qt encodes WM_NAME.
  const QByteArray text = name.toUtf8();
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, WindowOf(window), XCB_ATOM_WM_ICON_NAME,
                      Atom(c, "UTF8_STRING"), 8, text.size(), text.constData());
}

void SetDesktopEntry(QWidget* window, const QString& desktopFileName) {
  xcb_connection_t* c = Connection();
  const QByteArray name = desktopFileName.toUtf8();
  if (!c || name.isEmpty()) return;
  const xcb_window_t id = WindowOf(window);
  // The type of the value first, then the properties that name the entry. Each batch of
  // questions goes out before its first answer is awaited: two round trips in all.
  constexpr std::string_view kAtoms[] = {"UTF8_STRING", "_KDE_NET_WM_DESKTOP_FILE",
                                         "_GTK_APPLICATION_ID"};
  const auto own = [](auto* reply) {
    return std::unique_ptr<std::remove_pointer_t<decltype(reply)>, decltype(&std::free)>(
        reply, &std::free);
  };
  xcb_intern_atom_cookie_t interned[std::size(kAtoms)];
  for (std::size_t i = 0; i < std::size(kAtoms); ++i) {
    interned[i] = xcb_intern_atom(c, 0, kAtoms[i].size(), kAtoms[i].data());
  }
  xcb_atom_t atoms[std::size(kAtoms)] = {};
  for (std::size_t i = 0; i < std::size(kAtoms); ++i) {
    if (auto reply = own(xcb_intern_atom_reply(c, interned[i], nullptr))) atoms[i] = reply->atom;
  }
  xcb_get_property_cookie_t said[std::size(kAtoms)] = {};
  for (std::size_t i = 1; i < std::size(kAtoms); ++i) {
    said[i] = xcb_get_property(c, 0, id, atoms[i], XCB_GET_PROPERTY_TYPE_ANY, 0, 0);
  }
  for (std::size_t i = 1; i < std::size(kAtoms); ++i) {
    const auto reply = own(xcb_get_property_reply(c, said[i], nullptr));
    // A property Qt has set already is Qt's.
    if (!reply || reply->type != XCB_ATOM_NONE || atoms[0] == XCB_ATOM_NONE) continue;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms[i], atoms[0], 8, name.size(),
                        name.constData());
  }
  xcb_flush(c);
}
