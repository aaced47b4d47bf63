// The full-screen pager of a suggested person's videos: 30 pages paged
// through 10 points a frame at 2 pixels a point through the frame
// compositor, the dimming of every page recomputed on each scroll step as
// the pager does; the main thread's CPU time per frame, median and 90th
// percentile; goal 4 ms, printed beside the raw drawing floor of the three
// pages on screen (their covers scaled, their texts laid out and drawn,
// their overlays filled) and a frame's copy.
//
//   bench_VerticalPagerBench
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "CGContext.h"
#include "Common/Pager/UIPageVerticalCollectionView.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "FrameCompositor.h"
#include "Median.h"
#include "NSAttributedString.h"
#include "ProcessMemory.h"
#include "RawText.h"
#include "RecommendFeed.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UI/Follow/ZUVNewestPlayController.h"
#include "UIFont.h"
#include "UIScreen.h"

namespace {

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
constexpr int kPages = 30;
constexpr double kStep = 10;

std::vector<std::shared_ptr<ZUVViedoInfo>> videos() {
    std::vector<std::shared_ptr<ZUVViedoInfo>> list;
    for (int i = 0; i < kPages; ++i) {
        auto video = ZUVViedoInfo::create();
        video->vid = 3001 + i;
        video->imgUrl = RecommendFeed::coverUrl(i);
        // No address: the pages stay on their covers and nothing plays.
        video->des = "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 第" + std::to_string(i) + "条";
        video->commentCount = 128;
        video->likeCount = 1024 + i;
        video->shareCount = 12;
        list.push_back(video);
    }
    return list;
}

struct PagerScreen {
    std::shared_ptr<ZUVNewestPlayController> pager = ZUVNewestPlayController::create();
    FrameCompositor compositor;

    PagerScreen() {
        pager->view()->setFrame(CGRectMake(0, 0, 375, 667));
        pager->configItems(videos(), nullptr);
        compositor.setSize(kWidth, kHeight);
        frame();
    }
    void frame() {
        pager->view()->layoutIfNeeded();
        compositor.composite({{pager->view()->layer(), CGPointZero}}, kScale);
    }
};

// One pass down all the pages, a frame for every scroll step.
std::vector<double> pagingFrames(PagerScreen& screen) {
    std::vector<double> frames;
    auto scroll = screen.pager->pageView()->baseScrollView();
    scroll->setContentOffset(CGPointZero);
    screen.frame();
    const double end = scroll->contentSize().height - scroll->bounds().size.height;
    for (double y = kStep; y <= end; y += kStep) {
        const double start = threadCpuMs();
        scroll->setContentOffset(CGPointMake(0, y));  // the pager dims its pages here
        screen.frame();
        frames.push_back(threadCpuMs() - start);
    }
    return frames;
}

// The three pages on screen drawn from scratch, and one frame copied.
double rawPagesMs(const RecommendFeed::Pictures& pictures) {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    cairo_t* cr = cairo_create(frame);
    std::vector<std::uint8_t> moved(static_cast<std::size_t>(kWidth) * kHeight * 4);
    std::vector<double> times;
    for (int i = 0; i < 100; ++i) {
        const double start = threadCpuMs();
        for (int page = 0; page < 3; ++page) {
            const double top = -289 + page * 415;  // the page above, the middle one, the one below
            const auto& cover = pictures.covers[static_cast<std::size_t>(i + page) % pictures.covers.size()];
            cairo_save(cr);
            cairo_rectangle(cr, 0, top * kScale, 750, 750);
            cairo_clip(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            cairo_translate(cr, (750 - 750 * 360.0 / 640) / 2, top * kScale);
            cairo_scale(cr, 750.0 / 640, 750.0 / 640);
            cairo_set_source_surface(cr, cover->cgImage()->surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            const std::string n = std::to_string(i + page);
            drawTextRaw(cr, "傍晚的海边，风很大，浪也很大。带上朋友一起去看日落吧 第" + n + "条", 16,
                        CGRectMake(10, top + 8, 355, 40), kScale);
            drawTextRaw(cr, "128", 13, CGRectMake(60, top + 388, 60, 16), kScale);
            drawTextRaw(cr, "102" + n, 13, CGRectMake(185, top + 388, 60, 16), kScale);
            drawTextRaw(cr, "12", 13, CGRectMake(310, top + 388, 60, 16), kScale);
            cairo_rectangle(cr, 0, top * kScale, 750, 830);
            cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 0.8 * (page == 1 ? 0 : 1));
            cairo_fill(cr);
        }
        cairo_surface_flush(frame);
        std::memcpy(moved.data(), cairo_image_surface_get_data(frame), moved.size());
        benchmark::DoNotOptimize(moved.data());
        times.push_back(threadCpuMs() - start);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(frame);
    return median(times);
}

void printFigure(const char* measure, double value, double raw) {
    const char* figure = "pager of 30 pages scrolled 10 pt/frame";
    std::printf("%-44s %-10s %8.3f   goal 4.000   raw three pages %.3f ms (x %.1f)\n", figure, measure, value, raw,
                raw > 0 ? value / raw : 0.0);
    std::printf("FIGURE\tVerticalPagerBench\t%s\t%s\t%.3f\t4.000\n", figure, measure, value);
}

}  // namespace

int main() {
    ProcessMemory::keepFreedMemory();  // as the app does
    Sandbox::setHome(Sandbox::makeTemporaryHome());
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
    registerViedoClasses();
    registerResultTransforms();
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    RecommendFeed::Pictures pictures;
    pictures.warm();
    {
        PagerScreen screen;
        pagingFrames(screen);  // warm: every page drawn once
        std::vector<double> frames;
        for (int pass = 0; pass < 3; ++pass) {
            auto more = pagingFrames(screen);
            frames.insert(frames.end(), more.begin(), more.end());
        }
        const double raw = rawPagesMs(pictures);
        std::printf("%zu frames\n", frames.size());
        printFigure("median ms", median(frames), raw);
        printFigure("p90 ms", percentile(frames, 0.9), raw);
    }
    SingletonRegistry::reset();
    return 0;
}
