// SPDX-License-Identifier: MIT
#include "platform/posix/desktop/gtk_message_box.h"

#include <X11/Xlib.h>
#include <fontconfig/fontconfig.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/common/utf8.h"
#include "platform/posix/desktop/gtk_countdown.h"
#include "platform/posix/desktop/gtk_input_guard.h"
#include "platform/posix/desktop/gtk_text_area.h"

namespace platform {

namespace {

struct PendingBox {
    const BoxContent* content;
    std::thread::id owner;        // the thread that shows it
    GtkWidget* dialog = nullptr;  // on the GTK thread, once open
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
    std::string threadFailure;  // why the GTK thread could not be created
    std::vector<PendingBox*> boxesToOpen;
    std::vector<PendingBox*> openingBoxes;  // taken by the GTK thread, not yet open
    std::vector<PendingBox*> openBoxes;
    // Once the run has decided, the thread whose boxes alone are shown.
    std::optional<std::thread::id> decidingThread;
};

HandOver& handOver() {
    static HandOver* const instance = new HandOver;
    return *instance;
}

// Blocks the calling thread for good: its box is never to be answered.
[[noreturn]] void waitForever(std::unique_lock<std::mutex>& lock) {
    for (;;) handOver().changed.wait(lock);
}

// The program's way to write a line on standard error; set before GTK starts.
void (*diagnostic)(std::string_view text) = nullptr;

// The display has gone away under the GTK thread: the open boxes are
// answered with nothing, as boxes that could not be shown, one line says
// why, and the GTK thread stays here for good, so that the run goes on and
// ends as it always does.
[[noreturn]] void displayLost(const std::string& kind, const std::string& name) {
    diagnostic("the connection to the " + kind + " display " + name +
               " was lost; its boxes answer nothing");
    HandOver& shared = handOver();
    std::unique_lock lock(shared.mutex);
    shared.gtkState = GtkState::unavailable;
    for (auto* boxes : {&shared.openBoxes, &shared.openingBoxes, &shared.boxesToOpen}) {
        for (PendingBox* box : *boxes) {
            box->answer = 0;
            box->answered = true;
        }
        boxes->clear();
    }
    shared.changed.notify_all();
    waitForever(lock);
}

// Xlib calls this on the GTK thread when the connection to the X server
// breaks, and ends the process if it returns.
int onXDisplayLost(Display* display) {
    displayLost("X", DisplayString(display));
}

// What GDK says, on the GTK thread, just before it ends the process with
// exit(1) when the connection to the Wayland compositor breaks.
constexpr const char* waylandLossMessages[] = {
    "Error flushing display", "Error reading events from display", "dispatching to Wayland display",
    "Lost connection to Wayland compositor"};

// GLib's logging, which passes every other message on as it stands.
GLogWriterOutput writeLog(GLogLevelFlags level, const GLogField* fields, gsize count,
                          gpointer data) {
    const char* domain = nullptr;
    const char* message = nullptr;
    for (gsize i = 0; i < count; ++i) {
        if (g_strcmp0(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = static_cast<const char*>(fields[i].value);
        if (g_strcmp0(fields[i].key, "MESSAGE") == 0)
            message = static_cast<const char*>(fields[i].value);
    }
    if (message && g_strcmp0(domain, "Gdk") == 0) {
        for (const char* loss : waylandLossMessages) {
            if (strstr(message, loss)) {
                GdkDisplay* display = gdk_display_get_default();
                displayLost("Wayland", display ? gdk_display_get_name(display) : "");
            }
        }
    }
    return g_log_writer_default(level, fields, count, data);
}

// Fontconfig reads its configuration and font caches (some 4 ms) on a thread
// of its own while GTK starts, rather than when the first text is laid out.
void startFontconfig() {
    try {
        std::thread([] { FcInit(); }).detach();
    } catch (const std::system_error&) {
    }
}

void runGtk() {
    startFontconfig();
    g_log_set_writer_func(writeLog, nullptr, nullptr);
    const bool opened = gtk_init_check(nullptr, nullptr);
    if (opened && GDK_IS_X11_DISPLAY(gdk_display_get_default())) XSetIOErrorHandler(onXDisplayLost);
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

// GTK's own translation of its stock label, as its message dialogs show it
// in the user's language, mnemonic included.
const char* shownLabel(const char* stockLabel) {
    return g_dgettext("gtk30", stockLabel);
}

// Wayland has no word for a window that cannot be closed: a compositor that
// draws the title bar itself (KWin) gives it a close button. Every box there
// draws its own title bar, as GTK draws it for its dialogs, so that boxes
// look alike side by side; the close button only where closing answers.
void drawOwnTitleBar(GtkWindow* window, std::u16string_view caption, bool closable) {
    if (!GDK_IS_WAYLAND_DISPLAY(gtk_widget_get_display(GTK_WIDGET(window)))) return;
    GtkWidget* bar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), encodeUtf8(caption).c_str());
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), closable);
    // The close button alone, whatever the desktop's button layout says.
    gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(bar), closable ? ":close" : "");
    GtkStyleContext* style = gtk_widget_get_style_context(bar);
    gtk_style_context_add_class(style, "titlebar");
    gtk_style_context_add_class(style, "default-decoration");
    gtk_widget_show(bar);
    gtk_window_set_titlebar(window, bar);
}

