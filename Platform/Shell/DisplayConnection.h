#pragma once
// The socket of the display server behind an SDL window (X11 or Wayland),
// which has input to read whenever the window has events waiting; -1 for
// drivers without one (the dummy and offscreen drivers of tests).
//
// Its source file pulls in the X11 headers, whose macros must not meet the
// rest of the code, so it is built outside the unity batches.
struct SDL_Window;

int displayConnectionSocket(SDL_Window* window);

// Whether events read off that socket wait in the connection's own queue,
// not yet taken by SDL: a call that reads a reply (drawing the window
// syncs with the server) reads the events before it too, and nothing is
// left on the socket to tell of them. True where this cannot be told.
bool displayHoldsReadEvents(SDL_Window* window);
