// What the files of this folder share: Qt's own connection to the X server, atoms, properties
// and requests to the window manager. Nothing outside this folder includes it.
#pragma once

#include <xcb/xcb.h>

#include <initializer_list>
#include <string>
#include <vector>

class QWidget;

namespace x11 {

// Qt's own connection to the X server, or nullptr on any other platform.
xcb_connection_t* Connection();

xcb_atom_t Atom(xcb_connection_t* c, const std::string& name);

// The X window of a Qt window, made if it was not yet.
xcb_window_t WindowOf(QWidget* window);

// A property's 32-bit values, empty when the window has no such property of that type.
std::vector<uint32_t> Values(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type);

void SetValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
               const std::vector<uint32_t>& values);

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t window);

bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root);

// Whether the window manager lists the feature in _NET_SUPPORTED.
bool Supports(xcb_connection_t* c, xcb_window_t root, const char* feature);

// Adds states to the window's _NET_WM_STATE, as a window that is not mapped says them itself.
void AddStates(xcb_connection_t* c, xcb_window_t window, std::initializer_list<const char*> names);

// Sends the window manager a request about the window, with up to five values.
void Request(xcb_connection_t* c, xcb_window_t root, xcb_window_t window, const char* type,
             std::initializer_list<uint32_t> values = {});

}  // namespace x11