// The most of a long text that its view's accessible name holds: more than
// anyone listens to at once, little beside a text that may be most of the
// run's memory. The view's text itself stays whole for the caret.
constexpr size_t spokenCharacters = 1 << 20;

// The box is an alert, as GTK's own message dialogs, which a screen reader
// reads whole when it appears: its caption as its name, then its texts in
// the order they stand, the text before the countdown. A text with a
// relation to anything would be left out as some widget's label.
void describeForScreenReaders(GtkWidget* dialog, std::u16string_view text, GtkWidget* textHolder) {
    gtk_window_set_modal(GTK_WINDOW(dialog), true);
    atk_object_set_role(gtk_widget_get_accessible(dialog), ATK_ROLE_ALERT);
    // A label is named by its text; a view's name is given.
    if (!GTK_IS_LABEL(textHolder)) {
        size_t spoken = std::min(text.size(), spokenCharacters);
        if (spoken < text.size() && isSurrogatePair(text, spoken - 1)) ++spoken;
        atk_object_set_name(gtk_widget_get_accessible(textHolder),
                            encodeUtf8(text.substr(0, spoken)).c_str());
    }
}

// GTK's rule for the order of a dialog's buttons: off, as GNOME has it, the
// affirmative answer last; on, as KDE sets it, first.
bool alternativeButtonOrder(GtkWidget* dialog) {
    gboolean alternative = false;
    g_object_get(gtk_widget_get_settings(dialog), "gtk-alternative-button-order", &alternative,
                 nullptr);
    return alternative;
}

// Takes the box off the open ones; false when it is no longer among them, as
// the run's decision or a lost display took it off.
bool forgetOpenBox(PendingBox* box) {
    std::vector<PendingBox*>& open = handOver().openBoxes;
    const auto found = std::find(open.begin(), open.end(), box);
    if (found == open.end()) return false;
    open.erase(found);
    return true;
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
        // A box taken off already is dead: its thread gets no answer.
        if (!forgetOpenBox(box)) return;
        box->answer = answer;
        box->answered = true;
    }
    shared.changed.notify_all();
}

// The prompt is on screen once the display has mapped its window.
gboolean onMapped(GtkWidget*, GdkEvent*, gpointer shown) {
    static_cast<std::atomic<bool>*>(shown)->store(true);
    return false;
}

// Runs on the GTK thread: a dialog of its own for each box.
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
    drawOwnTitleBar(window, content.caption, layout.closeAnswer.has_value());
    // GTK's message dialog: 12 pixels from the window's edges to the text
    // and between the icon and the text, 6 around and between the buttons.
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(row), 12);
    if (const char* icon = iconName(layout.icon)) {
        GtkWidget* image = gtk_image_new_from_icon_name(icon, GTK_ICON_SIZE_DIALOG);
        // The theme's icon for that purpose, or its symbolic one.
        g_object_set(image, "use-fallback", true, nullptr);
        gtk_widget_set_valign(image, GTK_ALIGN_START);
        gtk_box_pack_start(GTK_BOX(row), image, false, false, 0);
        atk_object_set_name(gtk_widget_get_accessible(image), content.iconName.c_str());
    }
    GtkWidget* textArea = newTextArea(content.text);
    gtk_widget_set_valign(textArea, GTK_ALIGN_CENTER);
    gtk_box_pack_start(GTK_BOX(row), textArea, true, true, 0);
    gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(dialog)), row, true, true, 0);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* actions = gtk_dialog_get_action_area(dialog);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gtk_container_set_border_width(GTK_CONTAINER(actions), 6);
    gtk_box_set_spacing(GTK_BOX(actions), 6);
    GtkWidget* preselected = nullptr;
    std::vector<GtkWidget*> buttons;
    const bool affirmativeLast = !alternativeButtonOrder(widget);
    for (size_t n = 0; n < layout.buttons.size(); ++n) {
        const size_t i = affirmativeLast ? layout.buttons.size() - 1 - n : n;
        GtkWidget* button = gtk_dialog_add_button(dialog, shownLabel(layout.buttons[i].label),
                                                  layout.buttons[i].answer);
        buttons.push_back(button);
        if (i == layout.preselected) preselected = button;
    }
    gtk_style_context_add_class(gtk_widget_get_style_context(preselected),
                                GTK_STYLE_CLASS_SUGGESTED_ACTION);
    gtk_dialog_set_default_response(dialog, layout.buttons[layout.preselected].answer);
    if (content.countdown) {
        addCountdown(dialog, *content.countdown, shownLabel(content.countdown->answerLabel));
    }
    // Shown before it is sized, as a hidden widget takes no room.
    gtk_widget_show_all(row);
    GtkWidget* textHolder = fitTextArea(textArea, widget);
    box->dialog = widget;
    {
        std::lock_guard lock(handOver().mutex);
        std::vector<PendingBox*>& opening = handOver().openingBoxes;
        opening.erase(std::remove(opening.begin(), opening.end(), box), opening.end());
        handOver().openBoxes.push_back(box);
    }
    describeForScreenReaders(widget, content.text, textHolder);
    gtk_widget_grab_focus(preselected);
    guardInput(widget, std::move(buttons), textHolder, preselected);
    g_signal_connect(widget, "response", G_CALLBACK(onResponse), box);
    if (content.shown) g_signal_connect(widget, "map-event", G_CALLBACK(onMapped), content.shown);
    gtk_widget_show_all(widget);
    // Modal for screen readers and the window manager, yet without GTK's grab,
    // so that the boxes of several threads stay open side by side.
    gtk_grab_remove(widget);
    gtk_window_set_focus_visible(window, true);
    gtk_window_present(window);
}

