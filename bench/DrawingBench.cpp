// Frames of the screen through the frame compositor, at 2 pixels a point on
// one core, with the app's text engine (Pango), beside the raw Cairo, Pango
// and memcpy work each frame contains. The screen stands in for the main
// screen: a dark navigation bar with its title, a feed of picture rows laid
// out by constraints under it, and the frosted tab bar over the feed's end.
//
//   main screen, one label changed       goal <= 2 ms
//   feed scrolled 10 points a frame      goal <= 4 ms (rows coming into view laid out and drawn)
//   video layer given a new frame        goal <= 1.5 ms
//
//   bench_DrawingBench   (prints the figures, then each beside its goal and its raw work)
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BoxBlur.h"
#include "ConstraintMaker.h"
#include "FrameCompositor.h"
#include "NSAttributedString.h"
#include "ProcessMemory.h"
#include "TextLayoutEngine.h"
#include "UIGraphics.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UITableView.h"
#include "UIVisualEffectView.h"

namespace {

// MainScreen's root is 375 x 667 points, and at this scale it fills the 750 x 1334 pixels below
// exactly. A change to the scale needs the pixel size changed with it, and the raw benchmarks'
// literal pixel sizes too.
constexpr double kScale = 2;
constexpr int kWidth = 750, kHeight = 1334;
// At 10 points a frame a new row comes into view about once in 33 frames, so rows_per_frame should
// come out near 0.03. Most scrolled frames configure no row at all.
constexpr double kRowHeight = 330;
constexpr double kScrollStep = 10;

// A cover as decoded from the network: 720 x 405 pixels of gradient and stripes.
CGImagePtr makeCover(int seed) {
    const int width = 720, height = 405;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The index is computed in size_t and counts whole pixels, 4 bytes each with no
            // padding between rows; the stride of width * 4 passed at the end relies on that.
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>((x + seed * 37) % 256);
            // Green alternates in squares of 8 pixels: x = 8, y = 0 gives 1 and so 180, while x =
            // 8, y = 8 gives 2 and so 60. The hard edges give the scaling something to work on.
            p[1] = static_cast<std::uint8_t>(((x / 8 + y / 8) % 2) ? 180 : 60);
            p[2] = static_cast<std::uint8_t>((y + seed * 91) % 256);
            // With alpha at 255 everywhere, straight and premultiplied colour are the same bytes.
            p[3] = 255;
        }
    }
    return CGImage::createWithRGBA(width, height, pixels.data(), width * 4);
}

std::shared_ptr<UILabel> makeLabel(double size, const UIColorPtr& color, int64_t lines = 1) {
    auto label = UILabel::create();
    label->setFont(UIFont::systemFontOfSize(size));
    label->setTextColor(color);
    label->setNumberOfLines(lines);
    return label;
}

