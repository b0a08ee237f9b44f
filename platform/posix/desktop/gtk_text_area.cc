// SPDX-License-Identifier: MIT
#include "platform/posix/desktop/gtk_text_area.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/common/utf8.h"

namespace platform {

namespace {

constexpr int wrapCharacters = 60;
// The share of the work area that a box may take, leaving room for the
// window manager's frame.
constexpr double shareOfWorkArea = 0.85;
// The text that is laid out to size the box: enough for any text to fill the
// room, little enough to take a few milliseconds. A text view lays out the
// rest only as it comes into sight.
constexpr int measuredCharacters = 16 * 1024;
// A box never shrinks its text below this many lines.
constexpr int leastLines = 3;
// Pango lays out a paragraph whole, and a word longer than a line again for
// each line it fills: the view gets no longer words nor paragraphs.
constexpr int longestWord = 60;
constexpr size_t longestParagraph = 16 * 1024;
// A text of at most this many bytes is a label while its box fits the work
// area: a label is built and laid out in less time than a scrolled view.
constexpr size_t longestLabelText = 4 * 1024;

struct TextExtent {
    int width;
    int height;
    int lineHeight;
    bool whole;  // the whole text was measured
};

// The text as the view shows it, in UTF-8: a word longer than `longestWord`
// gets an invisible break opportunity (U+200B) after each `longestWord`
// characters, and a paragraph longer than `longestParagraph` bytes ends at
// the next such place or blank, so that the time to lay it out grows with
// the text, and the view lays out only the paragraphs in sight. The text is
// made and taken a piece at a time, so that no whole copy of it is made on
// the way to the view.
class ViewText {
public:
    void feed(std::string_view text) {
        for (const char* next = text.data(); next < text.data() + text.size();) {
            const char* character = next;
            next = g_utf8_next_char(next);
            const gunichar c = g_utf8_get_char(character);
            const bool longParagraph = paragraph_ >= longestParagraph;
            const bool blank = c == ' ' || c == '\t';
            if (c == '\n' || (blank && longParagraph)) {
                shown_ += '\n';
                paragraph_ = 0;
                word_ = 0;
                continue;
            }
            if (blank) {
                word_ = 0;
            } else if (++word_ > longestWord && !g_unichar_ismark(c)) {
                constexpr std::string_view breakOpportunity = "\u200B";
                shown_ += longParagraph ? "\n" : breakOpportunity;
                paragraph_ = longParagraph ? 0 : paragraph_ + breakOpportunity.size();
                word_ = 1;
            }
            shown_.append(character, next);
            paragraph_ += static_cast<size_t>(next - character);
        }
    }

