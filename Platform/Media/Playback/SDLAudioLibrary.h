#pragma once
// SDL2 (with the display, sound-server and input libraries it brings) is
// loaded when the first player opens the sound device, not when the
// program starts: a run that plays nothing never maps it. AudioOutput.cpp
// calls SDL through this header; a function it starts calling needs its
// line below, or linking fails with an undefined reference to it.
#include <SDL.h>

#include "LazyLibrary.h"

namespace SDLAudioLibrary {

LazyLibrary& shared();

}  // namespace SDLAudioLibrary

#define QUAVEL_SDL_AUDIO_FUNCTION(name) QUAVEL_LAZY_FUNCTION(SDLAudioLibrary::shared(), name)

#define SDL_GetCurrentAudioDriver QUAVEL_SDL_AUDIO_FUNCTION(SDL_GetCurrentAudioDriver)
#define SDL_GetError QUAVEL_SDL_AUDIO_FUNCTION(SDL_GetError)
#define SDL_InitSubSystem QUAVEL_SDL_AUDIO_FUNCTION(SDL_InitSubSystem)
#define SDL_OpenAudioDevice QUAVEL_SDL_AUDIO_FUNCTION(SDL_OpenAudioDevice)
#define SDL_PauseAudioDevice QUAVEL_SDL_AUDIO_FUNCTION(SDL_PauseAudioDevice)
#define SDL_QuitSubSystem QUAVEL_SDL_AUDIO_FUNCTION(SDL_QuitSubSystem)
#define SDL_SetHint QUAVEL_SDL_AUDIO_FUNCTION(SDL_SetHint)