// A feed row: avatar, nickname and time, the cover, a two-line title and
// the counts.
class FeedCell : public UITableViewCell {
public:
    // Builds the row's views once per cell; a reused cell keeps them and their constraints, and
    // the feed only changes their contents. The base class goes first, and its failure ends the
    // set-up before the content view is used.
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override {
        if (!UITableViewCell::initWithStyle(style, reuseIdentifier)) return false;
        const UIViewPtr& content = contentView();
        avatar = UIImageView::create();
        // Half of the 30-point side makes the square avatar a circle, and the clipping below
        // applies that shape to the picture.
        avatar->layer()->setCornerRadius(15);
        avatar->setClipsToBounds(true);
        nick = makeLabel(14, UIColor::darkGrayColor());
        time = makeLabel(11, UIColor::grayColor());
        cover = UIImageView::create();
        // Filling 375 x 211 points from 720 x 405 pixels takes the larger of the two factors, 211
        // / 405 = 0.52099 against 375 / 720 = 0.52083. The picture ends up a fraction of a point
        // too wide, and the clipping cuts that off.
        cover->setContentMode(UIViewContentModeScaleAspectFill);
        cover->setClipsToBounds(true);
        title = makeLabel(15, UIColor::blackColor(), 2);
        plays = makeLabel(11, UIColor::grayColor());
        // The views go under the content view before any constraint is made, because the
        // constraints below tie them to it and to one another.
        for (const UIViewPtr& view : std::vector<UIViewPtr>{avatar, nick, time, cover, title, plays}) {
            content->addSubview(view);
        }
        avatar->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.top).equalTo(content).offset(10);
            make.size.equalTo(CGSizeMake(30, 30));
        });
        nick->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(avatar->mas_right()).offset(8);
            make.top.equalTo(avatar);
        });
        time->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(nick);
            make.bottom.equalTo(avatar);
        });
        // The avatar spans 10 to 40 points from the top, so the cover spans 50 to 261.
        // BM_RawRowDrawn draws its cover at the same place in pixels, 100 down and 422 high.
        cover->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right).equalTo(content);
            make.top.equalTo(avatar->mas_bottom()).offset(10);
            make.height.equalTo(211);
        });
        // The title starts at 269 points and is given no height and no bottom edge: its text
        // decides, up to the two lines the label allows, over a width of 375 - 20 = 355 points.
        title->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(content).offset(10);
            make.right.equalTo(content).offset(-10);
            make.top.equalTo(cover->mas_bottom()).offset(8);
        });
        // Tied to the row's bottom edge and not to the title, so the counts end at 322 of the 330
        // points whether the title takes one line or two.
        plays->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(title);
            make.bottom.equalTo(content).offset(-8);
        });
        return true;
    }

    // Set by initWithStyle, then filled directly by Feed for each row; BM_MainScreenLabelChanged
    // also reaches into a cell for its plays label.
    std::shared_ptr<UIImageView> avatar, cover;
    std::shared_ptr<UILabel> nick, time, title, plays;
};

// Makes the contents of a row from its number alone, so a row scrolled away and back looks the
// same, and no data has to be stored for the long list.
class Feed : public UITableViewDataSource, public UITableViewDelegate {
public:
    Feed() {
        // The covers are made here, ahead of the timed loops, so scrolling pays for showing
        // pictures and not for generating them. Rows share them in turn: row 9 shows cover 1.
        for (int i = 0; i < 8; ++i) covers.push_back(UIImage::imageWithCGImage(makeCover(i)));
        avatarImage = UIImage::imageFilledWithColor(UIColor::orangeColor(), CGSizeMake(30, 30), 2);
    }
    // Far more rows than a run reaches: the scroll benchmark ends at 6600 + 2000 * 10 = 26600
    // points, around row 80, so it does not meet the end of the list.
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) override { return 100000; }
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& table, NSIndexPath path) override {
        // The unchecked cast holds because MainScreen registers FeedCell under this same
        // identifier; the two have to be changed together.
        auto cell = std::static_pointer_cast<FeedCell>(table->dequeueReusableCellWithIdentifierForIndexPath("feed", path));
        std::string n = std::to_string(path.row);
        cell->avatar->setImage(avatarImage);
        cell->nick->setText("uploader " + n);
        // Gives 1 to 59: row 58 reads 59 minutes and row 59 starts again at 1.
        cell->time->setText(std::to_string(path.row % 59 + 1) + " minutes ago");
        cell->cover->setImage(covers[static_cast<std::size_t>(path.row) % covers.size()]);
        cell->title->setText("video " + n + ": a title long enough to run over two lines at the width of the phone");
        cell->plays->setText(std::to_string(path.row * 37 % 1000) + " thousand plays");
        // Counts configurations, not distinct rows, so a row that returns to the screen counts
        // again. The scroll benchmark takes the difference over its timed frames.
        ++rowsConfigured;
        return cell;
    }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) override { return kRowHeight; }
    bool implementsHeightForRowAtIndexPath() const override { return true; }

    std::vector<UIImagePtr> covers;
    UIImagePtr avatarImage;
    int64_t rowsConfigured = 0;
};

// The main screen's stand-in, with a compositor of its own.
struct MainScreen {
    std::shared_ptr<Feed> feed = std::make_shared<Feed>();
    UIViewPtr root;
    std::shared_ptr<UITableView> table;
    std::shared_ptr<UILabel> title;
    std::vector<std::shared_ptr<UILabel>> tabTitles;
    FrameCompositor compositor;

