#pragma once
// A page of the app drawn frame by frame as the window draws it, for the
// scrolling benchmarks: the page's view at 375 x 667 points composited at
// 2 pixels a point, one drag of a scroll view from its top to its end timed
// per frame on the main thread's CPU clock, the pieces of raw Cairo drawing
// the figures are set beside, and the figure lines bench/run.sh reads.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "FrameCompositor.h"
#include "Median.h"
#include "ProcessMemory.h"
#include "Sandbox.h"
#include "ThreadCpuTime.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "UIView.h"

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

}  // namespace PageFrames
