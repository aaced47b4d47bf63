#pragma once
// A page of the app drawn frame by frame as the window draws it, for the
// scrolling benchmarks: the page's view at 375 x 667 points composited at
// 2 pixels a point, one drag of a scroll view from its top to its end timed
// per frame on the main thread's CPU clock, the pieces of raw Cairo drawing
// the figures are set beside, and the figure lines bench/run.sh reads.
//
// The app's own windows (bench/AppOnLocalServer.h) are composited as the
// desktop window composites them (WindowFrames), and driven by a finger
// on the virtual clock at 60 frames a second: strokes of 7.2 to 7.4 points
// a frame as a hand moves, and quick drags let go into a fling. Each frame
// counts the main thread's CPU time from the finger's move to the frame
// composited, and the pixels it painted and moved (ScrollFigures).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FrameCompositor.h"
#include "Median.h"
#include "NSRunLoop.h"
#include "PixelRegion.h"
#include "ProcessMemory.h"
#include "Sandbox.h"
#include "ScreenImage.h"
#include "ThreadCpuTime.h"
#include "TouchSource.h"
#include "UIApplication.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "UIView.h"
#include "UIWindow.h"

namespace PageFrames {

inline constexpr double kScale = 2;
inline constexpr int kWidth = 750, kHeight = 1334;

// The process as the app sets itself up for drawing: freed memory kept, a
// sandbox of its own, a 375 x 667 point screen at 2 pixels a point.
inline void setUpProcess() {
    ProcessMemory::keepFreedMemory();
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, kWidth / kScale, kHeight / kScale));
    UIScreen::mainScreen()->setScale(kScale);
}

struct Screen {
    UIViewPtr root;
    FrameCompositor compositor;

    explicit Screen(UIViewPtr view) : root(std::move(view)) {
        root->setFrame(CGRectMake(0, 0, kWidth / kScale, kHeight / kScale));
        root->layoutIfNeeded();
        compositor.setSize(kWidth, kHeight);
    }
    void frame() {
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
    }
};

// One drag down `scroll` from its top to its end, `step` points a frame:
// the CPU time of each frame.
inline std::vector<double> scrollFrames(Screen& screen, const std::shared_ptr<UIScrollView>& scroll, double step) {
    std::vector<double> frames;
    scroll->setContentOffset(CGPointZero);
    screen.frame();
    const double end = scroll->contentSize().height - scroll->bounds().size.height;
    for (double y = step; y < end; y += step) {
        const double start = threadCpuMs();
        scroll->setContentOffset(CGPointMake(0, y));
        screen.frame();
        frames.push_back(threadCpuMs() - start);
    }
    return frames;
}

