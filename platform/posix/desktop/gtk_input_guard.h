// SPDX-License-Identifier: MIT
// Keeps keys, clicks and close requests meant for another window from
// answering a box: for a moment after the box appears, and again each time
// it gets the focus back, its buttons are not available, every key and
// every request to close it is dropped, Esc and Alt+F4 included, and a key
// held down counts only once it is released and pressed again.
#pragma once

#include <gtk/gtk.h>

#include <vector>

namespace platform {

// How long the buttons stay unavailable.
constexpr guint inputGuardMs = 500;

// Guards `dialog`, whose buttons are `buttons` and whose text is `text`,
// from now on; `preselected` gets the focus back, and stays the default,
// whenever the guard ends. Called before the dialog is shown, and before
// its answers are taken ("response"), since it holds back a close.
void guardInput(GtkWidget* dialog, std::vector<GtkWidget*> buttons, GtkWidget* text,
                GtkWidget* preselected);

}  // namespace platform