    MainScreen() {
        // Chosen before the first label exists, so that the whole screen is measured and drawn
        // with Pango.
        TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
        root = UIView::create(CGRectMake(0, 0, 375, 667));
        root->setBackgroundColor(UIColor::whiteColor());
        // Reaches from 64 down to 667, the bottom of the screen, and so passes under the tab bar
        // at 618. That overlap is what gives the frosted bar moving content to blur.
        table = UITableView::create(CGRectMake(0, 64, 375, 603));
        table->registerClassForCellReuseIdentifier<FeedCell>("feed");
        table->setDataSource(feed);
        table->setDelegate(feed);
        root->addSubview(table);

        auto bar = UIView::create(CGRectMake(0, 0, 375, 64));
        bar->setBackgroundColor(UIColor::colorWithRGBValue(0x262629));
        title = makeLabel(18, UIColor::whiteColor());
        title->setText("首页");
        title->setTextAlignment(NSTextAlignmentCenter);
        title->setFrame(CGRectMake(100, 27, 175, 30));
        bar->addSubview(title);
        root->addSubview(bar);

        auto tabBar = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight));
        tabBar->setFrame(CGRectMake(0, 618, 375, 49));
        const char* names[] = {"首页", "关注", "", "榜单", "我的"};
        for (int i = 0; i < 5; ++i) {
            // A 25-point icon set 25 points into a 75-point tab sits in its middle; the third one
            // spans 175 to 200.
            auto icon = UIImageView::create(CGRectMake(i * 75 + 25, 5, 25, 25));
            icon->setImage(UIImage::imageFilledWithColor(i == 0 ? UIColor::redColor() : UIColor::grayColor(),
                                                         CGSizeMake(25, 25), 2));
            // 12.5 is half the icon's side and gives a circle; the middle icon, at 6, stays a
            // rounded square.
            icon->layer()->setCornerRadius(i == 2 ? 6 : 12.5);
            icon->setClipsToBounds(true);
            tabBar->contentView()->addSubview(icon);
            auto name = makeLabel(10, i == 0 ? UIColor::redColor() : UIColor::grayColor());
            name->setText(names[i]);
            name->setTextAlignment(NSTextAlignmentCenter);
            name->setFrame(CGRectMake(i * 75, 32, 75, 14));
            tabBar->contentView()->addSubview(name);
            tabTitles.push_back(name);
        }
        // Added last, which puts it above the feed and the navigation bar. BM_VideoFrameReplaced
        // counts on this as well, finding the tab bar as the root's last subview.
        root->addSubview(tabBar);
        // Layout comes first so the table has its visible cells, then the compositor gets its
        // size, then one frame is drawn. The benchmarks therefore start from a screen already
        // shown, and their loops time updates and not the first full drawing.
        root->layoutIfNeeded();
        compositor.setSize(kWidth, kHeight);
        frame();
    }

    // Layout has to run before compositing, or a changed text or scroll offset would be drawn with
    // old positions. The returned frame tells what was painted.
    FrameCompositor::Frame frame() {
        root->layoutIfNeeded();
        return compositor.composite({{root->layer(), CGPointZero}}, kScale);
    }
};

// Processor time this thread has used.
double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Seconds and nanoseconds are both brought to milliseconds: 1 s and 500000000 ns give 1500.
    // Only the difference of two readings on the same thread has a meaning.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// --- The frames -------------------------------------------------------------