    // What was made since the last take.
    const std::string& shown() const { return shown_; }
    void taken() { shown_.clear(); }

private:
    std::string shown_;
    size_t paragraph_ = 0;  // bytes of the paragraph so far
    int word_ = 0;
};

// The text's size as the view shows it, wrapped at 60 average characters;
// the width that GtkLabel's max-width-chars gives.
TextExtent measure(GtkWidget* view) {
    PangoContext* context = gtk_widget_get_pango_context(view);
    PangoFontMetrics* metrics = pango_context_get_metrics(
        context, pango_context_get_font_description(context), pango_context_get_language(context));
    const int charWidth = std::max(pango_font_metrics_get_approximate_char_width(metrics),
                                   pango_font_metrics_get_approximate_digit_width(metrics));
    pango_font_metrics_unref(metrics);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_get_iter_at_offset(buffer, &end, measuredCharacters);
    const bool whole = gtk_text_iter_is_end(&end);
    char* part = gtk_text_buffer_get_text(buffer, &start, &end, true);
    PangoLayout* layout = gtk_widget_create_pango_layout(view, part);
    g_free(part);
    pango_layout_set_width(layout, wrapCharacters * charWidth);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    PangoRectangle extent;
    pango_layout_get_pixel_extents(layout, nullptr, &extent);
    const int lines = std::max(pango_layout_get_line_count(layout), 1);
    g_object_unref(layout);
    return {std::max(extent.width, 1), std::max(extent.height, 1),
            std::max(extent.height / lines, 1), whole};
}

GdkRectangle workArea(GtkWidget* dialog) {
    GdkDisplay* display = gtk_widget_get_display(dialog);
    GdkMonitor* monitor = nullptr;
    // GTK centres a box on the monitor with the pointer.
    if (GdkSeat* seat = gdk_display_get_default_seat(display)) {
        if (GdkDevice* pointer = gdk_seat_get_pointer(seat)) {
            int x = 0;
            int y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            monitor = gdk_display_get_monitor_at_point(display, x, y);
        }
    }
    if (!monitor) monitor = gdk_display_get_primary_monitor(display);
    if (!monitor) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 1024, 768};
    if (monitor) gdk_monitor_get_workarea(monitor, &area);
    return area;
}

gboolean onPageKey(GtkWidget*, GdkEventKey* event, gpointer area) {
    GtkScrollType scroll;
    switch (event->keyval) {
        case GDK_KEY_Page_Up:
        case GDK_KEY_KP_Page_Up: scroll = GTK_SCROLL_PAGE_BACKWARD; break;
        case GDK_KEY_Page_Down:
        case GDK_KEY_KP_Page_Down: scroll = GTK_SCROLL_PAGE_FORWARD; break;
        default: return false;
    }
    gboolean scrolled = false;
    g_signal_emit_by_name(area, "scroll-child", scroll, false, &scrolled);
    return true;
}

// Puts `shown` at the end of the view's text.
void appendToView(GtkWidget* area, std::string_view shown) {
    GtkTextBuffer* buffer =
        gtk_text_view_get_buffer(GTK_TEXT_VIEW(gtk_bin_get_child(GTK_BIN(area))));
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_insert(buffer, &end, shown.data(), static_cast<gint>(shown.size()));
}

gboolean onViewFocus(GtkWidget* view, GdkEventFocus* event, gpointer) {
    gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), event->in);
    return false;
}

// A scrolled, read-only view of the shown text.
GtkWidget* newTextView(const char* shown) {
    GtkWidget* view = gtk_text_view_new();
    GtkTextView* textView = GTK_TEXT_VIEW(view);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(textView), shown, -1);
    gtk_text_view_set_editable(textView, false);
    gtk_text_view_set_cursor_visible(textView, false);
    gtk_text_view_set_wrap_mode(textView, GTK_WRAP_WORD_CHAR);
    // Tab reaches it, and the arrows move a caret through it, shown only
    // while it has the focus.
    g_signal_connect(view, "focus-in-event", G_CALLBACK(onViewFocus), nullptr);
    g_signal_connect(view, "focus-out-event", G_CALLBACK(onViewFocus), nullptr);
    // On the dialog's own background, as a label.
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, "textview, textview text { background: transparent; }",
                                    -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(view), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);

    GtkWidget* area = gtk_scrolled_window_new(nullptr, nullptr);
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(area);
    gtk_scrolled_window_set_policy(scrolled, GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_container_add(GTK_CONTAINER(area), view);
    // A screen reader reads an alert's static texts but skips what is in a
    // scroll pane, and reads a text by its name.
    atk_object_set_role(gtk_widget_get_accessible(area), ATK_ROLE_PANEL);
    atk_object_set_role(gtk_widget_get_accessible(view), ATK_ROLE_STATIC);
    return area;
}

// The shown text as a label, wrapped as the view wraps it.
GtkWidget* newLabel(const char* shown) {
    GtkWidget* widget = gtk_label_new(shown);
    GtkLabel* label = GTK_LABEL(widget);
    gtk_label_set_line_wrap(label, true);
    gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(label, wrapCharacters);
    gtk_label_set_xalign(label, 0);
    // Its text can be selected, and Tab reaches it, as in GTK's own message
    // dialogs.
    gtk_label_set_selectable(label, true);
    return widget;
}