// Runs on the GTK thread. Once the run has decided, the boxes of the other
// threads are dead: the open ones are withdrawn, the waiting ones never open.
gboolean openWaitingBoxes(gpointer) {
    HandOver& shared = handOver();
    std::vector<PendingBox*> boxes;
    std::vector<PendingBox*> dead;
    {
        std::lock_guard lock(shared.mutex);
        boxes.swap(shared.boxesToOpen);
        if (const std::optional<std::thread::id> decider = shared.decidingThread) {
            const auto alive = [&](PendingBox* box) { return box->owner == *decider; };
            std::vector<PendingBox*>& open = shared.openBoxes;
            const auto firstDead = std::stable_partition(open.begin(), open.end(), alive);
            dead.assign(firstDead, open.end());
            open.erase(firstDead, open.end());
            boxes.erase(std::stable_partition(boxes.begin(), boxes.end(), alive), boxes.end());
        }
        // Until its dialog is open a box is here, where a lost display finds it.
        shared.openingBoxes.insert(shared.openingBoxes.end(), boxes.begin(), boxes.end());
    }
    for (PendingBox* box : dead) gtk_widget_destroy(box->dialog);
    for (PendingBox* box : boxes) openDialog(box);
    return G_SOURCE_REMOVE;
}

}  // namespace

bool gtkDisplayAvailable(std::string& threadFailure) {
    HandOver& shared = handOver();
    std::unique_lock lock(shared.mutex);
    if (shared.gtkState == GtkState::unknown) {
        shared.gtkState = GtkState::unavailable;
        try {
            std::thread(runGtk).detach();
            shared.gtkState = GtkState::starting;
        } catch (const std::system_error& error) {
            shared.threadFailure = error.code().message();
        }
    }
    shared.changed.wait(lock, [&] { return shared.gtkState != GtkState::starting; });
    threadFailure = shared.threadFailure;
    return shared.gtkState == GtkState::running;
}

int showGtkMessageBox(const BoxContent& content) {
    PendingBox box{&content, std::this_thread::get_id()};
    HandOver& shared = handOver();
    std::unique_lock lock(shared.mutex);
    // The display went away since it was asked for: a box that cannot be shown.
    if (shared.gtkState != GtkState::running) return 0;
    if (shared.decidingThread && *shared.decidingThread != box.owner) waitForever(lock);
    shared.boxesToOpen.push_back(&box);
    g_idle_add(openWaitingBoxes, nullptr);
    shared.changed.wait(lock, [&] { return box.answered; });
    return box.answer;
}

void useDiagnostics(void (*writeDiagnostic)(std::string_view text)) {
    diagnostic = writeDiagnostic;
}

void withdrawOtherThreadsGtkBoxes() {
    HandOver& shared = handOver();
    {
        std::lock_guard lock(shared.mutex);
        if (shared.gtkState != GtkState::running || shared.decidingThread) return;
        shared.decidingThread = std::this_thread::get_id();
    }
    g_idle_add(openWaitingBoxes, nullptr);
}

}  // namespace platform
