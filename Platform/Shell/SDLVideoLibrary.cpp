#include "SDLVideoLibrary.h"

LazyLibrary& SDLVideoLibrary::shared() {
    // Never destroyed: SDL's event thread may still run at exit.
    static auto* library = new LazyLibrary({"libSDL2-2.0.so.0"}, "SDL2 (the desktop window)");
    return *library;
}
