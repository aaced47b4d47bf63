// Frames of the home feed as a person makes them, at 2 pixels a point on
// one core (bench/run.sh pins it), with the app's text engine (Pango): the
// recommend page's real cells in their collection, under a frosted top bar
// and the frosted tab bar, drawn through the frame compositor. Each figure
// is the main thread's CPU time per frame (the scroll or picture, layout of
// what comes into view, and the frame composited):
//
//   drag scroll, about 7.3 points a frame (a finger's fractional steps): the
//     median and 90th percentile of the frames that bring a new row of
//     cards into view; goals 2 ms and 4 ms
//   the same by whole device pixels (10 points a frame), for comparison
//   a 1280 x 720 H.264 video playing in a 375 x 211 layer over the feed,
//     per picture shown (the player's refresh and the frame); goal 2 ms
//
// Prints a FIGURE line per figure for bench/run.sh:
//
//   FIGURE <tab> program <tab> figure <tab> measure <tab> value <tab> goal
//
//   bench_HomeFeedFramesBench [--passes=N] [--drag-only | --video-only]
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "AVPlayerLayer.h"
#include "BuildPaths.h"
#include "FrameCompositor.h"
#include "Median.h"
#include "NSRunLoop.h"
#include "ProcessMemory.h"
#include "RecommendFeed.h"
#include "SampleMedia.h"
#include "SingletonRegistry.h"
#include "TextLayoutEngine.h"
#include "ThreadCpuTime.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UIVisualEffectView.h"

namespace {

using namespace RecommendFeed;

constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
constexpr double kTopBar = 64, kTabBar = 49;

std::shared_ptr<UIVisualEffectView> frostedBar(CGRect frame, UIBlurEffectStyle style, const std::string& title) {
    auto bar = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(style));
    bar->setFrame(frame);
    auto label = UILabel::create(CGRectMake(16, frame.size.height - 36, 200, 24));
    label->setText(title);
    bar->contentView()->addSubview(label);
    return bar;
}

// The home tab: the feed under its two bars, composited as the window does.
struct HomeScreen {
    std::shared_ptr<Sections> sections = std::make_shared<Sections>();
    UIViewPtr root = UIView::create(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<UICollectionView> collection = makeCollection(sections);
    FrameCompositor compositor;

    HomeScreen() {
        root->setBackgroundColor(UIColor::whiteColor());
        collection->setContentInset(UIEdgeInsetsMake(kTopBar, 0, kTabBar, 0));
        root->addSubview(collection);
        root->addSubview(frostedBar(CGRectMake(0, 0, 375, kTopBar), UIBlurEffectStyleDark, "精选"));
        root->addSubview(frostedBar(CGRectMake(0, 667 - kTabBar, 375, kTabBar), UIBlurEffectStyleExtraLight, "首页"));
        compositor.setSize(kWidth, kHeight);
        collection->setContentOffset(CGPointMake(0, -kTopBar));
        frame();
    }
    void frame() {
        root->layoutIfNeeded();
        compositor.composite({{root->layer(), CGPointZero}}, kScale);
    }
    // The lowest row of cards in view.
    int64_t lastRow() {
        int64_t last = -1;
        for (const auto& path : collection->indexPathsForVisibleItems())
            if (path.section == 2) last = std::max(last, path.item() / 2);
        return last;
    }
};

struct DragFigures {
    std::vector<double> rowFrames, otherFrames;
};

// Drags down the whole list `passes` times in steps of about `step` points
// (a finger's steps vary a little, so its places keep new fractions of a
// pixel; whole-pixel steps do not vary), each frame timed; the jump back to
// the top between passes is not.
DragFigures drag(HomeScreen& screen, double step, int passes) {
    DragFigures figures;
    double end = screen.collection->contentSize().height + kTabBar - 667;
    bool whole = std::fmod(step * kScale, 1.0) == 0;
    for (int pass = 0; pass < passes; ++pass) {
        screen.collection->setContentOffset(CGPointMake(0, -kTopBar));
        screen.frame();
        int64_t row = screen.lastRow();
        int frame = 0;
        for (double y = -kTopBar + step; y < end; y += whole ? step : step + 0.037 * (frame % 7 - 3), ++frame) {
            double start = threadCpuMs();
            screen.collection->setContentOffset(CGPointMake(0, y));
            screen.frame();
            double spent = threadCpuMs() - start;
            int64_t now = screen.lastRow();
            (now > row ? figures.rowFrames : figures.otherFrames).push_back(spent);
            row = now;
        }
    }
    return figures;
}

void printFigure(const char* figure, const char* measure, double value, double goal) {
    char goalText[32] = "-";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, "%.3f", goal);
    std::printf("%-58s %-10s %8.3f   goal %s\n", figure, measure, value, goalText);
    std::printf("FIGURE\tHomeFeedFramesBench\t%s\t%s\t%.3f\t%s\n", figure, measure, value, goalText);
}

