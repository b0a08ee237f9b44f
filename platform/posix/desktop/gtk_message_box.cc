#include "platform/posix/desktop/gtk_message_box.h"

#include <gtk/gtk.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/utf8.h"

namespace platform {

namespace {

struct PendingBox {
    const BoxContent* content;
    int answer = 0;
    bool answered = false;
};

enum class GtkState { unknown, starting, running, unavailable };

// Hands boxes to the GTK thread and answers back. GLib's own locks are not
// relied on for this, so that every hand-over is visible to ThreadSanitizer.
// Never destroyed: boxes may still be open while the process exits.
struct HandOver {
    std::mutex mutex;
    std::condition_variable changed;
    GtkState gtkState = GtkState::unknown;
    std::deque<PendingBox*> boxesToOpen;
};

HandOver& handOver() {
    static HandOver* const instance = new HandOver;
    return *instance;
}

void runGtk() {
    const bool opened = gtk_init_check(nullptr, nullptr);
    HandOver& shared = handOver();
    {
        std::lock_guard lock(shared.mutex);
        shared.gtkState = opened ? GtkState::running : GtkState::unavailable;
    }
    shared.changed.notify_all();
    if (opened) gtk_main();
}

const char* iconName(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error: return "dialog-error";
        case BoxIcon::question: return "dialog-question";
        case BoxIcon::warning: return "dialog-warning";
        case BoxIcon::information: return "dialog-information";
        case BoxIcon::none: break;
    }
    return nullptr;
}

void onResponse(GtkDialog* dialog, gint response, gpointer data) {
    auto* box = static_cast<PendingBox*>(data);
    const BoxLayout& layout = box->content->layout;
    int answer = response;
    if (response == GTK_RESPONSE_DELETE_EVENT) {
        // Esc or the window's close button; a box without a close answer stays.
        if (!layout.closeAnswer) return;
        answer = *layout.closeAnswer;
    }
    gtk_widget_destroy(GTK_WIDGET(dialog));
    HandOver& shared = handOver();
    {
        std::lock_guard lock(shared.mutex);
        box->answer = answer;
        box->answered = true;
    }
    shared.changed.notify_all();
}

GtkWidget* messageRow(const BoxContent& content) {
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    if (const char* icon = iconName(content.layout.icon)) {
        GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
        gtk_widget_set_valign(image, GTK_ALIGN_START);
        gtk_box_pack_start(GTK_BOX(row), image, false, false, 0);
    }
    GtkWidget* label = gtk_label_new(encodeUtf8(content.text).c_str());
    GtkLabel* text = GTK_LABEL(label);
    gtk_label_set_line_wrap(text, true);
    gtk_label_set_line_wrap_mode(text, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(text, 60);
    gtk_label_set_xalign(text, 0);
    gtk_widget_set_valign(label, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(row), label, true, true, 0);
    return row;
}

// Runs on the GTK thread: a dialog of its own for each box, none modal, so
// that boxes of several threads stay open side by side.
void openDialog(PendingBox* box) {
    const BoxContent& content = *box->content;
    const BoxLayout& layout = content.layout;
    GtkWidget* widget = gtk_dialog_new();
    GtkDialog* dialog = GTK_DIALOG(widget);
    GtkWindow* window = GTK_WINDOW(widget);
    gtk_window_set_title(window, encodeUtf8(content.caption).c_str());
    gtk_window_set_resizable(window, false);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    gtk_window_set_keep_above(window, layout.topmost);
    if (!layout.closeAnswer) {
        // The dialog still reports the attempt as a response, which is ignored.
        gtk_window_set_deletable(window, false);
        g_signal_connect(widget, "delete-event", G_CALLBACK(gtk_true), nullptr);
    }
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(dialog)), messageRow(content), true,
                       true, 0);
    GtkWidget* preselected = nullptr;
    for (size_t i = 0; i < layout.buttons.size(); ++i) {
        // GTK's own translation of its stock label, as its message dialogs
        // show it in the user's language, mnemonic included.
        const char* label = g_dgettext("gtk30", layout.buttons[i].label);
        GtkWidget* button = gtk_dialog_add_button(dialog, label, layout.buttons[i].answer);
        if (i == layout.preselected) preselected = button;
    }
    gtk_dialog_set_default_response(dialog, layout.buttons[layout.preselected].answer);
    g_signal_connect(widget, "response", G_CALLBACK(onResponse), box);
    gtk_widget_show_all(widget);
    gtk_widget_grab_focus(preselected);
    gtk_window_set_focus_visible(window, true);
    gtk_window_present(window);
}

gboolean openWaitingBoxes(gpointer) {
    std::deque<PendingBox*> boxes;
    {
        HandOver& shared = handOver();
        std::lock_guard lock(shared.mutex);
        boxes.swap(shared.boxesToOpen);
    }
    for (PendingBox* box : boxes) openDialog(box);
    return G_SOURCE_REMOVE;
}

}  // namespace

bool gtkDisplayAvailable() {
    HandOver& shared = handOver();
    std::unique_lock lock(shared.mutex);
    if (shared.gtkState == GtkState::unknown) {
        shared.gtkState = GtkState::unavailable;
        try {
            std::thread(runGtk).detach();
            shared.gtkState = GtkState::starting;
        } catch (const std::system_error&) {
        }
    }
    shared.changed.wait(lock, [&] { return shared.gtkState != GtkState::starting; });
    return shared.gtkState == GtkState::running;
}

int showGtkMessageBox(const BoxContent& content) {
    PendingBox box{&content};
    HandOver& shared = handOver();
    std::unique_lock lock(shared.mutex);
    shared.boxesToOpen.push_back(&box);
    g_idle_add(openWaitingBoxes, nullptr);
    shared.changed.wait(lock, [&] { return box.answered; });
    return box.answer;
}

}  // namespace platform