void BM_MainScreenLabelChanged(benchmark::State& state) {
    MainScreen screen;
    // The constructor's layout has filled the table by now; at() would throw if no cell were
    // visible.
    auto plays = std::static_pointer_cast<FeedCell>(screen.table->visibleCells().at(0))->plays;
    int count = 0;
    double painted = 0;
    for (auto _ : state) {
        // The rising count makes the text differ in every iteration, so each frame has a real
        // change to lay out and draw.
        plays->setText(std::to_string(++count) + " thousand plays");
        auto frame = screen.frame();
        // This is the area of the box around what was painted, so two small regions far apart
        // count as the large box enclosing both.
        painted += frame.painted.bounds().area();
    }
    state.counters["painted_pixels"] = painted / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MainScreenLabelChanged)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_FeedScrolled(benchmark::State& state) {
    MainScreen screen;
    // Scrolled through the first rows untimed, so cells come from the reuse
    // queue and memory from the allocator's free lists, as in a long scroll.
    double offset = 0;
    // Runs 660 frames over 20 rows before the timing starts.
    while (offset < 20 * kRowHeight) {
        offset += kScrollStep;
        screen.table->setContentOffset(CGPointMake(0, offset));
        screen.frame();
    }
    // Read after the untimed scroll, so that its rows stay out of rows_per_frame.
    int64_t rowsBefore = screen.feed->rowsConfigured;
    double slowest = 0;
    for (auto _ : state) {
        double start = threadMilliseconds();
        offset += kScrollStep;
        screen.table->setContentOffset(CGPointMake(0, offset));
        benchmark::DoNotOptimize(screen.frame());
        double took = threadMilliseconds() - start;
        slowest = std::max(slowest, took);
    }
    state.counters["rows_per_frame"] =
        static_cast<double>(screen.feed->rowsConfigured - rowsBefore) / static_cast<double>(state.iterations());
    // A frame in which a row comes into view (processor time of this
    // thread: other processes taking the core do not count).
    state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_FeedScrolled)->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_VideoFrameReplaced(benchmark::State& state) {
    MainScreen screen;
    auto video = CALayer::layer();
    video->setFrame(CGRectMake(0, 64, 375, 211));
    // Placing the layer just below the tab bar's puts it above the feed. It ends at 64 + 211 = 275
    // points, well short of the tab bar at 618, so the two do not overlap.
    screen.root->layer()->insertSublayerBelow(video, screen.root->subviews().back()->layer());
    const int width = 750, height = 422;  // the layer's pixels: the decoder scales to them
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(width) * height * 4, 0x80);
    for (auto _ : state) {
        // The byte is unsigned and wraps from 255 to 0, so it differs from the previous frame
        // however long the loop runs.
        decoded[0]++;  // a new frame
        video->setContents(CGImage::createWithARGB32(width, height, decoded.data(), width * 4));
        benchmark::DoNotOptimize(screen.frame());
    }
}
BENCHMARK(BM_VideoFrameReplaced)->Iterations(2000)->Unit(benchmark::kMillisecond);

// --- The raw work they contain ----------------------------------------------

struct Surfaces {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    ~Surfaces() { cairo_surface_destroy(frame); }
};

// Lays `text` out with Pango (nothing kept) and draws it into a surface of
// the label's pixels, then lays that over the frame: what a changed label
// costs at the least.
void drawTextRaw(cairo_t* onFrame, const std::string& text, double size, CGRect rect) {
    auto layout = TextLayoutEngine::pango()->layout(
        *NSAttributedString::create(text, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}}), TextLayoutOptions{});
    // Points become pixels here: a label of 120 x 14 points gets a surface of 240 x 28.
    int w = static_cast<int>(rect.size.width * kScale), h = static_cast<int>(rect.size.height * kScale);
    cairo_surface_t* label = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(label);
    cairo_scale(cr, kScale, kScale);
    if (auto context = CGContext::createWithCairo(cr)) layout->draw(*context, CGPointZero);
    cairo_destroy(cr);
    // The label's surface is transparent around its letters, so without this white ground the
    // texts of successive iterations would pile up on the frame.
    cairo_set_source_rgb(onFrame, 1, 1, 1);
    cairo_rectangle(onFrame, rect.origin.x * kScale, rect.origin.y * kScale, w, h);
    cairo_fill(onFrame);
    cairo_set_source_surface(onFrame, label, rect.origin.x * kScale, rect.origin.y * kScale);
    cairo_paint(onFrame);
    // Gives up this function's reference only; the frame's context still has the surface as its
    // source and keeps it alive until another source is set.
    cairo_surface_destroy(label);
}

