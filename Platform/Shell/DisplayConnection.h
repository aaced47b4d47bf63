#pragma once
// The socket of the display server behind an SDL window (X11 or Wayland),
// which has input to read whenever the window has events waiting; -1 for
// drivers without one (the dummy and offscreen drivers of tests).
//
// Its source file pulls in the X11 headers, whose macros must not meet the
// rest of the code, so it is built outside the unity batches.
struct SDL_Window;

int displayConnectionSocket(SDL_Window* window);
