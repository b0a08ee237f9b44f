// The floor of a GTK 3 prompt: one message dialog, nothing else. When OK is
// chosen and a program is given, that program is started.
#include <gtk/gtk.h>

#include "start_detached.h"

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                               GTK_BUTTONS_OK_CANCEL, "%s", "Proceed?");
    gtk_window_set_title(GTK_WINDOW(dialog), "Bench");
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    const int response = gtk_dialog_run(GTK_DIALOG(dialog));
    if (response == GTK_RESPONSE_OK && argc > 1) startDetached(argv + 1);
    return 0;
}
