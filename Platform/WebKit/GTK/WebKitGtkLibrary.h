/*
 * Lets the engine's sources call the libraries by their ordinary names, with the compiler's full
 * type checking, while each such name really goes through a pointer found at run time. load() has
 * to succeed first; after it, a redirected name expands to a lambda whose local static asks
 * function() for the address once and keeps it. A failed load is remembered as well, so later
 * calls to load() give the same reason without another attempt. The redirections replace the bare
 * name, so taking a function's address works like calling it, for instance when one is passed as a
 * destroy callback.
 */
#pragma once
// The web engine's libraries (WebKitGTK, with GTK, GDK, JavaScriptCore,
// libsoup and the hundred-odd libraries they bring) are loaded with the
// first web view, not when the program starts: a run that never shows a
// web page never maps them. The program does not link them; the engine's
// sources include this header after the libraries' own headers, and it
// routes every function of theirs that the engine calls through a pointer
// looked up in the loaded library on its first call. GLib's own functions
// are linked as usual (the text engine brings GLib in anyway).
//
// A function the engine starts calling needs its line below: without it,
// linking the program fails with an undefined reference to it.
#include <string>

namespace WebKitGtkLibrary {

// The library that brings the others; the ABI the engine is built for.
constexpr const char* kFileName = "libwebkit2gtk-4.1.so.0";

// Loads the libraries, once; false with `reason` when they cannot be
// loaded (the engine then cannot run, and web views say so).
bool load(std::string* reason);
// Only reads the pointer that load() sets and never starts a load. True stays true, as nothing
// clears that pointer; false does not tell a load that failed from one not yet tried.
bool isLoaded();
// The function `name` of the loaded libraries. Ends the program with a
// message when the libraries are not loaded or lack it: each is called
// only once load() succeeded, and the library is the one built against.
void* function(const char* name);

}  // namespace WebKitGtkLibrary

