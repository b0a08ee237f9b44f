// SPDX-License-Identifier: MIT
#include "platform/posix/desktop/gtk_input_guard.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <set>
#include <utility>

namespace platform {

namespace {

struct InputGuard {
    GtkWidget* dialog;
    std::vector<GtkWidget*> buttons;
    GtkWidget* text;   // focusable, but not while the buttons are not
    GtkWidget* focus;  // given back when the guard ends
    guint timer = 0;   // while the guard is on
    // Keys held down since the guard began, by hardware key code: they
    // count once released.
    std::set<guint16> heldKeys;
    gint64 inactiveSince = 0;  // when it last lost the focus, if ever
};

void setButtonsAvailable(InputGuard& guard, bool available) {
    for (GtkWidget* button : guard.buttons) gtk_widget_set_sensitive(button, available);
    // Else the focus that the preselected button loses would go to the text.
    gtk_widget_set_can_focus(guard.text, available);
}

// The keys held now: on X those that the server says are down, whichever
// window they were pressed in. Wayland sends a client no key that was
// pressed before its window got the keyboard, nor repeats one, and each
// release while it has it: there the keys pressed in the box are kept.
void noteKeysDown(InputGuard& guard) {
    GdkDisplay* display = gtk_widget_get_display(guard.dialog);
    if (!GDK_IS_X11_DISPLAY(display)) return;
    char keys[32];
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), keys);
    std::set<guint16> down;
    for (int code = 0; code < 256; ++code) {
        if (keys[code / 8] & (1 << (code % 8))) down.insert(code);
    }
    guard.heldKeys.swap(down);
}

gboolean endGuard(gpointer data) {
    auto* guard = static_cast<InputGuard*>(data);
    guard->timer = 0;
    // Asked again as it ends: an X server on Wayland (Xwayland) learns of a
    // key held in a Wayland window only once the box has the keyboard, and
    // then repeats it; a key released meanwhile was never seen released here.
    noteKeysDown(*guard);
    setButtonsAvailable(*guard, true);
    // An unavailable button loses the focus and the default: both come back.
    gtk_widget_grab_default(guard->focus);
    gtk_widget_grab_focus(guard->focus);
    return G_SOURCE_REMOVE;
}

void startGuard(InputGuard& guard) {
    if (guard.timer != 0) {
        g_source_remove(guard.timer);
    } else {
        setButtonsAvailable(guard, false);
        // On Wayland only those pressed while it had the keyboard.
        guard.heldKeys.clear();
    }
    noteKeysDown(guard);
    guard.timer = g_timeout_add(inputGuardMs, endGuard, &guard);
}

// A focus that leaves and comes back at once went to no other window: sway
// does so for each new keyboard on the seat.
constexpr gint64 focusFlickerUs = 50000;

void onActiveChanged(GObject*, GParamSpec*, gpointer data) {
    auto* guard = static_cast<InputGuard*>(data);
    const gint64 now = g_get_monotonic_time();
    if (!gtk_window_is_active(GTK_WINDOW(guard->dialog))) {
        guard->inactiveSince = now;
    } else if (guard->inactiveSince == 0 || now - guard->inactiveSince >= focusFlickerUs) {
        startGuard(*guard);
    }
}

gboolean onKeyPress(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* guard = static_cast<InputGuard*>(data);
    if (guard->timer != 0) {
        guard->heldKeys.insert(event->hardware_keycode);
        return true;
    }
    // The key repeats while it is held from before.
    return guard->heldKeys.count(event->hardware_keycode) != 0;
}

// Esc, the window's close button and the compositor's close (Alt+F4) alike:
// GtkDialog answers a close request before any other handler sees it, so
// its answer is stopped, and the window is kept.
gboolean onCloseRequest(GtkWidget*, GdkEvent*, gpointer data) {
    return static_cast<InputGuard*>(data)->timer != 0;
}

void onResponse(GtkDialog* dialog, gint response, gpointer data) {
    if (response == GTK_RESPONSE_DELETE_EVENT && static_cast<InputGuard*>(data)->timer != 0) {
        g_signal_stop_emission_by_name(dialog, "response");
    }
}

gboolean onKeyRelease(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* guard = static_cast<InputGuard*>(data);
    return guard->heldKeys.erase(event->hardware_keycode) != 0;
}

void forgetGuard(gpointer data, GClosure*) {
    auto* guard = static_cast<InputGuard*>(data);
    if (guard->timer != 0) g_source_remove(guard->timer);
    delete guard;
}

}  // namespace

void guardInput(GtkWidget* dialog, std::vector<GtkWidget*> buttons, GtkWidget* text,
                GtkWidget* preselected) {
    auto* guard = new InputGuard{dialog, std::move(buttons), text, preselected, 0, {}, 0};
    g_signal_connect_data(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {}), guard,
                          forgetGuard, GConnectFlags(0));
    g_signal_connect(dialog, "notify::is-active", G_CALLBACK(onActiveChanged), guard);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), guard);
    g_signal_connect(dialog, "key-release-event", G_CALLBACK(onKeyRelease), guard);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(onCloseRequest), guard);
    g_signal_connect(dialog, "response", G_CALLBACK(onResponse), guard);
    startGuard(*guard);
}

}  // namespace platform