// A picture scaled to fill `rect` (in points), clipped to the rectangle or
// to the circle inside it, with the filter the app's image views use.
inline void drawPictureRaw(cairo_t* cr, const UIImagePtr& picture, CGRect rect, bool circle = false) {
    const auto& bitmap = picture->cgImage();
    cairo_save(cr);
    if (circle) {
        cairo_arc(cr, CGRectGetMidX(rect) * kScale, CGRectGetMidY(rect) * kScale, rect.size.width / 2 * kScale, 0,
                  6.2832);
    } else {
        cairo_rectangle(cr, rect.origin.x * kScale, rect.origin.y * kScale, rect.size.width * kScale,
                        rect.size.height * kScale);
    }
    cairo_clip(cr);
    cairo_translate(cr, rect.origin.x * kScale, rect.origin.y * kScale);
    cairo_scale(cr, rect.size.width * kScale / bitmap->width(), rect.size.height * kScale / bitmap->height());
    cairo_set_source_surface(cr, bitmap->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// A raw frame surface to draw into, and its pixels copied once as a frame
// is handed on (median CPU time of 100 copies).
struct RawFrame {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);

    RawFrame() = default;
    RawFrame(const RawFrame&) = delete;
    RawFrame& operator=(const RawFrame&) = delete;
    ~RawFrame() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    double copyMs() {
        std::vector<std::uint8_t> moved(static_cast<std::size_t>(kWidth) * kHeight * 4);
        std::vector<double> copies;
        for (int i = 0; i < 100; ++i) {
            const double start = threadCpuMs();
            cairo_surface_flush(surface);
            std::memcpy(moved.data(), cairo_image_surface_get_data(surface), moved.size());
            benchmark::DoNotOptimize(moved.data());
            copies.push_back(threadCpuMs() - start);
        }
        return median(copies);
    }
};

// The least a scroll frame must do: the share `step / rowHeight` of a row
// drawn from scratch (`drawRow(cr, i)`, median over `rows` rows) and one
// frame copied.
inline double rawScrollFloorMs(int rows, double step, double rowHeight,
                               const std::function<void(cairo_t* cr, int row)>& drawRow) {
    RawFrame raw;
    std::vector<double> times;
    for (int i = 0; i < rows; ++i) {
        const double start = threadCpuMs();
        drawRow(raw.cr, i);
        cairo_surface_flush(raw.surface);
        times.push_back(threadCpuMs() - start);
    }
    return median(times) * step / rowHeight + raw.copyMs();
}

inline void printFigure(const char* program, const char* figure, const char* measure, double value, double goal,
                        double raw) {
    std::printf("%-52s %-10s %8.3f   goal %.3f   raw floor %.3f ms (x %.1f)\n", figure, measure, value, goal, raw,
                raw > 0 ? value / raw : 0.0);
    std::printf("FIGURE\t%s\t%s\t%s\t%.3f\t%.3f\n", program, figure, measure, value, goal);
}

// A scroll's frames: their number, median and 90th percentile.
inline void printScrollFigures(const char* program, const char* figure, const std::vector<double>& frames, double goal,
                               double raw) {
    std::printf("%zu frames\n", frames.size());
    printFigure(program, figure, "median ms", median(frames), goal, raw);
    printFigure(program, figure, "p90 ms", percentile(frames, 0.9), goal, raw);
}

// What one composited frame did.
struct Frame {
    double cpuMs = 0;  // main thread, from the input that made it
    long painted = 0;  // device pixels painted again
    long moved = 0;    // device pixels of scrolled content moved instead
    int blurs = 0;     // blurs done afresh
    bool still() const { return painted == 0 && moved == 0; }
};

inline constexpr double kDisplayFrame = 1.0 / 60;

// The app's windows, laid out and composited as the desktop window does,
// the pixels that changed copied out to a display's buffer as the window
// hands them on. Paced, frames come a display frame apart on the real
// clock: frames made back to back find the screen's pixels in the
// processor's caches, which the app's frames do not.
class WindowFrames {
public:
    WindowFrames() : display_(static_cast<std::size_t>(kWidth) * kHeight) { compositor_.setSize(kWidth, kHeight); }
    bool paced = true;

    Frame frame() {
        UIApplication::sharedApplication()->layoutWindowsIfNeeded();
        auto composited = compositor_.composite(ScreenImage::visibleWindows(), kScale);
        Frame made;
        for (const auto& rect : composited.painted.rects()) made.painted += rect.area();
        made.moved = composited.movedPixels;
        made.blurs = composited.blurredBackdrops;
        present(composited.shown);
        return made;
    }
    // Until the next tick of a 60 Hz display (at once, unpaced).
    void awaitDisplayTick() {
        if (!paced) return;
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kDisplayFrame));
        next_ = std::max(next_ + period, Clock::now() - period);
        std::this_thread::sleep_until(next_);
    }

private:
    FrameCompositor compositor_;
    std::vector<std::uint32_t> display_;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();

    void present(const PixelRegion& shown) {
        cairo_surface_t* surface = compositor_.surface();
        cairo_surface_flush(surface);
        const unsigned char* pixels = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (const auto& rect : shown.rects()) {
            for (int y = rect.y0; y < rect.y1; ++y) {
                std::memcpy(&display_[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(rect.x0)],
                            pixels + static_cast<std::ptrdiff_t>(y) * stride + rect.x0 * 4,
                            static_cast<std::size_t>(rect.x1 - rect.x0) * 4);
            }
        }
        benchmark::DoNotOptimize(display_.data());
    }
};

// The frames of a scroll: per frame CPU time, pixels painted and moved.
struct ScrollFigures {
    std::vector<double> cpuMs, painted, moved;
    void add(const Frame& frame) {
        cpuMs.push_back(frame.cpuMs);
        painted.push_back(static_cast<double>(frame.painted));
        moved.push_back(static_cast<double>(frame.moved));
    }
    void add(const ScrollFigures& more) {
        cpuMs.insert(cpuMs.end(), more.cpuMs.begin(), more.cpuMs.end());
        painted.insert(painted.end(), more.painted.begin(), more.painted.end());
        moved.insert(moved.end(), more.moved.begin(), more.moved.end());
    }
};

inline constexpr int kFinger = 1;

// A display frame after `input`, at the display's pace: the run loop runs a
// frame's time on the virtual clock, the windows are composited; timed
// from the input on.
inline Frame frameAfter(WindowFrames& windows, const std::function<void()>& input) {
    windows.awaitDisplayTick();
    const double start = threadCpuMs();
    input();
    NSRunLoop::mainRunLoop().advance(kDisplayFrame);
    Frame frame = windows.frame();
    frame.cpuMs = threadCpuMs() - start;
    return frame;
}

