// SPDX-License-Identifier: MIT
// The floor of a GTK 3 prompt: one message dialog with what a prompt shows (a
// title, the question icon, the text, OK and Cancel), nothing else. When OK
// is chosen and a program is given, that program is started.
#include <gtk/gtk.h>

#include "start_detached.h"

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_OK_CANCEL, "%s", "Proceed?");
    gtk_window_set_title(GTK_WINDOW(dialog), "Bench");
    // The message dialog's own image is the least code that shows an icon.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(
        GTK_MESSAGE_DIALOG(dialog),
        gtk_image_new_from_icon_name("dialog-question", GTK_ICON_SIZE_DIALOG));
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_widget_show_all(dialog);  // after the default, which thus has the focus
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (response == GTK_RESPONSE_OK && argc > 1) startDetached(argv + 1);
    return 0;
}
