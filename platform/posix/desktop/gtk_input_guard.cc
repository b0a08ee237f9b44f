#include "platform/posix/desktop/gtk_input_guard.h"

#include <X11/Xlib.h>
#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>

#include <set>
#include <utility>

namespace platform {

namespace {

struct InputGuard {
    GtkWidget* dialog;
    std::vector<GtkWidget*> buttons;
    GtkWidget* focus;  // given back when the guard ends
    guint timer = 0;   // while the guard is on
    // Keys held down since the guard began, by hardware key code: they
    // count once released.
    std::set<guint16> heldKeys;
    gint64 inactiveSince = 0;  // when it last lost the focus, if ever
};

void setButtonsAvailable(InputGuard& guard, bool available) {
    for (GtkWidget* button : guard.buttons) gtk_widget_set_sensitive(button, available);
}

// The keys that X says are down now, when `keepOnly` those of them that are
// noted already. Wayland sends a client no key that was pressed before its
// window got the keyboard, and each release while it has it.
void noteKeysDown(InputGuard& guard, bool keepOnly) {
    GdkDisplay* display = gtk_widget_get_display(guard.dialog);
    if (!GDK_IS_X11_DISPLAY(display)) {
        if (!keepOnly) guard.heldKeys.clear();
        return;
    }
    char keys[32];
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(display), keys);
    std::set<guint16> down;
    for (int code = 0; code < 256; ++code) {
        const bool isDown = keys[code / 8] & (1 << (code % 8));
        if (isDown && (!keepOnly || guard.heldKeys.count(code))) down.insert(code);
    }
    guard.heldKeys.swap(down);
}

gboolean endGuard(gpointer data) {
    auto* guard = static_cast<InputGuard*>(data);
    guard->timer = 0;
    // A key released in another window was never seen released here.
    noteKeysDown(*guard, true);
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
    }
    noteKeysDown(guard, false);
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
    if (event->keyval == GDK_KEY_Escape) return false;
    if (guard->timer != 0) {
        guard->heldKeys.insert(event->hardware_keycode);
        return true;
    }
    // The key repeats while it is held from before.
    return guard->heldKeys.count(event->hardware_keycode) != 0;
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

void guardInput(GtkWidget* dialog, std::vector<GtkWidget*> buttons, GtkWidget* preselected) {
    auto* guard = new InputGuard{dialog, std::move(buttons), preselected, 0, {}, 0};
    g_signal_connect_data(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {}), guard,
                          forgetGuard, GConnectFlags(0));
    g_signal_connect(dialog, "notify::is-active", G_CALLBACK(onActiveChanged), guard);
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKeyPress), guard);
    g_signal_connect(dialog, "key-release-event", G_CALLBACK(onKeyRelease), guard);
    startGuard(*guard);
}

}  // namespace platform
