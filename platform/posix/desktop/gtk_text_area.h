// The text of a GTK box: wrapped as a label would wrap it, at most 60
// characters wide, and scrolled inside the box once it is taller than the
// monitor's work area leaves room for, however long it is.
#pragma once

#include <gtk/gtk.h>

#include <string_view>

namespace platform {

// A scrolled, read-only view of `text`, to be packed into `dialog`.
GtkWidget* newTextArea(std::string_view text);

// Sizes the area (packed in `dialog`, which holds everything else already)
// to the text, within the work area of the monitor the dialog opens on.
void fitTextArea(GtkWidget* area, GtkWidget* dialog);

// Page Up and Page Down scroll the area wherever the keys are in `dialog`.
void scrollTextAreaByPageKeys(GtkWidget* area, GtkWidget* dialog);

}  // namespace platform
