#include "DesktopWindow.h"

#include <cairo.h>

#include <algorithm>

#include "Clock.h"
#include "DisplayConnection.h"
#include "DisplayLink.h"
#include "SDLVideoLibrary.h"
#include "ScreenImage.h"
#include "UIApplication.h"
#include "UIScreen.h"

namespace {

// Cairo's ARGB32 is a 32-bit pixel in native byte order, which SDL calls
// ARGB8888; XRGB8888 has the same layout with the top byte unused.
bool takesCairoPixels(const SDL_Surface* surface) {
    Uint32 format = surface->format->format;
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && !SDL_MUSTLOCK(surface) &&
           surface->pixels && surface->pitch % 4 == 0;
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(std::string* error, int pixelsPerPoint) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<DesktopWindow> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Ctrl-C in the terminal ends the process as it would without SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The frames are drawn here already: the window's own pixel buffer
    // (shared memory with the X server) takes them as they are. A GL-backed
    // one would upload and draw every frame again, on a machine without a
    // GPU through a software renderer's eight threads.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL could not start its video");

    std::unique_ptr<DesktopWindow> desktop(new DesktopWindow);
    CGSize size = UIScreen::mainScreen()->bounds().size;
    pixelsPerPoint = std::max(1, pixelsPerPoint);
    desktop->window_ = SDL_CreateWindow("Quavel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(size.width) * pixelsPerPoint,
                                        static_cast<int>(size.height) * pixelsPerPoint, SDL_WINDOW_ALLOW_HIGHDPI);
    if (!desktop->window_) return fail("SDL could not open a window");

    int width = 0, height = 0;
    SDL_GetWindowSize(desktop->window_, &width, &height);
    desktop->input_ = std::make_unique<SDLInputRouter>(CGSizeMake(width, height));
    DesktopWindow* self = desktop.get();
    desktop->events_ = std::make_unique<SDLEventSource>(desktop->window_,
                                                        [self](const SDL_Event& event) { self->handle(event); });
    desktop->observer_ = NSRunLoop::mainRunLoop().addBeforeWaitingObserver([self] { self->displayIfNeeded(); });
    return desktop;
}

DesktopWindow::~DesktopWindow() {
    auto& loop = NSRunLoop::mainRunLoop();
    if (observer_) loop.removeBeforeWaitingObserver(observer_);
    loop.cancel(nextFrame_);
    events_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::handle(const SDL_Event& event) {
    if (input_->handle(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            if (closeHandler_) closeHandler_();
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    if (closeHandler_) closeHandler_();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    input_->setWindowSize(CGSizeMake(event.window.data1, event.window.data2));
                    compositor_.invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                    compositor_.invalidate();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_LEAVE:
                    // A press that leaves with the pointer would never see its release.
                    if (!(SDL_GetGlobalMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK)) input_->cancelPress();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void DesktopWindow::displayIfNeeded() {
    std::int64_t frame = DisplayLink::refreshAt(Clock::monotonicTime());
    if (frame <= shownFrameIndex_) {
        // Drawn in this display frame already: what changed since is drawn
        // at the start of the next.
        wakeForFrame(shownFrameIndex_ + 1);
        return;
    }
    shownFrameIndex_ = frame;
    // Nothing else wakes the loop for the next frame of an animation.
    if (present()) wakeForFrame(frame + 1);
}

void DesktopWindow::wakeForFrame(std::int64_t index) {
    if (nextFrame_ && nextFrame_->pending && nextFrameIndex_ <= index) return;
    NSRunLoop::mainRunLoop().cancel(nextFrame_);
    nextFrameIndex_ = index;
    nextFrame_ = NSRunLoop::mainRunLoop().schedule(DisplayLink::refreshTime(index),
                                                   RunLoopMode::Common, [] {});
}

void DesktopWindow::attach(SDL_Surface* target) {
    attached_ = target;
    attachedWidth_ = target->w;
    attachedHeight_ = target->h;
    direct_ = takesCairoPixels(target);
    if (direct_) {
        compositor_.setTarget(static_cast<unsigned char*>(target->pixels), target->w, target->h, target->pitch);
    } else {
        compositor_.setSize(target->w, target->h);
    }
}

void DesktopWindow::copyToWindow(SDL_Surface* target, const std::vector<SDL_Rect>& rects) {
    cairo_surface_t* pixels = compositor_.surface();
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(pixels), cairo_image_surface_get_width(pixels),
        cairo_image_surface_get_height(pixels), 32, cairo_image_surface_get_stride(pixels), SDL_PIXELFORMAT_ARGB8888);
    if (!source) return;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    for (SDL_Rect rect : rects) SDL_BlitSurface(source, &rect, target, &rect);
    SDL_FreeSurface(source);
}

bool DesktopWindow::present() {
    double startCpu = stats_ ? FrameStatsLog::threadCpuMs() : 0;
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (!target) return false;
    if (target != attached_ || target->w != attachedWidth_ || target->h != attachedHeight_) attach(target);
    // Drawn at the window's own pixel density, so it stays sharp at any size.
    CGRect screen = UIScreen::mainScreen()->bounds();
    double scale = screen.size.width > 0 ? target->w / screen.size.width : 1;
    UIApplication::sharedApplication()->layoutWindowsIfNeeded();
    auto frame = compositor_.composite(ScreenImage::visibleWindows(), scale);
    if (frame.shown.isEmpty()) return frame.animating;
    std::vector<SDL_Rect> rects;
    for (const auto& rect : frame.shown.rects()) rects.push_back({rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0});
    if (!direct_) copyToWindow(target, rects);
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    ++frameCount_;
    if (stats_) writeStats(frame, startCpu);
    // Drawing talks to the display, which may have read events meanwhile.
    if (displayHoldsReadEvents(window_)) events_->drain();
    return frame.animating;
}

void DesktopWindow::setFrameStats(std::unique_ptr<FrameStatsLog> stats) {
    stats_ = std::move(stats);
    statsThreadCpu_ = FrameStatsLog::threadCpuMs();
    statsProcessCpu_ = FrameStatsLog::processCpuMs();
}

void DesktopWindow::writeStats(const FrameCompositor::Frame& frame, double startCpu) {
    double threadCpu = FrameStatsLog::threadCpuMs(), processCpu = FrameStatsLog::processCpuMs();
    FrameStatsLog::Frame line;
    line.seconds = Clock::monotonicTime();
    line.drawCpuMs = threadCpu - startCpu;
    line.frameCpuMs = threadCpu - statsThreadCpu_;
    line.processCpuMs = processCpu - statsProcessCpu_;
    for (const auto& rect : frame.painted.rects()) line.paintedPixels += rect.area();
    line.movedPixels = frame.movedPixels;
    line.blurs = frame.blurredBackdrops;
    stats_->write(line);
    statsThreadCpu_ = threadCpu;
    statsProcessCpu_ = processCpu;
}