void BM_RawLabelText(benchmark::State& state) {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    Surfaces surfaces;
    cairo_t* cr = cairo_create(surfaces.frame);
    int count = 0;
    for (auto _ : state) {
        drawTextRaw(cr, std::to_string(++count) + " thousand plays", 11, CGRectMake(10, 300, 120, 14));
    }
    cairo_destroy(cr);
}
BENCHMARK(BM_RawLabelText)->Iterations(2000)->Unit(benchmark::kMillisecond);

// A frame's worth of pixels moved once.
void BM_RawFrameCopy(benchmark::State& state) {
    Surfaces surfaces;
    // An ARGB32 row of 750 pixels is 3000 bytes with no padding, so these 4002000 bytes match the
    // surface and a single memcpy covers it.
    std::vector<std::uint8_t> moved(static_cast<std::size_t>(kWidth) * kHeight * 4);
    for (auto _ : state) {
        std::memcpy(moved.data(), cairo_image_surface_get_data(surfaces.frame), moved.size());
        benchmark::DoNotOptimize(moved.data());
    }
}
BENCHMARK(BM_RawFrameCopy)->Iterations(500)->Unit(benchmark::kMillisecond);

// The tab bar's backdrop (its 750 x 98 pixels) blurred once.
void BM_RawTabBarBlur(benchmark::State& state) {
    cairo_surface_t* bar = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, 98);
    // The effect gives its radius in points, while the surface is in pixels.
    double radius = UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight)->blurRadius() * kScale;
    for (auto _ : state) BoxBlur::blurSurface(bar, radius);
    cairo_surface_destroy(bar);
}
BENCHMARK(BM_RawTabBarBlur)->Iterations(500)->Unit(benchmark::kMillisecond);

// A row coming into view, drawn from scratch: its texts laid out and drawn,
// its cover scaled onto its 750 x 422 pixels.
void BM_RawRowDrawn(benchmark::State& state) {
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());
    Surfaces surfaces;
    // Made once outside the loop, so the row's cost includes scaling the cover but not producing
    // it.
    auto cover = makeCover(1);
    cairo_t* cr = cairo_create(surfaces.frame);
    int count = 0;
    for (auto _ : state) {
        std::string n = std::to_string(++count);
        drawTextRaw(cr, "uploader " + n, 14, CGRectMake(48, 10, 200, 17));
        drawTextRaw(cr, "12 minutes ago", 11, CGRectMake(48, 27, 200, 14));
        drawTextRaw(cr, "video " + n + ": a title long enough to run over two lines", 15, CGRectMake(10, 259, 355, 21));
        drawTextRaw(cr, n + " thousand plays", 11, CGRectMake(10, 310, 200, 14));
        // Saving and restoring keeps the clip, the shift and the scale away from the texts of the
        // next iteration, which are placed in plain frame pixels.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 100, 750, 422);
        cairo_clip(cr);
        cairo_translate(cr, 0, 100);
        // Together with the shift above, the cover's far corner (720, 405) lands on (750, 522),
        // the corner of the clipped rectangle.
        cairo_scale(cr, 750.0 / 720, 422.0 / 405);
        cairo_set_source_surface(cr, cover->surface(), 0, 0);
        // The filter belongs to the source pattern and not to the context, so it has to follow the
        // call that sets the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
}
BENCHMARK(BM_RawRowDrawn)->Iterations(500)->Unit(benchmark::kMillisecond);

// A video frame's bytes copied once and laid over the frame.
void BM_RawVideoFrame(benchmark::State& state) {
    Surfaces surfaces;
    const int width = 750, height = 422;
    std::vector<std::uint8_t> decoded(static_cast<std::size_t>(width) * height * 4, 0x80);
    cairo_surface_t* video = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surfaces.frame);
    for (auto _ : state) {
        decoded[0]++;
        // Cairo asks for a flush before its pixels are written directly and a mark_dirty
        // afterwards, so that it does not go on using an older state of the surface.
        cairo_surface_flush(video);
        std::memcpy(cairo_image_surface_get_data(video), decoded.data(), decoded.size());
        cairo_surface_mark_dirty(video);
        // 128 pixels are the 64 points at which BM_VideoFrameReplaced places its layer. Alpha
        // starts at 0x80, so the paint blends with the frame and is more than a copy.
        cairo_set_source_surface(cr, video, 0, 128);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(video);
}
BENCHMARK(BM_RawVideoFrame)->Iterations(2000)->Unit(benchmark::kMillisecond);

