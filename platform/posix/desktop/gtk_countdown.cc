// SPDX-License-Identifier: MIT
#include "platform/posix/desktop/gtk_countdown.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/common/filled_in.h"
#include "platform/localized.h"

namespace platform {

namespace {

// A screen reader is told once that the timeout is about to answer, when
// this much is left of a timeout at least `warnedFrom` long.
constexpr int64_t warningSeconds = 10;
constexpr int64_t warnedFrom = 30;

struct CountdownLabel {
    GtkLabel* label;
    GtkWindow* dialog;
    Countdown countdown;
    std::string answer;
    guint timer = 0;
    bool sized = false;
    // The most seconds seen left, and the widget told of the timeout.
    int64_t longest = 0;
    AtkObject* warned = nullptr;
};

int64_t nowMs() {
    // CLOCK_MONOTONIC, as the timeout's end.
    return g_get_monotonic_time() / 1000;
}

// Reserves the width of the widest text that the countdown will show, with
// as many digits as it shows now.
void reserveWidth(CountdownLabel& shown, int64_t seconds) {
    const size_t digits = std::to_string(seconds).size();
    GtkWidget* widget = GTK_WIDGET(shown.label);
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        const std::string number(digits, digit);
        PangoLayout* layout = gtk_widget_create_pango_layout(
            widget, countdownText(shown.countdown, shown.answer, std::stoll(number)).c_str());
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        g_object_unref(layout);
        widest = std::max(widest, width);
    }
    gtk_widget_set_size_request(widget, widest, -1);
    shown.sized = true;
}

// A screen reader says a new description of the focused widget as it
// changes, and nothing as it is taken away again a second later; ATK has
// no announcement of its own in GTK 3.
void warnScreenReaders(CountdownLabel& shown, int64_t seconds) {
    if (shown.warned) {
        atk_object_set_description(shown.warned, "");
        g_object_unref(shown.warned);
        shown.warned = nullptr;
        return;
    }
    if (seconds > warningSeconds || shown.longest < warnedFrom) return;
    shown.longest = 0;  // once
    GtkWidget* focus = gtk_window_get_focus(shown.dialog);
    if (!focus) return;
    shown.warned = ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(focus)));
    // ATK tells nobody of an object's first description: there is one.
    if (!atk_object_get_description(shown.warned)) atk_object_set_description(shown.warned, "");
    const std::string words = countdownText(shown.countdown, shown.answer, seconds);
    // TRANSLATORS: said by a screen reader just before the prompt's timeout
    // passes; the value is the countdown ("Yes in 10 s").
    atk_object_set_description(shown.warned,
                               filledIn(localized("The time is nearly up: %s"), {words}).c_str());
}

gboolean tick(gpointer data) {
    auto* shown = static_cast<CountdownLabel*>(data);
    const int64_t now = nowMs();
    const std::optional<int64_t> seconds = secondsLeft(shown->countdown, now);
    if (seconds && !shown->sized) reserveWidth(*shown, *seconds);
    if (seconds) {
        shown->longest = std::max(shown->longest, *seconds);
        warnScreenReaders(*shown, *seconds);
    }
    const std::string text =
        seconds ? countdownText(shown->countdown, shown->answer, *seconds) : "";
    if (text != gtk_label_get_text(shown->label)) gtk_label_set_text(shown->label, text.c_str());
    const std::optional<int> next = millisecondsToNextChange(shown->countdown, now);
    shown->timer = next ? g_timeout_add(*next, tick, shown) : 0;
    return G_SOURCE_REMOVE;
}

void forget(gpointer data, GClosure*) {
    auto* shown = static_cast<CountdownLabel*>(data);
    if (shown->timer != 0) g_source_remove(shown->timer);
    if (shown->warned) g_object_unref(shown->warned);
    delete shown;
}

}  // namespace

void addCountdown(GtkDialog* dialog, const Countdown& countdown, const char* answer) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GtkWidget* actions = gtk_dialog_get_action_area(dialog);
    G_GNUC_END_IGNORE_DEPRECATIONS
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    // In the theme's text colour: a dimmed label falls short of the contrast
    // that text needs to be read.
    gtk_box_pack_start(GTK_BOX(actions), label, false, false, 0);
    gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(actions), label, true);
    gtk_button_box_set_child_non_homogeneous(GTK_BUTTON_BOX(actions), label, true);
    auto* shown = new CountdownLabel{GTK_LABEL(label), GTK_WINDOW(dialog), countdown, answer};
    g_signal_connect_data(label, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) {}), shown, forget,
                          GConnectFlags(0));
    tick(shown);
}

}  // namespace platform
