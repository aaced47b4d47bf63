#include "DisplayConnection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client-core.h>

int displayConnectionSocket(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return -1;
    switch (info.subsystem) {
        case SDL_SYSWM_X11:
            return ConnectionNumber(info.info.x11.display);
        case SDL_SYSWM_WAYLAND:
            return wl_display_get_fd(info.info.wl.display);
        default:
            return -1;
    }
}