// --- The summary ------------------------------------------------------------

class Recorder : public benchmark::ConsoleReporter {
public:
    // Prints as the console reporter does, then keeps the figures for the summary. A later run
    // under the same name replaces the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // The multiplier is the number of units in a second, so a run reported as 3000000 ns
            // becomes 3000000 * 1e3 / 1e9 = 3 ms.
            milliseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) counters[run.benchmark_name() + "/" + name] = counter.value;
        }
    }
    // Matches by prefix because the library adds the fixed count to the name, as in
    // "BM_RawFrameCopy/iterations:500". The first match in key order wins, and a benchmark that
    // did not run gives 0.
    double ms(const std::string& name) const {
        for (const auto& [key, value] : milliseconds) {
            if (key.rfind(name, 0) == 0) return value;
        }
        return 0;
    }
    double counter(const std::string& name, const std::string& counter) const {
        for (const auto& [key, value] : counters) {
            // A key such as "BM_FeedScrolled/iterations:2000/rows_per_frame" must begin with the
            // benchmark and end with the counter. The length test keeps the unsigned subtraction
            // from wrapping.
            if (key.rfind(name, 0) == 0 && key.size() > counter.size() &&
                key.compare(key.size() - counter.size(), counter.size(), counter) == 0) {
                return value;
            }
        }
        return 0;
    }
    std::map<std::string, double> milliseconds, counters;
};

void printLine(const char* what, double ms, double goal, double raw, const char* rawWhat) {
    // With no raw figure the ratio prints as 0.0 instead of dividing by zero.
    std::printf("%-34s %8.3f ms  goal <= %.1f ms (%s)  raw %.3f ms (%s)  ratio to raw %.1f\n", what, ms, goal,
                ms <= goal ? "met" : "MISSED", raw, rawWhat, raw > 0 ? ms / raw : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::keepFreedMemory();  // as the app does
    // Takes the library's own options out of argv, so a filter given on the command line applies
    // to the run below.
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    double rowsPerFrame = recorder.counter("BM_FeedScrolled", "rows_per_frame");
    // The raw cost of an average scrolled frame: the copy and the blur count in full, a drawn row
    // only by its share. At 0.03 rows a frame, a row of 2 ms would add 0.06 ms.
    double scrollRaw = recorder.ms("BM_RawFrameCopy") + recorder.ms("BM_RawTabBarBlur") +
                       rowsPerFrame * recorder.ms("BM_RawRowDrawn");
    std::printf("\n");
    printLine("main screen, one label changed", recorder.ms("BM_MainScreenLabelChanged"), 2,
              recorder.ms("BM_RawLabelText"), "Pango layout + Cairo draw of the label, laid over the frame");
    printLine("feed scrolled 10 points a frame", recorder.ms("BM_FeedScrolled"), 4, scrollRaw,
              "memcpy of the frame + tab-bar blur + new rows drawn from scratch");
    // The slowest frame is the thread's processor time, while the other milliseconds here are wall
    // time, so they do not compare exactly.
    std::printf("%-34s (frame copied %.3f ms, tab-bar blur %.3f ms, %.3f rows come into view per frame,\n"
                "%-34s  a row drawn from scratch %.3f ms; the slowest frame took %.3f ms)\n",
                "", recorder.ms("BM_RawFrameCopy"), recorder.ms("BM_RawTabBarBlur"), rowsPerFrame, "",
                recorder.ms("BM_RawRowDrawn"), recorder.counter("BM_FeedScrolled", "slowest_frame_ms"));
    printLine("video layer given a new frame", recorder.ms("BM_VideoFrameReplaced"), 1.5, recorder.ms("BM_RawVideoFrame"),
              "memcpy of the frame + Cairo blit");
    benchmark::Shutdown();
    return 0;
}
