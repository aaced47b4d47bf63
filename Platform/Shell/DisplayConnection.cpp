#include "DisplayConnection.h"

// Before the X11 headers, whose macros would clash with the standard ones
// it includes.
#include "LazyLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

#include "SDLVideoLibrary.h"

namespace {

// The Wayland client library, already loaded by SDL when it reports a
// Wayland window; looked up there rather than linked, as SDL2 is.
LazyLibrary& waylandClient() {
    static auto* library = new LazyLibrary({"libwayland-client.so.0"}, "the Wayland client library");
    return *library;
}

// The X11 client library, already loaded by SDL when it reports an X11
// window.
LazyLibrary& x11Client() {
    static auto* library = new LazyLibrary({"libX11.so.6"}, "the X11 client library");
    return *library;
}

}  // namespace

int displayConnectionSocket(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
    switch (info.subsystem) {
        case SDL_SYSWM_X11:
            return ConnectionNumber(info.info.x11.display);
        case SDL_SYSWM_WAYLAND:
            return QUAVEL_LAZY_FUNCTION(waylandClient(), wl_display_get_fd)(info.info.wl.display);
        default:
            return -1;
    }
}

bool displayHoldsReadEvents(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // Counts what is queued already, reading nothing from the socket.
    return QUAVEL_LAZY_FUNCTION(x11Client(), XEventsQueued)(info.info.x11.display, QueuedAlready) > 0;
}
