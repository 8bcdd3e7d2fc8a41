/*
 * Reads and writes window properties and sends window manager requests over Qt's X connection.
 * Names become atoms through Atom, and the 32-bit lists that Values and SetValues carry serve the
 * functions below them: the window manager checks read them from the root window, while AddStates
 * reads a list, extends it and writes it back. Reads wait for the server's reply, which a
 * unique_ptr frees. Connection may give nullptr, so test it before passing it on.
 */
#include "platform/window_manager/x11.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

namespace x11 {

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name) {
  // Keyed by name alone, so callers must stay with one X server, whose atoms these are.
  static std::map<std::string, xcb_atom_t> known;
  if (auto found = known.find(name); found != known.end()) return found->second;
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, name.size(), name.c_str()), nullptr),
      &std::free);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  // A failed request is not remembered, so the next call asks again.
  if (atom != XCB_ATOM_NONE) known[name] = atom;
  return atom;
}

xcb_window_t WindowOf(QWidget* window) {
  return static_cast<xcb_window_t>(window->winId());
}

std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type) {
  // Reads at most 1024 four-byte units from the start, so a longer list is cut there.
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: 12 bytes make 3 values.
  return {data, data + xcb_get_property_value_length(reply.get()) / 4};
}

void SetValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               const std::vector<uint32_t>& values) {
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, type, 32, values.size(),
                      values.data());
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

void AddStates(xcb_connection_t* c, xcb_window_t window, std::initializer_list<const char*> names) {
  const xcb_atom_t property = Atom(c, "_NET_WM_STATE");
  std::vector<uint32_t> states = Values(c, window, property, XCB_ATOM_ATOM);
  for (const char* name : names) {
    const xcb_atom_t state = Atom(c, name);
    // States already present stay, and a repeated name is added once.
    if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
  }
  SetValues(c, window, property, XCB_ATOM_ATOM, states);
}

void Request(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, const char* type,
             std::initializer_list<uint32_t> values) {
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = window;
  request.type = Atom(c, type);
  // data32 has room for five values and the copy does not check; those not given stay zero.
  std::copy(values.begin(), values.end(), request.data.data32);
  xcb_send_event(c, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&request));
  // xcb buffers requests, so without this the event could wait, as could earlier property changes.
  xcb_flush(c);
}

}  // namespace x11
