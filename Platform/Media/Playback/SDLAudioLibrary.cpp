#include "SDLAudioLibrary.h"

LazyLibrary& SDLAudioLibrary::shared() {
    // Never destroyed: the sound device's thread may still run at exit.
    static auto* library = new LazyLibrary({"libSDL2-2.0.so.0"}, "SDL2");
    return *library;
}
