# SPDX-License-Identifier: MIT
"""A small GTK window that stands for the editor someone types in when a
prompt appears: a text view that fills the window. It prints one line for
each event on standard output: "ready" once it is shown, "key NAME" for
each key pressed in it (GDK's key names), "active yes" and "active no" as
it gets and loses the focus. Its title is its one argument."""

import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402


def say(line):
    print(line, flush=True)


def main():
    window = Gtk.Window(title=sys.argv[1])
    window.set_default_size(800, 600)
    window.set_position(Gtk.WindowPosition.CENTER)
    window.add(Gtk.TextView())
    window.connect("key-press-event",
                   lambda _, event: say("key " + Gdk.keyval_name(event.keyval)))
    window.connect("notify::is-active",
                   lambda w, _: say("active " + ("yes" if w.is_active() else "no")))
    window.connect("map-event", lambda *_: say("ready"))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    sys.exit(main())