// Puts `replacement` where `widget` is in its box, packed and aligned alike.
void replaceInBox(GtkWidget* widget, GtkWidget* replacement) {
    GtkBox* box = GTK_BOX(gtk_widget_get_parent(widget));
    gboolean expand = false;
    gboolean fill = false;
    guint padding = 0;
    GtkPackType packType = GTK_PACK_START;
    gtk_box_query_child_packing(box, widget, &expand, &fill, &padding, &packType);
    int position = 0;
    gtk_container_child_get(GTK_CONTAINER(box), widget, "position", &position, nullptr);
    gtk_widget_set_valign(replacement, gtk_widget_get_valign(widget));
    gtk_container_remove(GTK_CONTAINER(box), widget);
    gtk_box_pack_start(box, replacement, expand, fill, padding);
    gtk_box_set_child_packing(box, replacement, expand, fill, padding, packType);
    gtk_box_reorder_child(box, replacement, position);
    gtk_widget_show_all(replacement);
}

// Sizes the scrolled view to its text, within `widest` and `tallest`; Page Up
// and Page Down scroll it wherever the keys are in `dialog`.
void fitTextView(GtkWidget* area, GtkWidget* dialog, int widest, int tallest) {
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(area);
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(area));
    const TextExtent extent = measure(view);
    // The view keeps a pixel at the end of each line for its cursor.
    int width = extent.width + 1;
    // A text that was measured in part goes on beyond what was measured.
    int height = extent.whole ? extent.height : tallest;
    gtk_widget_set_size_request(view, width, -1);
    gtk_scrolled_window_set_min_content_height(scrolled, height);
    GtkRequisition box;
    gtk_widget_get_preferred_size(dialog, nullptr, &box);
    if (box.width > widest) {
        width = std::max(width - (box.width - widest), width / 4);
        gtk_widget_set_size_request(view, width, -1);
        gtk_widget_get_preferred_size(dialog, nullptr, &box);
    }
    if (box.height > tallest) {
        height = std::max(height - (box.height - tallest), leastLines * extent.lineHeight);
        gtk_scrolled_window_set_min_content_height(scrolled, height);
        // A scroll bar that is always drawn says that there is more to read.
        gtk_scrolled_window_set_overlay_scrolling(scrolled, false);
    }
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onPageKey), area);
}

}  // namespace

GtkWidget* newTextArea(std::u16string_view text) {
    // The view takes the shown text a piece at a time, once it is too long
    // for a label.
    constexpr size_t piece = 1 << 16;
    ViewText view;
    GtkWidget* area = nullptr;
    for (size_t start = 0; start < text.size();) {
        size_t end = std::min(start + piece, text.size());
        if (end < text.size() && isSurrogatePair(text, end - 1)) ++end;  // a pair stays whole
        view.feed(encodeUtf8(text.substr(start, end - start)));
        start = end;
        if (!area && view.shown().size() > longestLabelText) area = newTextView("");
        if (area) {
            appendToView(area, view.shown());
            view.taken();
        }
    }
    return area ? area : newLabel(view.shown().c_str());
}

GtkWidget* fitTextArea(GtkWidget* area, GtkWidget* dialog) {
    const GdkRectangle room = workArea(dialog);
    const int widest = static_cast<int>(room.width * shareOfWorkArea);
    const int tallest = static_cast<int>(room.height * shareOfWorkArea);
    if (GTK_IS_LABEL(area)) {
        GtkRequisition box;
        gtk_widget_get_preferred_size(dialog, nullptr, &box);
        if (box.width <= widest && box.height <= tallest) return area;
        GtkWidget* view = newTextView(gtk_label_get_text(GTK_LABEL(area)));
        replaceInBox(area, view);
        area = view;
    }
    fitTextView(area, dialog, widest, tallest);
    return gtk_bin_get_child(GTK_BIN(area));
}

}  // namespace platform
