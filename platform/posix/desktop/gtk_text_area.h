// SPDX-License-Identifier: MIT
// The text of a GTK box: wrapped as a label would wrap it, at most 60
// characters wide, and scrolled inside the box once it is taller than the
// monitor's work area leaves room for, however long it is.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace platform {

// The text, to be packed into a box of a dialog: a label where the text is
// short, else a scrolled, read-only view.
GtkWidget* newTextArea(std::u16string_view text);

// Sizes the area (packed in `dialog`, which holds everything else already)
// to the text, within the work area of the monitor the dialog opens on. A
// label whose box would not fit becomes a scrolled view, in its place; Page
// Up and Page Down scroll a view wherever the keys are in `dialog`. Gives
// the widget that holds the text: the label, or the view.
GtkWidget* fitTextArea(GtkWidget* area, GtkWidget* dialog);

}  // namespace platform
