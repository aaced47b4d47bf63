#pragma once
// Input for a web view in an offscreen GTK window, made the way the
// display would deliver it: a tap is a move of the pointer, a press and a
// release of the first button; a finger's scroll is a smooth scroll event
// (WebKit scrolls pages by those, not by touch events); keys go with the
// hardware keycode of the display's keymap.
typedef struct _GtkWidget GtkWidget;
typedef struct _WebKitInputMethodContext WebKitInputMethodContext;

namespace GtkInput {

void click(GtkWidget* widget, double x, double y);
// `dx`, `dy` in widget pixels the content moves (positive: further down).
void scroll(GtkWidget* widget, double x, double y, double dx, double dy);
// A press and release of a key by its GDK key value (GDK_KEY_Return...).
void pressKey(GtkWidget* widget, unsigned keyval);

// An input method that takes no part in key handling; the view's own would
// start the desktop's input method services.
WebKitInputMethodContext* newInputMethod();

}  // namespace GtkInput