// A hand's steps: about `step` points a frame, varying by a few
// hundredths, so the places keep new fractions of a pixel.
inline double handStep(double step, int frame) { return step + 0.037 * (frame % 7 - 3); }

// A finger down at `from`, moving `distance` points up the screen
// (negative: down) at about 7.3 points a frame, resting before it lifts
// so that nothing flings; the frames that moved or painted.
inline ScrollFigures fingerStroke(WindowFrames& windows, CGPoint from, double distance) {
    ScrollFigures figures;
    auto touches = TouchSource::shared();
    touches->touchDown(kFinger, from);
    const double direction = distance < 0 ? 1 : -1;
    CGPoint at = from;
    for (int frame = 0; std::fabs(at.y - from.y) < std::fabs(distance); ++frame) {
        at.y += direction * handStep(7.3, frame);
        const Frame made = frameAfter(windows, [&] { touches->touchMove(kFinger, at); });
        if (!made.still()) figures.add(made);
    }
    for (int rest = 0; rest < 6; ++rest) frameAfter(windows, [] {});
    const Frame lifted = frameAfter(windows, [&] { touches->touchUp(kFinger, at); });
    if (!lifted.still()) figures.add(lifted);
    return figures;
}

// Where the content under `point` of the screen lies: the sum of the
// vertical offsets of the scroll views it is in, so that a change is a
// scroll of any of them (a list in a scrolling page).
inline double scrolledPlace(CGPoint point) {
    auto window = UIApplication::sharedApplication()->keyWindow();
    double place = 0;
    if (!window) return place;
    for (UIViewPtr view = window->hitTest(window->convertPointFromWindow(point, nullptr), nullptr); view;
         view = view->superview()) {
        if (auto scroll = std::dynamic_pointer_cast<UIScrollView>(view)) place += scroll->contentOffset().y;
    }
    return place;
}

// A quick drag of `distance` points up the screen (negative: down) in
// `frames` frames, let go at speed, and the fling that follows until the
// content comes to rest (what else animates on the screen, a video
// playing, is no part of it); the frames that moved or painted.
inline ScrollFigures fingerFling(WindowFrames& windows, CGPoint from, double distance, int frames = 6) {
    ScrollFigures figures;
    auto touches = TouchSource::shared();
    touches->touchDown(kFinger, from);
    CGPoint at = from;
    for (int frame = 1; frame <= frames; ++frame) {
        at.y = from.y - distance * frame / frames;
        const Frame made = frameAfter(windows, [&] { touches->touchMove(kFinger, at); });
        if (!made.still()) figures.add(made);
    }
    double place = scrolledPlace(at);
    Frame made = frameAfter(windows, [&] { touches->touchUp(kFinger, at); });
    for (int resting = 0, frame = 0; resting < 20 && frame < 600; ++frame) {
        const double now = scrolledPlace(at);
        if (now == place) {
            ++resting;
        } else {
            resting = 0;
            figures.add(made);
        }
        place = now;
        made = frameAfter(windows, [] {});
    }
    return figures;
}

// One measure of a figure for bench/run.sh, against its goal (none: 0).
inline void printMeasure(const char* program, const std::string& figure, const char* measure, double value,
                         double goal) {
    char goalText[32] = "-";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, "%.3f", goal);
    std::printf("%-58s %-14s %10.3f   goal %s\n", figure.c_str(), measure, value, goalText);
    std::printf("FIGURE\t%s\t%s\t%s\t%.3f\t%s\n", program, figure.c_str(), measure, value, goalText);
}

// A screen's scroll figures for bench/run.sh: the frame CPU's median and
// 90th percentile against the frame goals, the share of the screen's
// pixels a frame paints (a scroll that repaints rather than moves its
// pixels paints all of them), and the pixels it moves.
inline void printDragFigures(const char* program, const std::string& figure, const ScrollFigures& figures,
                               double medianGoal = 2, double p90Goal = 4, double paintedGoal = 0.3) {
    const double screen = static_cast<double>(kWidth) * kHeight;
    std::printf("%s: %zu frames\n", figure.c_str(), figures.cpuMs.size());
    auto line = [&](const char* measure, double value, double goal) { printMeasure(program, figure, measure, value, goal); };
    line("median ms", median(figures.cpuMs), medianGoal);
    line("p90 ms", percentile(figures.cpuMs, 0.9), p90Goal);
    line("painted/screen", median(figures.painted) / screen, paintedGoal);
    line("moved px", median(figures.moved), 0);
}

}  // namespace PageFrames
