#pragma once
// Turns the desktop window's input into what the phone's screen and
// keyboard would deliver:
//
// - the left mouse button is a finger: press, move and release go through
//   the touch source, so taps, gestures and scrolling work as with a finger;
// - the wheel scrolls the innermost scroll view under the pointer that can
//   move that way, kept within its resting range;
// - typed text, the input method's composition, backspace and return go to
//   the key window's first responder when it takes typing; escape asks the
//   first responder to resign (the keyboard goes away).
//
// Window coordinates map onto the main screen's bounds, whatever size the
// window has.
#include <SDL.h>

#include "Geometry.h"

class SDLInputRouter {
public:
    // The finger number of the mouse in the touch source.
    static constexpr int kMouseFinger = 100;
    // Points one notch of the wheel scrolls.
    static constexpr double kPointsPerWheelNotch = 40;

    // `windowSize`: the window's size in the coordinates of its events.
    // `finger`: the finger number the left button presses with (a script
    // drives its own router, so the mouse and a script never share one).
    explicit SDLInputRouter(CGSize windowSize, int finger = kMouseFinger)
        : windowSize_(windowSize), finger_(finger) {}
    void setWindowSize(CGSize size) { windowSize_ = size; }

    // Delivers one event; answers whether it was one of the above.
    bool handle(const SDL_Event& event);
    // Lifts the mouse finger as cancelled (the window lost the pointer).
    void cancelPress();

    CGPoint screenPoint(double windowX, double windowY) const;

private:
    CGSize windowSize_;
    int finger_;
    bool pressed_ = false;

    void scrollWheel(CGPoint point, double deltaX, double deltaY);
    void composeText(const char* text, int start, int length);
    static void resignFirstResponder();
};