void dragFigures(int passes) {
    HomeScreen screen;
    drag(screen, 7.3, 1);  // warm: every kind of cell made, pictures resampled once
    for (const auto& [step, name] : std::vector<std::pair<double, const char*>>{
             {7.3, "drag scroll 7.3 pt/frame, frames showing a new row"},
             {10, "drag scroll 10 pt/frame (whole pixels), new-row frames"}}) {
        DragFigures figures = drag(screen, step, passes);
        bool fractional = step != 10;
        printFigure(name, "median ms", median(figures.rowFrames), fractional ? 2 : 0);
        printFigure(name, "p90 ms", percentile(figures.rowFrames, 0.9), fractional ? 4 : 0);
        std::printf("  (%zu new-row frames; the other %zu frames: median %.3f ms, p90 %.3f ms)\n",
                    figures.rowFrames.size(), figures.otherFrames.size(), median(figures.otherFrames),
                    percentile(figures.otherFrames, 0.9));
    }
}

std::string videoClip() {
    SampleMediaOptions options;
    options.width = 1280;
    options.height = 720;
    options.durationSeconds = 6;
    options.framesPerSecond = 30;
    options.keyFrameIntervalSeconds = 2;
    options.audio = false;
    std::shared_ptr<NSError> error;
    std::string clip = SampleMedia::cachedSample(BuildPaths::binaryDir() + "/media-samples", options, &error);
    if (clip.empty()) std::fprintf(stderr, "no clip: %s\n", error->localizedDescription().c_str());
    return clip;
}

// Plays the clip in a 375 x 211 layer under the top bar, in a black view
// as the app's player view is, compositing a frame whenever the picture
// changed; the main thread's CPU time per picture shown.
void videoFigure() {
    std::string clip = videoClip();
    if (clip.empty()) return;
    HomeScreen screen;
    auto item = AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(clip));
    auto player = AVPlayer::playerWithPlayerItem(item);
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    auto playerView = UIView::create(CGRectMake(0, kTopBar, 375, 211));
    playerView->setBackgroundColor(UIColor::blackColor());
    layer->setFrame(playerView->bounds());
    playerView->layer()->addSublayer(layer);
    screen.root->insertSubviewAboveSubview(playerView, screen.collection);
    auto& loop = NSRunLoop::mainRunLoop();
    for (int i = 0; i < 200 && !layer->contents(); ++i) loop.runFor(0.01);
    player->play();
    loop.runFor(0.5);  // the first pictures in
    screen.frame();
    std::vector<double> frames;
    CGImagePtr shown = layer->contents();
    int pictureWidth = 0;
    double start = threadCpuMs();
    for (double elapsed = 0; elapsed < 4; elapsed += 1.0 / 120) {
        loop.runFor(1.0 / 120);
        if (layer->contents() == shown) continue;
        shown = layer->contents();
        pictureWidth = shown ? shown->width() : 0;
        screen.frame();
        double now = threadCpuMs();
        frames.push_back(now - start);
        start = now;
    }
    player->pause();
    std::printf("  (%zu pictures shown, %d pixels wide)\n", frames.size(), pictureWidth);
    printFigure("1280x720 video in a 375x211 layer over the feed", "median ms", median(frames), 2);
}

}  // namespace

int main(int argc, char** argv) {
    int passes = 3;
    bool drags = true, video = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--passes=", 9) == 0) passes = std::max(1, std::atoi(argv[i] + 9));
        else if (std::strcmp(argv[i], "--drag-only") == 0) video = false;
        else if (std::strcmp(argv[i], "--video-only") == 0) drags = false;
    }
    char home[] = "/tmp/quavel-bench-home-feed-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("QUAVEL_HOME", home, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ProcessMemory::keepFreedMemory();  // as the app does
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    NSRunLoop::mainRunLoop().bindToCurrentThread();

    Pictures pictures;
    pictures.warm();
    if (drags) dragFigures(passes);
    if (video) videoFigure();
    NSRunLoop::mainRunLoop().runUntilIdle();
    SingletonRegistry::reset();
    return 0;
}
