// One screen of the recommend page's cells at 2 pixels a point, one core,
// with the app's text engine (Pango): the carousel, the topic strip and six
// video cards in the page's collection, drawn through the frame compositor.
// Each figure sits beside the same texts and pictures drawn with raw Cairo
// and Pango calls (goal <= 1.5x):
//
//   scroll frame: 10 points down a long list of cards, the image cache warm
//     (layout of the cells coming into view + the screen drawn); goal 8.3 ms
//   first frame, image cache warm: a new screen laid out and drawn
//   first frame, image cache cold: the same with the memory cache empty
//     (placeholders drawn, the pictures looked up on disk after the frame)
//
//   bench_RecommendCellsBench [--rounds=N]
#include <cairo.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "CGContext.h"
#include "FrameCompositor.h"
#include "NSAttributedString.h"
#include "ProcessMemory.h"
#include "RecommendFeed.h"
#include "SingletonRegistry.h"
#include "TextAttributes.h"
#include "TextLayoutEngine.h"
#include "UIFont.h"
#include "UIScreen.h"

namespace {

using namespace RecommendFeed;

constexpr double kScale = 2;
// The 375 x 667 point screen at kScale pixels a point. These sizes depend on one another and on
// the literal 667 in scrollStep, so a change to one has to reach them all.
constexpr int kWidth = 750, kHeight = 1334;
constexpr double kScrollStep = 10;

// Holds the collection together with its data source. `sections` stands first because members are
// built in the order they are declared, and makeCollection needs it ready.
struct RecommendScreen {
    std::shared_ptr<Sections> sections = std::make_shared<Sections>();
    std::shared_ptr<UICollectionView> collection = makeCollection(sections);
    FrameCompositor compositor;

    RecommendScreen() { compositor.setSize(kWidth, kHeight); }
    // Layout runs first, so that the cells for the current offset are in place before the layer is
    // drawn. The result is false when no cell is in view.
    bool frame() {
        collection->layoutIfNeeded();
        compositor.composite({{collection->layer(), CGPointZero}}, kScale);
        return !collection->visibleCells().empty();
    }
    // Jumps back to the top once the next step would pass the last full screen, so scrolling can
    // go on for any number of calls. With 2000 points of content the last offset is 1333: after
    // 1330 comes 1340, which is too far, so the offset becomes 0.
    bool scrollStep() {
        double next = collection->contentOffset().y + kScrollStep;
        if (next > collection->contentSize().height - 667) next = 0;
        collection->setContentOffset(CGPointMake(0, next));
        return frame();
    }
};

// --- The raw drawing -------------------------------------------------------

struct RawScreen {
    // Made once and painted over by each draw, so the raw figure holds no surface allocation.
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    // Borrowed, so the pictures have to outlive this screen; main declares them first, which
    // destroys them last.
    Pictures* pictures;
    explicit RawScreen(Pictures* source) : pictures(source) {}
    ~RawScreen() { cairo_surface_destroy(frame); }

