# SPDX-License-Identifier: MIT
"""GTK's own message dialog, to photograph beside the prompt: a question
with Cancel, No and Yes, as GTK places them, Yes the default.
    gtk_message_dialog.py CAPTION TEXT"""

import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    caption, text = sys.argv[1:3]
    dialog = Gtk.MessageDialog(message_type=Gtk.MessageType.QUESTION, text=text, title=caption)
    dialog.add_buttons("_Cancel", Gtk.ResponseType.CANCEL, "_No", Gtk.ResponseType.NO,
                       "_Yes", Gtk.ResponseType.YES)
    dialog.set_default_response(Gtk.ResponseType.YES)
    dialog.connect("response", lambda *_: Gtk.main_quit())
    dialog.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
