#pragma once
// The desktop window that stands in for the phone's screen: an SDL window
// the size of the main screen in points, showing every visible window of
// the app. Its input goes through SDLInputRouter; its events reach the main
// run loop through SDLEventSource. Before the loop waits it paints what
// changed on the screen, straight into the window's own pixels where their
// layout allows (FrameCompositor), and shows just those parts, at most once
// per display frame (DisplayLink's rate, on one grid of frames): what
// changes within a frame already shown waits for the next one. While an
// animation runs it keeps coming back at the display rate until the
// animation ends; a still screen costs nothing.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NSRunLoop.h"
#include "SDLEventSource.h"
#include "FrameCompositor.h"
#include "FrameStatsLog.h"
#include "SDLInputRouter.h"

class DesktopWindow {
public:
    // Starts SDL's video and opens the window, `pixelsPerPoint` window
    // pixels for each point of the screen; null with `error` set when that
    // fails.
    static std::unique_ptr<DesktopWindow> open(std::string* error, int pixelsPerPoint = 1);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Called on the main thread when the person closes the window.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Draws what changed on the screen into the window; the run loop calls
    // it before it waits.
    void displayIfNeeded();
    // How often the window was drawn.
    int frameCount() const { return frameCount_; }
    // Writes a line for each frame from now on.
    void setFrameStats(std::unique_ptr<FrameStatsLog> stats);
    // Whether frames go straight into the window's pixels (otherwise they
    // are copied there).
    bool drawsIntoWindowPixels() const { return direct_; }

    SDL_Window* sdlWindow() const { return window_; }
    SDLEventSource& eventSource() { return *events_; }

private:
    DesktopWindow() = default;
    void handle(const SDL_Event& event);
    // Paints what changed; answers whether an animation runs.
    bool present();
    void writeStats(const FrameCompositor::Frame& frame, double startCpu);
    // Makes sure the loop comes back at the start of display frame `index`.
    void wakeForFrame(std::int64_t index);
    // Points the compositor at the window's current surface.
    void attach(SDL_Surface* target);
    void copyToWindow(SDL_Surface* target, const std::vector<SDL_Rect>& rects);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SDLInputRouter> input_;
    std::unique_ptr<SDLEventSource> events_;
    FrameCompositor compositor_;
    SDL_Surface* attached_ = nullptr;
    int attachedWidth_ = 0, attachedHeight_ = 0;
    bool direct_ = false;
    NSRunLoop::ObserverId observer_ = 0;
    RunLoopTimerHandle nextFrame_;
    std::int64_t nextFrameIndex_ = 0;  // what nextFrame_ wakes for
    std::int64_t shownFrameIndex_ = -1;  // the display frame last drawn in
    std::function<void()> closeHandler_;
    int frameCount_ = 0;
    std::unique_ptr<FrameStatsLog> stats_;
    double statsThreadCpu_ = 0, statsProcessCpu_ = 0;  // at the last frame
};
