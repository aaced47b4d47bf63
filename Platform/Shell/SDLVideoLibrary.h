#pragma once
// SDL2 (with the display, sound-server and input libraries it brings) is
// loaded when the desktop window opens, not when the program starts: a run
// without a window (headless, a screenshot) never maps it. The shell's
// sources that call SDL include this header after <SDL.h>; a function they
// start calling needs its line below, or linking fails with an undefined
// reference to it. <SDL_syswm.h>, where it is needed, comes before this
// header (the names below would clash with its declarations).
#include "LazyLibrary.h"

#include <SDL.h>

namespace SDLVideoLibrary {

LazyLibrary& shared();

}  // namespace SDLVideoLibrary

#define QUAVEL_SDL_VIDEO_FUNCTION(name) QUAVEL_LAZY_FUNCTION(SDLVideoLibrary::shared(), name)

#define SDL_AddEventWatch QUAVEL_SDL_VIDEO_FUNCTION(SDL_AddEventWatch)
#define SDL_CreateRGBSurfaceWithFormatFrom QUAVEL_SDL_VIDEO_FUNCTION(SDL_CreateRGBSurfaceWithFormatFrom)
#define SDL_CreateWindow QUAVEL_SDL_VIDEO_FUNCTION(SDL_CreateWindow)
#define SDL_DelEventWatch QUAVEL_SDL_VIDEO_FUNCTION(SDL_DelEventWatch)
#define SDL_DestroyWindow QUAVEL_SDL_VIDEO_FUNCTION(SDL_DestroyWindow)
#define SDL_FreeSurface QUAVEL_SDL_VIDEO_FUNCTION(SDL_FreeSurface)
#define SDL_GetError QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetError)
#define SDL_GetGlobalMouseState QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetGlobalMouseState)
#define SDL_GetRGBA QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetRGBA)
#define SDL_GetTicks QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetTicks)
#define SDL_GetWindowID QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetWindowID)
#define SDL_GetWindowSize QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetWindowSize)
#define SDL_GetWindowSurface QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetWindowSurface)
#define SDL_GetWindowWMInfo QUAVEL_SDL_VIDEO_FUNCTION(SDL_GetWindowWMInfo)
#define SDL_InitSubSystem QUAVEL_SDL_VIDEO_FUNCTION(SDL_InitSubSystem)
#define SDL_PollEvent QUAVEL_SDL_VIDEO_FUNCTION(SDL_PollEvent)
#define SDL_PushEvent QUAVEL_SDL_VIDEO_FUNCTION(SDL_PushEvent)
#define SDL_QuitSubSystem QUAVEL_SDL_VIDEO_FUNCTION(SDL_QuitSubSystem)
#define SDL_SetHint QUAVEL_SDL_VIDEO_FUNCTION(SDL_SetHint)
#define SDL_SetHintWithPriority QUAVEL_SDL_VIDEO_FUNCTION(SDL_SetHintWithPriority)
#define SDL_SetSurfaceBlendMode QUAVEL_SDL_VIDEO_FUNCTION(SDL_SetSurfaceBlendMode)
#define SDL_UpdateWindowSurfaceRects QUAVEL_SDL_VIDEO_FUNCTION(SDL_UpdateWindowSurfaceRects)
// SDL_BlitSurface is SDL's macro for this one.
#define SDL_UpperBlit QUAVEL_SDL_VIDEO_FUNCTION(SDL_UpperBlit)