    // Lays the line out anew on each call, so the raw figure pays for text layout as well as for
    // drawing. Only the rect's origin and width count: its height is not used, and `lines` limits
    // the wrapping instead.
    void text(cairo_t* cr, const std::string& line, double size, CGRect rect, int lines = 1) const {
        TextLayoutOptions options;
        options.width = rect.size.width;
        options.maximumNumberOfLines = lines;
        options.truncatesLastVisibleLine = true;
        auto layout = TextLayoutEngine::pango()->layout(
            *NSAttributedString::create(line, {{NSFontAttributeName, UIFont::systemFontOfSize(size)}}), options);
        if (auto context = CGContext::createWithCairo(cr)) layout->draw(*context, rect.origin);
    }
    static void picture(cairo_t* cr, const UIImagePtr& image, CGRect rect, double radius = 0) {
        cairo_save(cr);
        if (radius > 0) {
            // Starts with no current point, so no stray line joins the arc to an earlier path. The
            // radius should be half the rect's side for a full circle, as 15 is for a 30-point
            // avatar.
            cairo_new_sub_path(cr);
            cairo_arc(cr, rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2, radius, 0, 6.2832);
        } else {
            cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        }
        cairo_clip(cr);
        cairo_surface_t* surface = image->cgImage()->surface();
        double sx = rect.size.width / cairo_image_surface_get_width(surface);
        double sy = rect.size.height / cairo_image_surface_get_height(surface);
        // The larger factor fills the rect and keeps the proportions. A 360 x 640 cover in a
        // 180-point square gives 0.5 and 0.28; at 0.5 it is 180 wide and 320 high, and the clip
        // cuts off the lower 140 points.
        double fill = std::max(sx, sy);
        cairo_translate(cr, rect.origin.x, rect.origin.y);
        cairo_scale(cr, fill, fill);
        cairo_set_source_surface(cr, surface, 0, 0);
        // The filter belongs to the pattern made by the line above, so it has to be set after the
        // source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    // `shift` moves every picture choice on and changes the uploader names, so successive draws
    // differ. It must not be negative, since % 8 would then give a negative index.
    bool draw(int shift) const {
        cairo_t* cr = cairo_create(frame);
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        double carousel = ZUVRecommendHeaderCell::heightCarousel();
        picture(cr, pictures->covers[shift % 8], CGRectMake(23, 6, 329, carousel));
        text(cr, "轮播 1", 16, CGRectMake(55, carousel - 20, 200, 22));
        text(cr, "1/3", 11, CGRectMake(323, carousel - 20, 25, 25));
        double top = ZUVRecommendHeaderCell::heightAll() + 6;
        text(cr, "专题", 12, CGRectMake(6, top + 8, 40, 17));
        // Leaves 6 points at both edges and between the two tiles: half is 184.5, so tiles 178.5
        // wide start at 6 and 190.5, and the second ends at 369.
        double half = (375.0 - 6) / 2, strip = ZUVRecommendThemeCell::heightTheme();
        for (int i = 0; i < 2; ++i) {
            picture(cr, pictures->covers[(i + 3 + shift) % 8], CGRectMake(6 + half * i, top + 30, half - 6, strip));
            text(cr, "专题 " + std::to_string(i + 1), 14, CGRectMake(16 + half * i, top + 30 + strip - 26, half - 26, 20));
        }
        top += ZUVRecommendThemeCell::heightCell() + 6;
        double width = ZUVRecommendListCell::widthForCell();
        for (int i = 0; i < 6; ++i) {
            // Fills two columns row by row: card 3 lands in the second column of the second row.
            double x = 6 + (width + 6) * (i % 2), y = top + (ZUVRecommendListCell::heightForCell() + 6) * (i / 2);
            picture(cr, pictures->covers[(i + shift) % 8], CGRectMake(x, y, width, width));
            picture(cr, pictures->avatars[(i + shift) % 8], CGRectMake(x + 5, y + width - 10, 30, 30), 15);
            text(cr, "上传者" + std::to_string(i + shift), 11, CGRectMake(x + 40, y + width + 3, width - 100, 15));
            text(cr, "1.23万", 11, CGRectMake(x + width - 40, y + width + 3, 35, 15));
            text(cr, kDescription, 12, CGRectMake(x + 10, y + width + 28, width - 20, 32), 2);
        }
        cairo_destroy(cr);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // A writable array, because mkdtemp puts the final name in place of the X's.
    char home[] = "/tmp/quavel-bench-recommend-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("QUAVEL_HOME", home, 1);
    ProcessMemory::keepFreedMemory();  // as the app does
    UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
    UIScreen::mainScreen()->setScale(kScale);
    TextLayoutEngine::setCurrent(TextLayoutEngine::pango());

    Pictures pictures;
    pictures.warm();
    RawScreen raw(&pictures);
    // Shared by the three baselines. The lambdas capture it and the other locals by reference, so
    // all of these have to live until runAll returns.
    int shift = 0;

    auto scrolling = std::make_shared<RecommendScreen>();
    // Draws one frame ahead of the run, so the scroll figure starts from a screen already laid
    // out.
    scrolling->frame();
    BenchRatio::add({.figure = "scroll frame, cache warm (goal 8.3 ms) / raw",
                     .measured = {.work = [&] { return scrolling->scrollStep(); }},
                     .baseline = {.work = [&] { return raw.draw(++shift); }},
                     .goal = 1.5,
                     .iterations = 50});

    std::shared_ptr<RecommendScreen> fresh;
    // Builds a screen but draws no frame, leaving the first one to the work. `fresh` is empty
    // until this has run, and the work dereferences it unchecked.
    auto newScreen = [&] { fresh = std::make_shared<RecommendScreen>(); };
    BenchRatio::add({.figure = "first frame, cache warm / raw",
                     .measured = {.work = [&] { return fresh->frame(); }, .setUp = newScreen},
                     .baseline = {.work = [&] { return raw.draw(++shift); }},
                     .goal = 1.5,
                     .iterations = 10});
    BenchRatio::add({.figure = "first frame, cache cold / raw",
                     .measured = {.work = [&] { return fresh->frame(); },
                                  .setUp =
                                      [&] {
                                          // Drops the copies in memory only; those that warm() put
                                          // on disk stay there to be looked up.
                                          ImageCache::sharedImageCache()->clearMemory();
                                          newScreen();
                                      }},
                     .baseline = {.work = [&] { return raw.draw(++shift); }},
                     .goal = 1.5,
                     .iterations = 10});
    int status = BenchRatio::runAll(argc, argv, "RecommendCellsBench");
    // Both screens are released before the singletons are reset, so that their views are not torn
    // down after it.
    scrolling.reset();
    fresh.reset();
    SingletonRegistry::reset();
    return status;
}
