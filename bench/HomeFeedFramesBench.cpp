// Frames of the home tab as a person makes them, at 2 pixels a point on
// one core (bench/run.sh pins it), with the app's text engine (Pango): the
// app itself against the local server (bench/AppOnLocalServer.h), its home
// tab's pager under the frosted bars, composited as the window composites
// it. Each scroll figure is the main thread's CPU time per frame (the
// finger's move, layout of what comes into view, and the frame composited),
// median and 90th percentile (goals 2 ms and 4 ms), beside the share of
// the screen a frame paints and the pixels it moves:
//
//   the recommend page (精选) left alone at its top for 20 s while its
//     carousel turns by itself: the main thread's CPU time as a share of a
//     core (goal 0.5 %), the slowest frame that drew, and the pixels a
//     drawn frame paints and moves
//   the recommend page (精选) and a category page, each read down and back
//     up by finger strokes of 7.2 to 7.4 points a frame, and by quick
//     drags let go into flings
//   a 1280 x 720 H.264 video playing in a 375 x 211 layer over a feed, per
//     picture shown (the player's refresh and the frame); goal 2 ms
//
// Prints a FIGURE line per figure for bench/run.sh:
//
//   FIGURE <tab> program <tab> figure <tab> measure <tab> value <tab> goal
//
//   bench_HomeFeedFramesBench [--drag-only | --video-only | --idle-only]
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
#include "AppOnLocalServer.h"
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
};

// Only the idle figures of the home tab (--idle-only).
bool idleOnly = false;

// The recommend page left alone at its top for `seconds` at the display's
// pace: the carousel turns its pages by itself. The main thread's CPU time
// over that time as a share of a core (goal 0.5 %), and the frames that
// drew: their CPU time and the pixels they painted and moved.
void idleFigures(AppOnLocalServer::App& app, double seconds = 20) {
    auto& windows = app.screen();
    windows.paced = true;
    PageFrames::ScrollFigures drawn;
    double cpuMs = 0;
    for (double t = 0; t < seconds; t += PageFrames::kDisplayFrame) {
        const PageFrames::Frame made = PageFrames::frameAfter(windows, [] {});
        cpuMs += made.cpuMs;
        if (!made.still()) drawn.add(made);
    }
    const char* figure = "home 精选 idle, the carousel turning";
    std::printf("%s: %zu frames drew in %.0f s\n", figure, drawn.cpuMs.size(), seconds);
    PageFrames::printMeasure("HomeFeedFramesBench", figure, "% of a core", cpuMs / (seconds * 1000) * 100, 0.5);
    PageFrames::printMeasure("HomeFeedFramesBench", figure, "drawn max ms", percentile(drawn.cpuMs, 1), 0);
    PageFrames::printMeasure("HomeFeedFramesBench", figure, "painted px", median(drawn.painted), 0);
    PageFrames::printMeasure("HomeFeedFramesBench", figure, "moved px", median(drawn.moved), 0);
}

// The recommend page and the first category page, each shown as a tap on
// its name shows it.
void dragFigures(AppOnLocalServer::App& app) {
    app.showHomePage([](const ZUVBarItem& item) { return item.vtid == 0; });
    app.shot("home-recommend");
    idleFigures(app);
    if (idleOnly) return;
    AppOnLocalServer::printReading(app, "HomeFeedFramesBench", "home 精选");
    std::string category;
    if (!app.showHomePage([&](const ZUVBarItem& item) {
            if (item.vtid == 0 || item.vtid == ZUVBarItem::kLiveVtid) return false;
            category = item.name;
            return true;
        }))
        return;
    app.shot("home-category");
    AppOnLocalServer::printReading(app, "HomeFeedFramesBench", "home category " + category);
}

void printFigure(const char* figure, const char* measure, double value, double goal) {
    char goalText[32] = "-";
    if (goal > 0) std::snprintf(goalText, sizeof goalText, "%.3f", goal);
    std::printf("%-58s %-10s %8.3f   goal %s\n", figure, measure, value, goalText);
    std::printf("FIGURE\tHomeFeedFramesBench\t%s\t%s\t%.3f\t%s\n", figure, measure, value, goalText);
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
    AppOnLocalServer::LocalServer server;  // before this process starts a thread
    bool drags = true, video = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--drag-only") == 0) video = false;
        else if (std::strcmp(argv[i], "--video-only") == 0) drags = false;
        else if (std::strcmp(argv[i], "--idle-only") == 0) idleOnly = true, video = false;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    PageFrames::setUpProcess();
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    NSRunLoop::mainRunLoop().bindToCurrentThread();
    // The video plays on the system clock, before the app takes the
    // virtual one.
    if (video) {
        Pictures pictures;
        pictures.warm();
        videoFigure();
        NSRunLoop::mainRunLoop().runUntilIdle();
    }
    if (drags) AppOnLocalServer::withApp(server.port(), dragFigures);
    SingletonRegistry::reset();
    return 0;
}
