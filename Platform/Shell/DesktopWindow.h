#pragma once
// The desktop window that stands in for the phone's screen: an SDL window
// the size of the main screen in points, showing every visible window of
// the app. Its input goes through SDLInputRouter; its events reach the main
// run loop through SDLEventSource. Before the loop waits it draws the
// screen, but only when something on it changed (or an animation runs, in
// which case it keeps drawing at the display rate until the animation
// ends).
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "NSRunLoop.h"
#include "SDLEventSource.h"
#include "SDLInputRouter.h"
#include "ScreenChangeTracker.h"

class DesktopWindow {
public:
    // Starts SDL's video and opens the window; null with `error` set when
    // that fails.
    static std::unique_ptr<DesktopWindow> open(std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Called on the main thread when the person closes the window.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Draws the screen into the window when it changed; the run loop calls
    // it before it waits.
    void displayIfNeeded();
    // How often the window was drawn.
    int frameCount() const { return frameCount_; }

    SDL_Window* sdlWindow() const { return window_; }
    SDLEventSource& eventSource() { return *events_; }

private:
    DesktopWindow() = default;
    void handle(const SDL_Event& event);
    void present();

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SDLInputRouter> input_;
    std::unique_ptr<SDLEventSource> events_;
    ScreenChangeTracker tracker_;
    NSRunLoop::ObserverId observer_ = 0;
    RunLoopTimerHandle nextFrame_;
    std::function<void()> closeHandler_;
    int frameCount_ = 0;
};
