#!/usr/bin/python3
"""A global menu service on the session bus, as KDE Plasma's global menu applet and Unity's top
bar offer one: programs that find it hand their menu bars over to it. This one only notes who
tried: each RegisterWindow call is printed as a line "RegisterWindow <window id> <path>".

It prints "ready" once it owns its bus name. Usage: menu_registrar.py (DBUS_SESSION_BUS_ADDRESS
names the bus). Needs python3-gi.
"""

import sys

from gi.repository import Gio, GLib

NAME = "com.canonical.AppMenu.Registrar"
PATH = "/com/canonical/AppMenu/Registrar"
INTERFACE = """
<node>
  <interface name="com.canonical.AppMenu.Registrar">
    <method name="RegisterWindow">
      <arg type="u" name="windowId" direction="in"/>
      <arg type="o" name="menuObjectPath" direction="in"/>
    </method>
    <method name="UnregisterWindow">
      <arg type="u" name="windowId" direction="in"/>
    </method>
    <method name="GetMenuForWindow">
      <arg type="u" name="windowId" direction="in"/>
      <arg type="s" name="service" direction="out"/>
      <arg type="o" name="menuObjectPath" direction="out"/>
    </method>
  </interface>
</node>
"""


def called(_connection, _sender, _path, _interface, method, parameters, invocation):
    print(" ".join([method, *(str(value) for value in parameters.unpack())]), flush=True)
    if method == "GetMenuForWindow":
        invocation.return_value(GLib.Variant("(so)", ("", "/")))
    else:
        invocation.return_value(None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    interface = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    bus.register_object(PATH, interface, called, None, None)
    Gio.bus_own_name_on_connection(bus, NAME, Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True),
                                   lambda *_: sys.exit(f"could not own {NAME}"))
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