// The function, looked up on the first call at each place that calls it.
#define QUAVEL_WEBKIT_GTK_FUNCTION(name)                                                                 \
    (reinterpret_cast<decltype(&::name)>([] {                                                           \
        static void* const found = WebKitGtkLibrary::function(#name);                                   \
        return found;                                                                                   \
    }()))

// The name inside its own expansion is not expanded again, so decltype(&::name) still finds the
// header's declaration, and #name gives the string "gdk_display_get_default_seat" for the lookup.
// decltype does not evaluate its operand, so no link-time reference remains. This is also why the
// libraries' headers must come first: after these lines, their declarations would be rewritten
// too.
#define gdk_display_get_default_seat QUAVEL_WEBKIT_GTK_FUNCTION(gdk_display_get_default_seat)
// Pairs with gdk_event_new. It also releases the event's window, so a window stored in an event
// needs a reference of its own, or the free drops one that belongs to someone else.
#define gdk_event_free QUAVEL_WEBKIT_GTK_FUNCTION(gdk_event_free)
#define gdk_event_new QUAVEL_WEBKIT_GTK_FUNCTION(gdk_event_new)
// An event built by hand starts without a device, and GTK 3 expects pointer and key events to
// carry one when they are dispatched.
#define gdk_event_set_device QUAVEL_WEBKIT_GTK_FUNCTION(gdk_event_set_device)
// One keyval may be made by several keys, so this fills an array that the caller releases with
// g_free. It returns false when the keymap has no key for the keyval, as happens with characters
// of another layout.
#define gdk_keymap_get_entries_for_keyval QUAVEL_WEBKIT_GTK_FUNCTION(gdk_keymap_get_entries_for_keyval)
#define gdk_keymap_get_for_display QUAVEL_WEBKIT_GTK_FUNCTION(gdk_keymap_get_for_display)
#define gdk_seat_get_keyboard QUAVEL_WEBKIT_GTK_FUNCTION(gdk_seat_get_keyboard)
#define gdk_seat_get_pointer QUAVEL_WEBKIT_GTK_FUNCTION(gdk_seat_get_pointer)
// Takes effect only before a display is opened, so it has to come before gtk_init_check.
#define gdk_set_allowed_backends QUAVEL_WEBKIT_GTK_FUNCTION(gdk_set_allowed_backends)
#define gdk_window_get_display QUAVEL_WEBKIT_GTK_FUNCTION(gdk_window_get_display)
// The _get_type functions need their lines although sources seldom name them: GObject's cast and
// check macros, here GDK_WINDOW, expand to calls of them.
#define gdk_window_get_type QUAVEL_WEBKIT_GTK_FUNCTION(gdk_window_get_type)

// GTK's functions are found through the WebKit library's handle, because dlsym on a handle also
// searches the libraries that one depends on. The same holds for the jsc_ and soup_ names below.
#define gtk_container_add QUAVEL_WEBKIT_GTK_FUNCTION(gtk_container_add)
#define gtk_container_get_type QUAVEL_WEBKIT_GTK_FUNCTION(gtk_container_get_type)
// Returns false when no display can be opened, where gtk_init would end the process.
#define gtk_init_check QUAVEL_WEBKIT_GTK_FUNCTION(gtk_init_check)
#define gtk_main_do_event QUAVEL_WEBKIT_GTK_FUNCTION(gtk_main_do_event)
// The surface belongs to the offscreen window, and there may be none yet. Take a cairo reference
// to keep it past the window's next change.
#define gtk_offscreen_window_get_surface QUAVEL_WEBKIT_GTK_FUNCTION(gtk_offscreen_window_get_surface)
#define gtk_offscreen_window_get_type QUAVEL_WEBKIT_GTK_FUNCTION(gtk_offscreen_window_get_type)
#define gtk_offscreen_window_new QUAVEL_WEBKIT_GTK_FUNCTION(gtk_offscreen_window_new)
// GTK holds its own reference to a toplevel window, so dropping the caller's does not end it; this
// does, and destroys the widgets inside along with it.
#define gtk_widget_destroy QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_destroy)
#define gtk_widget_get_allocation QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_get_allocation)
#define gtk_widget_get_type QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_get_type)
// Null until the widget is realized.
#define gtk_widget_get_window QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_get_window)
#define gtk_widget_grab_focus QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_grab_focus)
// A size request is a lower bound, not a size: a widget with a request of 800 by 600 does not
// shrink to 400 by 300 until the request is lowered too.
#define gtk_widget_set_size_request QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_set_size_request)
#define gtk_widget_show_all QUAVEL_WEBKIT_GTK_FUNCTION(gtk_widget_show_all)
#define gtk_window_get_type QUAVEL_WEBKIT_GTK_FUNCTION(gtk_window_get_type)
#define gtk_window_resize QUAVEL_WEBKIT_GTK_FUNCTION(gtk_window_resize)

#define jsc_value_is_boolean QUAVEL_WEBKIT_GTK_FUNCTION(jsc_value_is_boolean)
#define jsc_value_is_null QUAVEL_WEBKIT_GTK_FUNCTION(jsc_value_is_null)
// Needs its own test beside the one for null: null has a JSON form, undefined has none.
#define jsc_value_is_undefined QUAVEL_WEBKIT_GTK_FUNCTION(jsc_value_is_undefined)
// Converts by JavaScript's truth rules, so the number 1 gives true and an empty string false. Only
// jsc_value_is_boolean tells whether the value was a boolean to begin with.
#define jsc_value_to_boolean QUAVEL_WEBKIT_GTK_FUNCTION(jsc_value_to_boolean)
// Returns a new string that the caller releases with g_free.
#define jsc_value_to_json QUAVEL_WEBKIT_GTK_FUNCTION(jsc_value_to_json)

#define soup_message_headers_replace QUAVEL_WEBKIT_GTK_FUNCTION(soup_message_headers_replace)

#define webkit_authentication_request_cancel QUAVEL_WEBKIT_GTK_FUNCTION(webkit_authentication_request_cancel)
#define webkit_back_forward_list_get_back_list QUAVEL_WEBKIT_GTK_FUNCTION(webkit_back_forward_list_get_back_list)
#define webkit_back_forward_list_get_current_item QUAVEL_WEBKIT_GTK_FUNCTION(webkit_back_forward_list_get_current_item)
#define webkit_back_forward_list_get_forward_list QUAVEL_WEBKIT_GTK_FUNCTION(webkit_back_forward_list_get_forward_list)
#define webkit_back_forward_list_item_get_original_uri QUAVEL_WEBKIT_GTK_FUNCTION(webkit_back_forward_list_item_get_original_uri)
#define webkit_back_forward_list_item_get_title QUAVEL_WEBKIT_GTK_FUNCTION(webkit_back_forward_list_item_get_title)
#define webkit_back_forward_list_item_get_uri QUAVEL_WEBKIT_GTK_FUNCTION(webkit_back_forward_list_item_get_uri)
// Cookies stay in memory unless this is called, even when the data manager has directories on
// disk.
#define webkit_cookie_manager_set_persistent_storage QUAVEL_WEBKIT_GTK_FUNCTION(webkit_cookie_manager_set_persistent_storage)
#define webkit_file_chooser_request_cancel QUAVEL_WEBKIT_GTK_FUNCTION(webkit_file_chooser_request_cancel)
#define webkit_input_method_context_get_type QUAVEL_WEBKIT_GTK_FUNCTION(webkit_input_method_context_get_type)
// The error domain macros, such as WEBKIT_JAVASCRIPT_ERROR, expand to these quark functions.
// Compare the domain before the code, as the same code number means different things in different
// domains.
#define webkit_javascript_error_quark QUAVEL_WEBKIT_GTK_FUNCTION(webkit_javascript_error_quark)
#define webkit_javascript_result_get_js_value QUAVEL_WEBKIT_GTK_FUNCTION(webkit_javascript_result_get_js_value)
#define webkit_navigation_action_get_navigation_type QUAVEL_WEBKIT_GTK_FUNCTION(webkit_navigation_action_get_navigation_type)
#define webkit_navigation_action_get_request QUAVEL_WEBKIT_GTK_FUNCTION(webkit_navigation_action_get_request)
#define webkit_navigation_action_is_user_gesture QUAVEL_WEBKIT_GTK_FUNCTION(webkit_navigation_action_is_user_gesture)
#define webkit_navigation_policy_decision_get_navigation_action QUAVEL_WEBKIT_GTK_FUNCTION(webkit_navigation_policy_decision_get_navigation_action)
#define webkit_navigation_policy_decision_get_type QUAVEL_WEBKIT_GTK_FUNCTION(webkit_navigation_policy_decision_get_type)
// A load that is stopped or cancelled is also reported as failed, with this domain's cancelled
// code, so it can be told from a real network failure.
#define webkit_network_error_quark QUAVEL_WEBKIT_GTK_FUNCTION(webkit_network_error_quark)
#define webkit_option_menu_close QUAVEL_WEBKIT_GTK_FUNCTION(webkit_option_menu_close)
#define webkit_permission_request_deny QUAVEL_WEBKIT_GTK_FUNCTION(webkit_permission_request_deny)
// A decision may be answered after its signal handler returns, provided the handler took a
// reference and returned true.
#define webkit_policy_decision_ignore QUAVEL_WEBKIT_GTK_FUNCTION(webkit_policy_decision_ignore)
#define webkit_policy_decision_use QUAVEL_WEBKIT_GTK_FUNCTION(webkit_policy_decision_use)
#define webkit_policy_error_quark QUAVEL_WEBKIT_GTK_FUNCTION(webkit_policy_error_quark)
#define webkit_response_policy_decision_get_type QUAVEL_WEBKIT_GTK_FUNCTION(webkit_response_policy_decision_get_type)
#define webkit_response_policy_decision_is_mime_type_supported QUAVEL_WEBKIT_GTK_FUNCTION(webkit_response_policy_decision_is_mime_type_supported)
#define webkit_script_dialog_close QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_close)
#define webkit_script_dialog_confirm_set_confirmed QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_confirm_set_confirmed)
#define webkit_script_dialog_get_dialog_type QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_get_dialog_type)
#define webkit_script_dialog_get_message QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_get_message)
#define webkit_script_dialog_prompt_get_default_text QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_prompt_get_default_text)
#define webkit_script_dialog_prompt_set_text QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_prompt_set_text)
// Holding a reference lets a dialog be answered after the signal handler returns; the page's
// script waits until then. Set the confirmed flag or the prompt text before
// webkit_script_dialog_close, which sends the answer back.
#define webkit_script_dialog_ref QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_ref)
#define webkit_script_dialog_unref QUAVEL_WEBKIT_GTK_FUNCTION(webkit_script_dialog_unref)
#define webkit_settings_new QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_new)
#define webkit_settings_set_enable_developer_extras QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_enable_developer_extras)
#define webkit_settings_set_enable_javascript QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_enable_javascript)
#define webkit_settings_set_enable_smooth_scrolling QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_enable_smooth_scrolling)
#define webkit_settings_set_enable_write_console_messages_to_stdout QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_enable_write_console_messages_to_stdout)
#define webkit_settings_set_hardware_acceleration_policy QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_hardware_acceleration_policy)
#define webkit_settings_set_javascript_can_open_windows_automatically QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_javascript_can_open_windows_automatically)
#define webkit_settings_set_minimum_font_size QUAVEL_WEBKIT_GTK_FUNCTION(webkit_settings_set_minimum_font_size)
// Null when the request's URI is not HTTP. Otherwise the headers belong to the request, and
// changing them changes what it sends.
#define webkit_uri_request_get_http_headers QUAVEL_WEBKIT_GTK_FUNCTION(webkit_uri_request_get_http_headers)
#define webkit_uri_request_get_http_method QUAVEL_WEBKIT_GTK_FUNCTION(webkit_uri_request_get_http_method)
#define webkit_uri_request_get_uri QUAVEL_WEBKIT_GTK_FUNCTION(webkit_uri_request_get_uri)
#define webkit_uri_request_new QUAVEL_WEBKIT_GTK_FUNCTION(webkit_uri_request_new)
#define webkit_user_content_manager_add_script QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_content_manager_add_script)
#define webkit_user_content_manager_new QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_content_manager_new)
// The handler exists only in the named script world, so a script that posts to it must run in that
// same world. Connect the message signal before registering, or early messages may be missed.
#define webkit_user_content_manager_register_script_message_handler_in_world QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_content_manager_register_script_message_handler_in_world)
// Finds the script by its pointer, so whoever added it must keep that same object to remove it
// later.
#define webkit_user_content_manager_remove_script QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_content_manager_remove_script)
#define webkit_user_script_new QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_script_new)
#define webkit_user_script_new_for_world QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_script_new_for_world)
#define webkit_user_script_ref QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_script_ref)
#define webkit_user_script_unref QUAVEL_WEBKIT_GTK_FUNCTION(webkit_user_script_unref)
#define webkit_web_context_new_ephemeral QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_context_new_ephemeral)
#define webkit_web_context_new_with_website_data_manager QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_context_new_with_website_data_manager)
#define webkit_web_view_evaluate_javascript QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_evaluate_javascript)
// Must be called from the completion callback with that callback's result. It returns a value the
// caller unrefs, or null with the error set when the script threw.
#define webkit_web_view_evaluate_javascript_finish QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_evaluate_javascript_finish)
#define webkit_web_view_get_back_forward_list QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_get_back_forward_list)
#define webkit_web_view_get_estimated_load_progress QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_get_estimated_load_progress)
#define webkit_web_view_get_title QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_get_title)
#define webkit_web_view_get_type QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_get_type)
// The string belongs to the view and may be null before a load, so copy it before anything can
// navigate.
#define webkit_web_view_get_uri QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_get_uri)
#define webkit_web_view_go_back QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_go_back)
#define webkit_web_view_go_forward QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_go_forward)
#define webkit_web_view_go_to_back_forward_list_item QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_go_to_back_forward_list_item)
#define webkit_web_view_is_loading QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_is_loading)
#define webkit_web_view_load_html QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_load_html)
#define webkit_web_view_load_request QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_load_request)
#define webkit_web_view_reload QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_reload)
#define webkit_web_view_set_input_method_context QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_set_input_method_context)
// A factor where 1.0 is normal size. A viewport 400 wide at scale 2 makes a window of 800 pixels,
// and zoom 2.0 keeps the page laid out 400 wide.
#define webkit_web_view_set_zoom_level QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_set_zoom_level)
#define webkit_web_view_stop_loading QUAVEL_WEBKIT_GTK_FUNCTION(webkit_web_view_stop_loading)
#define webkit_website_data_manager_get_cookie_manager QUAVEL_WEBKIT_GTK_FUNCTION(webkit_website_data_manager_get_cookie_manager)
// Takes a variable list of property names and values that must end with a null pointer. decltype
// keeps the ellipsis in the pointer's type, so the call still passes its arguments the variadic
// way.
#define webkit_website_data_manager_new QUAVEL_WEBKIT_GTK_FUNCTION(webkit_website_data_manager_new)
