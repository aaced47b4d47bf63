#include "GtkInput.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <cmath>

#include "WebKitGtkLibrary.h"

namespace {

GdkDevice* pointerOf(GdkWindow* window) {
    return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(window)));
}

GdkDevice* keyboardOf(GdkWindow* window) {
    return gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window)));
}

// Delivers an event made for a widget's window (the event holds a
// reference to the window) and frees it.
void deliver(GdkEvent* event) {
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A pointer event at (x, y) of `window`, at the current time (a new
// event's time is 0); the caller adds the rest.
GdkEvent* pointerEvent(GdkEventType type, GdkWindow* window, double x, double y) {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    switch (type) {
        case GDK_MOTION_NOTIFY:
            event->motion.x = x;
            event->motion.y = y;
            break;
        case GDK_SCROLL:
            event->scroll.x = x;
            event->scroll.y = y;
            break;
        default:
            event->button.x = x;
            event->button.y = y;
            break;
    }
    gdk_event_set_device(event, pointerOf(window));
    return event;
}

void sendButton(GdkWindow* window, GdkEventType type, double x, double y) {
    GdkEvent* event = pointerEvent(type, window, x, y);
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    deliver(event);
}

void sendKey(GdkWindow* window, GdkEventType type, unsigned keyval) {
    GdkEvent* event = gdk_event_new(type);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    event->key.keyval = keyval;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(window));
    if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    gdk_event_set_device(event, keyboardOf(window));
    deliver(event);
}

}  // namespace

namespace GtkInput {

void click(GtkWidget* widget, double x, double y) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    deliver(pointerEvent(GDK_MOTION_NOTIFY, window, x, y));
    sendButton(window, GDK_BUTTON_PRESS, x, y);
    sendButton(window, GDK_BUTTON_RELEASE, x, y);
}

void scroll(GtkWidget* widget, double x, double y, double dx, double dy) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    GdkEvent* event = pointerEvent(GDK_SCROLL, window, x, y);
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    // One unit of a smooth scroll moves the page by the view's length to
    // the power 2/3 (GTK's scroll step), so pixels are turned into units by
    // the same measure.
    GtkAllocation size;
    gtk_widget_get_allocation(widget, &size);
    event->scroll.delta_x = dx / std::pow(std::max(1, size.width), 2.0 / 3.0);
    event->scroll.delta_y = dy / std::pow(std::max(1, size.height), 2.0 / 3.0);
    deliver(event);
}

void pressKey(GtkWidget* widget, unsigned keyval) {
    GdkWindow* window = gtk_widget_get_window(widget);
    if (!window) return;
    sendKey(window, GDK_KEY_PRESS, keyval);
    sendKey(window, GDK_KEY_RELEASE, keyval);
}

}  // namespace GtkInput

// The input method: a WebKitInputMethodContext that filters no keys and has
// no composition of its own.
typedef struct {
    WebKitInputMethodContext parent;
} QuavelInputMethod;

typedef struct {
    WebKitInputMethodContextClass parent;
} QuavelInputMethodClass;

G_DEFINE_TYPE(QuavelInputMethod, quavel_input_method, WEBKIT_TYPE_INPUT_METHOD_CONTEXT)

static gboolean quavel_input_method_filter_key_event(WebKitInputMethodContext*, GdkEventKey*) {
    return FALSE;
}

static void quavel_input_method_get_preedit(WebKitInputMethodContext*, gchar** text, GList** underlines,
                                            guint* cursorOffset) {
    if (text) *text = g_strdup("");
    if (underlines) *underlines = nullptr;
    if (cursorOffset) *cursorOffset = 0;
}

static void quavel_input_method_class_init(QuavelInputMethodClass* klass) {
    auto* methods = WEBKIT_INPUT_METHOD_CONTEXT_CLASS(klass);
    methods->filter_key_event = quavel_input_method_filter_key_event;
    methods->get_preedit = quavel_input_method_get_preedit;
}

static void quavel_input_method_init(QuavelInputMethod*) {}

namespace GtkInput {

WebKitInputMethodContext* newInputMethod() {
    return WEBKIT_INPUT_METHOD_CONTEXT(g_object_new(quavel_input_method_get_type(), nullptr));
}

}  // namespace GtkInput
