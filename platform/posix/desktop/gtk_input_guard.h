// Keeps keys and clicks meant for another window from answering a box: for
// a moment after the box appears, and again each time it gets the focus
// back, its buttons are not available, and a key already held down counts
// only once it is released and pressed again. Esc is never held back.
#pragma once

#include <gtk/gtk.h>

#include <vector>

namespace platform {

// How long the buttons stay unavailable.
constexpr guint inputGuardMs = 500;

// Guards `dialog`, whose buttons are `buttons`, from now on; `preselected`
// gets the focus back, and stays the default, whenever the guard ends.
// Called before the dialog is shown.
void guardInput(GtkWidget* dialog, std::vector<GtkWidget*> buttons, GtkWidget* preselected);

}  // namespace platform
