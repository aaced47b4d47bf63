#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BackdropCache.h"
#include "CAShapeLayer.h"
#include "FrameCompositor.h"
#include "LayerBackingStore.h"
#include "LayerDigest.h"
#include "NSMutableAttributedString.h"
#include "UTF16.h"
#include "UIGraphics.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIScrollView.h"
#include "UIVisualEffectView.h"

namespace {

UIViewPtr solid(CGRect frame, const UIColorPtr& color) {
    auto view = UIView::create(frame);
    view->setBackgroundColor(color);
    return view;
}

// A picture of a few colours, so resampling it shows.
CGImagePtr stripes(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / width);
            p[1] = static_cast<std::uint8_t>((x / 3 + y / 5) % 2 ? 200 : 40);
            p[2] = static_cast<std::uint8_t>(y * 255 / height);
            p[3] = 255;
        }
    }
    return CGImage::createWithRGBA(width, height, pixels.data(), width * 4);
}

// A screen of 120 x 200 points at 2 pixels a point: a list that clips its
// rows, a label, a card with a shadow and a blur bar over the bottom.
class FrameCompositorTest : public UIKitTest {
protected:
    static constexpr double kScale = 2;

    void SetUp() override {
        UIKitTest::SetUp();
        root = solid(CGRectMake(0, 0, 120, 200), UIColor::whiteColor());
        list = solid(CGRectMake(0, 20, 120, 180), UIColor::colorWithWhite(0.95, 1));  // runs under the bar
        list->setClipsToBounds(true);
        root->addSubview(list);
        for (int row = 0; row < 8; ++row) {
            auto cell = solid(CGRectMake(0, row * 40, 120, 39), row % 2 ? UIColor::yellowColor() : UIColor::cyanColor());
            auto text = UILabel::create(CGRectMake(30, 5, 85, 20));
            text->setText("row " + std::to_string(row));
            text->setTextColor(UIColor::blueColor());
            cell->addSubview(text);
            auto cover = UIImageView::create(CGRectMake(2, 5, 25, 25));
            cover->setImage(UIImage::imageWithCGImage(stripes(64, 48)));
            cover->setContentMode(UIViewContentModeScaleAspectFill);
            cover->setClipsToBounds(true);
            cell->addSubview(cover);
            list->addSubview(cell);
            rows.push_back(cell);
        }
        title = UILabel::create(CGRectMake(10.25, 2.5, 100, 16));
        title->setText("title");
        root->addSubview(title);
        card = solid(CGRectMake(60, 100, 40, 30), UIColor::whiteColor());
        card->layer()->setShadowOpacity(0.8f);
        card->layer()->setShadowRadius(3);
        card->layer()->setShadowOffset(CGSizeMake(0, 2));
        root->addSubview(card);
        bar = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleExtraLight));
        bar->setFrame(CGRectMake(0, 170, 120, 30));
        barLabel = UILabel::create(CGRectMake(5, 5, 60, 20));
        barLabel->setText("tab");
        bar->contentView()->addSubview(barLabel);
        root->addSubview(bar);
        root->layoutIfNeeded();
    }

    std::vector<FrameCompositor::Window> screen() const { return {{root->layer(), CGPointZero}}; }

    FrameCompositor::Frame frame() { return compositor.composite(screen(), kScale); }

    // What a compositor with no history paints for the same trees.
    static std::vector<std::uint8_t> bytesOf(cairo_surface_t* surface) {
        cairo_surface_flush(surface);
        const auto* data = cairo_image_surface_get_data(surface);
        return {data, data + cairo_image_surface_get_stride(surface) * cairo_image_surface_get_height(surface)};
    }
    ::testing::AssertionResult matchesAFreshFrame() const {
        FrameCompositor fresh;
        fresh.setSize(kWidth, kHeight);
        fresh.composite(screen(), kScale);
        auto expected = bytesOf(fresh.surface()), shown = bytesOf(compositor.surface());
        if (expected == shown) return ::testing::AssertionSuccess();
        int stride = cairo_image_surface_get_stride(compositor.surface());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != expected[i]) {
                return ::testing::AssertionFailure() << "pixel (" << (i % stride) / 4 << ", " << i / stride
                                                     << ") differs from a fresh frame";
            }
        }
        return ::testing::AssertionFailure();
    }

    // What drawing every layer afresh paints, using no kept drawing.
    ::testing::AssertionResult matchesAFreshDrawing() const {
        releaseStores(*root->layer());
        return matchesAFreshFrame();
    }
    static void releaseStores(CALayer& layer) {
        layer.releaseBackingStore();
        for (const auto& sublayer : layer.sublayers()) releaseStores(*sublayer);
    }

    // Labels of 120 x 100 points shown on the whole screen (384,000 bytes):
    // the drawings of two of them (192,000 bytes each) fit what is kept of
    // layers that left.
    std::vector<std::shared_ptr<UILabel>> showLabels(int count) {
        compositor.setSize(kWidth, kHeight);
        std::vector<std::shared_ptr<UILabel>> labels;
        for (int i = 0; i < count; ++i) {
            auto label = UILabel::create(CGRectMake(0, i * 50, 120, 100));
            label->setText("label " + std::to_string(i));
            root->addSubview(label);
            labels.push_back(label);
        }
        frame();
        return labels;
    }
    void leave(const std::shared_ptr<UILabel>& label) {
        label->removeFromSuperview();
        frame();
    }
    static bool keepsItsDrawing(const std::shared_ptr<UILabel>& label) {
        return label->layer()->backingStoreBytes() > 0;
    }

    // Any run of changes to `views`, the rows and their parts, and of
    // scrolls of `scrollers` (jumps and a finger's steps, along the longer
    // side of their content), drawn frame by frame, gives the bytes a fresh
    // frame gives: what frames keep from the last one is never stale.
    void changeAtRandom(std::vector<UIViewPtr> views, const std::vector<std::shared_ptr<UIScrollView>>& scrollers) {
        std::mt19937 random(20261216);
        auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
        for (const auto& row : rows) {
            views.push_back(row);
            for (const auto& part : row->subviews()) views.push_back(part);
        }
        auto scrollBy = [&](double distance) {
            const auto& scroller = scrollers[pick(scrollers.size())];
            CGPoint offset = scroller->contentOffset();
            const bool across = scroller->contentSize().width > scroller->bounds().size.width;
            (across ? offset.x : offset.y) += distance;
            scroller->setContentOffset(offset);
        };
        const std::vector<UIColorPtr> colours = {UIColor::redColor(), UIColor::whiteColor(), UIColor::yellowColor(),
                                                 UIColor::colorWithWhite(0.3, 0.5), nullptr};
        const std::vector<std::function<void(const UIViewPtr&)>> changes = {
            [&](const UIViewPtr& view) { view->setBackgroundColor(colours[pick(colours.size())]); },
            [&](const UIViewPtr& view) {
                CGRect frame = view->frame();
                double dx = (static_cast<double>(pick(9)) - 4) * 0.75, dy = (static_cast<double>(pick(9)) - 4) * 0.5;
                view->setFrame(CGRectOffset(frame, dx, dy));
            },
            [&](const UIViewPtr& view) { view->setHidden(!view->isHidden()); },
            [&](const UIViewPtr& view) { view->setAlpha(view->alpha() < 1 ? 1 : 0.6); },
            [&](const UIViewPtr& view) {
                if (auto parent = view->superview()) parent->bringSubviewToFront(view);
            },
            [&](const UIViewPtr& view) {
                if (auto parent = view->superview()) parent->sendSubviewToBack(view);
            },
            [&](const UIViewPtr& view) {
                if (auto label = std::dynamic_pointer_cast<UILabel>(view)) label->setText("step " + std::to_string(pick(100)));
            },
            [&](const UIViewPtr&) {
                const auto& scroller = scrollers[pick(scrollers.size())];
                const double to = static_cast<double>(pick(240)) * 0.5;
                const bool across = scroller->contentSize().width > scroller->bounds().size.width;
                scroller->setContentOffset(across ? CGPointMake(to, 0) : CGPointMake(0, to));
            },
            [&](const UIViewPtr&) { scrollBy(pick(2) ? 7.3 : -7.4); },
            [&](const UIViewPtr& view) { UIView::animateWithDuration(0.2, [view] { view->setAlpha(view->alpha() < 1 ? 1 : 0.4); }); },
        };
        for (int step = 0; step < 120; ++step) {
            for (std::size_t i = 0, n = 1 + pick(3); i < n; ++i) changes[pick(changes.size())](views[pick(views.size())]);
            root->layoutIfNeeded();
            advance(0.05);
            frame();
            ASSERT_TRUE(matchesAFreshFrame()) << "step " << step;
            if (pick(4) == 0) {
                // Nothing changed in between.
                frame();
                ASSERT_TRUE(matchesAFreshFrame()) << "step " << step << ", drawn again";
            }
        }
    }

    static constexpr int kWidth = 240, kHeight = 400;
    FrameCompositor compositor;
    UIViewPtr root, list, card;
    std::vector<UIViewPtr> rows;
    std::shared_ptr<UILabel> title, barLabel;
    std::shared_ptr<UIVisualEffectView> bar;
};

TEST_F(FrameCompositorTest, PaintsEverythingFirstThenOnlyWhatChanged) {
    compositor.setSize(kWidth, kHeight);
    auto first = frame();
    ASSERT_EQ(first.painted.rects().size(), 1u);
    EXPECT_EQ(first.painted.rects()[0], (PixelRect{0, 0, kWidth, kHeight}));
    EXPECT_TRUE(matchesAFreshFrame());
    EXPECT_TRUE(frame().painted.isEmpty()) << "nothing changed";

    title->setText("another title");
    auto changed = frame();
    EXPECT_EQ(changed.painted.bounds(), PixelRect::enclosing(CGRectMake(20.5, 5, 200, 32)));
    EXPECT_TRUE(matchesAFreshFrame());
}

// Each change is painted incrementally and must give the very bytes a
// fresh frame gives.
TEST_F(FrameCompositorTest, AnIncrementalFrameEqualsAFreshOneAfterEveryKindOfChange) {
    compositor.setSize(kWidth, kHeight);
    frame();
    UIViewPtr beyond;  // lies outside its parent, which does not clip
    std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"scroll by whole pixels", [&] { list->setBounds(CGRectMake(0, 7.5, 120, 180)); }},
        {"scroll by a fraction", [&] { list->setBounds(CGRectMake(0, 19.3, 120, 180)); }},
        {"new label text", [&] { std::static_pointer_cast<UILabel>(rows[1]->subviews()[0])->setText("changed"); }},
        {"label moved a fraction", [&] { title->setFrame(CGRectMake(11.7, 3.1, 100, 16)); }},
        {"colour beneath the blur", [&] { rows[4]->setBackgroundColor(UIColor::redColor()); }},
        {"scroll under the blur", [&] { list->setBounds(CGRectMake(0, 60, 120, 180)); }},
        {"label on the blur", [&] { barLabel->setText("home"); }},
        {"card moved over its shadow's edge", [&] { card->setFrame(CGRectMake(62, 104, 40, 30)); }},
        {"partly over the shadow", [&] { title->setFrame(CGRectMake(55, 95, 30, 16)); }},
        {"sibling brought to front", [&] { root->bringSubviewToFront(list); }},
        {"and sent back", [&] { root->sendSubviewToBack(list); }},
        {"faded parent", [&] { list->setAlpha(0.5); }},
        {"hidden row", [&] { rows[2]->setHidden(true); }},
        {"removed row", [&] { rows[3]->removeFromSuperview(); }},
        {"new picture", [&] { std::static_pointer_cast<UIImageView>(rows[4]->subviews()[1])->setImage(UIImage::imageWithCGImage(stripes(30, 90))); }},
        {"a view reaching beyond its parent",
         [&] {
             auto parent = UIView::create(CGRectMake(5, 60, 10, 10));
             beyond = solid(CGRectMake(20, 0, 30, 12), UIColor::greenColor());
             parent->addSubview(beyond);
             root->addSubview(parent);
         }},
        {"its colour, where only it lies", [&] { beyond->setBackgroundColor(UIColor::magentaColor()); }},
        {"blur moved", [&] { bar->setFrame(CGRectMake(0, 150, 120, 30)); }},
        {"blur removed", [&] { bar->removeFromSuperview(); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        root->layoutIfNeeded();
        frame();
        ASSERT_TRUE(matchesAFreshFrame()) << name;
        // Drawn twice at the same place: the kept copies take over.
        frame();
        ASSERT_TRUE(matchesAFreshFrame()) << name << ", again";
    }
}

TEST_F(FrameCompositorTest, PangoTextFromTheBackingStoreMatchesAFreshFrame) {
    usePango();
    title->setText("标题 Title");
    barLabel->setText("首页");
    compositor.setSize(kWidth, kHeight);
    frame();
    for (double x : {10.25, 12.25, 12.6}) {
        title->setFrame(CGRectMake(x, 2.5, 100, 16));
        frame();
        ASSERT_TRUE(matchesAFreshFrame()) << x;
    }
}

// A label's new text is drawn again, in its kept drawing and on screen,
// only where its glyphs differ from the old ones; each picture is the one
// a fresh frame gives.
TEST_F(FrameCompositorTest, ANewTextPaintsOnlyWhereItsGlyphsDiffer) {
    usePango();
    title->setFrame(CGRectMake(10.25, 2.5, 100, 16));
    title->setFont(UIFont::systemFontOfSize(10));  // the text fits, uncut
    title->setText("倒计时 01:01:40");
    compositor.setSize(kWidth, kHeight);
    frame();
    const PixelRect label = PixelRect::enclosing(CGRectMake(20.5, 5, 200, 32));
    auto& store = title->layer()->backingStore();
    for (const char* text : {"倒计时 01:01:39", "倒计时 01:01:30", "倒计时 01:00:59", "倒计时 59:58", "倒计时 59:5"}) {
        title->setText(text);
        auto changed = frame();
        ASSERT_TRUE(matchesAFreshFrame()) << text;
        ASSERT_FALSE(changed.painted.isEmpty()) << text;
        EXPECT_TRUE(label.contains(changed.painted.bounds())) << text;
        EXPECT_GT(changed.painted.bounds().x0, label.x0 + 40) << text << ": the words before the digits stay";
        frame();
        EXPECT_TRUE(matchesAFreshFrame()) << text << ", from the kept drawing";
    }
    // The same text again draws nothing new.
    const auto draws = store.drawCount();
    title->setText("倒计时 59:5");
    EXPECT_TRUE(frame().painted.isEmpty());
    EXPECT_EQ(store.drawCount(), draws);

    // Many texts between two frames, centred text, a new colour, a text
    // set while hidden: each frame still equals a fresh one.
    for (int i = 0; i < 12; ++i) title->setText("倒计时 00:" + std::to_string(10 + i));
    frame();
    EXPECT_TRUE(matchesAFreshFrame()) << "more texts than a layer remembers";
    title->setTextAlignment(NSTextAlignmentCenter);
    frame();
    title->setText("倒计时 00:09");
    frame();
    EXPECT_TRUE(matchesAFreshFrame()) << "centred";
    title->setTextColor(UIColor::redColor());
    title->setText("倒计时 00:08");
    frame();
    EXPECT_TRUE(matchesAFreshFrame()) << "new colour";
    title->setHidden(true);
    title->setText("倒计时 00:07");
    frame();
    title->setHidden(false);
    title->setText("倒计时 00:06");
    frame();
    EXPECT_TRUE(matchesAFreshFrame()) << "shown again";
    // Attributed text whose number changes colour with its digits.
    auto counted = [&](const std::string& number) {
        auto text = NSMutableAttributedString::create("剩余" + number, {{NSFontAttributeName, UIFont::systemFontOfSize(12)}});
        text->addAttribute(NSForegroundColorAttributeName, UIColor::redColor(), NSMakeRange(2, UTF16::length(number)));
        title->setAttributedText(text);
        frame();
    };
    counted("80");
    counted("79");
    EXPECT_TRUE(matchesAFreshFrame()) << "attributed";
    counted("100");
    EXPECT_TRUE(matchesAFreshFrame()) << "attributed, longer";
}

TEST_F(FrameCompositorTest, ALabelKeepsItsDrawingWhereverItMovesUntilItChanges) {
    compositor.setSize(kWidth, kHeight);
    frame();
    auto& store = title->layer()->backingStore();
    std::uint64_t draws = store.drawCount();
    EXPECT_GE(draws, 1u);
    title->setFrame(CGRectMake(12.75, 2.5, 100, 16));  // 5 whole pixels further
    frame();
    EXPECT_EQ(store.drawCount(), draws) << "moved by whole pixels";
    title->setFrame(CGRectMake(12.6, 2.5, 100, 16));
    frame();
    EXPECT_EQ(store.drawCount(), draws) << "moved by a fraction of a pixel";
    EXPECT_TRUE(matchesAFreshFrame());
    title->setText("new");
    frame();
    EXPECT_EQ(store.drawCount(), draws + 1) << "new text";
    title->setFrame(CGRectMake(12.6, 2.5, 90, 16));
    frame();
    EXPECT_EQ(store.drawCount(), draws + 2) << "new size";
}

// A row that leaves the screen keeps its label's drawing, so that brought
// back with a new text (as a list reuses its cells) the label is drawn
// again in it; the screen shows what drawing every layer afresh shows.
TEST_F(FrameCompositorTest, ALayerThatLeftKeepsItsDrawingForWhenItComesBack) {
    usePango();
    auto row = rows[1];
    auto text = UILabel::create(CGRectMake(30, 22, 85, 14));
    text->setFont(UIFont::systemFontOfSize(10));
    text->setText("参与者12 参与3份");
    row->addSubview(text);
    compositor.setSize(kWidth, kHeight);
    frame();
    const auto draws = text->layer()->backingStore().drawCount();
    row->removeFromSuperview();
    frame();
    EXPECT_GT(text->layer()->backingStoreBytes(), 0u) << "kept after leaving";
    list->addSubview(row);
    frame();
    EXPECT_EQ(text->layer()->backingStore().drawCount(), draws) << "back unchanged: nothing drawn";
    EXPECT_TRUE(matchesAFreshDrawing()) << "back unchanged";

    frame();
    for (const char* next : {"参与者13 参与3份", "参与者7 参与12份"}) {
        row->removeFromSuperview();
        frame();
        text->setText(next);
        list->addSubview(row);
        frame();
        EXPECT_TRUE(matchesAFreshDrawing()) << next;
        frame();
    }
}

// The drawings kept for layers that left stay within a screen's worth of
// pixels: those of the layers that left first go back first, except that
// a layer back on the screen keeps its own.
TEST_F(FrameCompositorTest, DrawingsKeptForLayersThatLeftStayWithinAScreensWorth) {
    auto labels = showLabels(4);
    leave(labels[0]);
    leave(labels[1]);
    EXPECT_TRUE(keepsItsDrawing(labels[0]) && keepsItsDrawing(labels[1])) << "two fit";
    leave(labels[2]);
    EXPECT_FALSE(keepsItsDrawing(labels[0])) << "the first to leave goes first";
    EXPECT_TRUE(keepsItsDrawing(labels[1]) && keepsItsDrawing(labels[2]));
    root->addSubview(labels[1]);
    frame();
    leave(labels[3]);
    EXPECT_TRUE(keepsItsDrawing(labels[1])) << "back on the screen";
    EXPECT_TRUE(keepsItsDrawing(labels[2]) && keepsItsDrawing(labels[3]));
    EXPECT_TRUE(matchesAFreshDrawing());
}

TEST_F(FrameCompositorTest, ALayerThatLeftTwiceIsCountedOnceAmongTheKeptDrawings) {
    auto labels = showLabels(2);
    leave(labels[0]);
    root->addSubview(labels[0]);
    frame();
    leave(labels[0]);
    leave(labels[1]);
    EXPECT_TRUE(keepsItsDrawing(labels[0])) << "two drawings fit a screen";
    EXPECT_TRUE(keepsItsDrawing(labels[1]));
    EXPECT_TRUE(matchesAFreshDrawing());
}

TEST_F(FrameCompositorTest, ABlurIsDoneAgainOnlyWhenWhatLiesBeneathChanged) {
    compositor.setSize(kWidth, kHeight);
    EXPECT_EQ(frame().blurredBackdrops, 1);
    barLabel->setText("above the blur");
    EXPECT_EQ(frame().blurredBackdrops, 0) << "the label lies above the blur";
    title->setText("far from it");
    EXPECT_EQ(frame().blurredBackdrops, 0);
    rows[4]->setBackgroundColor(UIColor::greenColor());  // row 4 lies at 180...219: under the bar
    EXPECT_EQ(frame().blurredBackdrops, 1);
    EXPECT_TRUE(matchesAFreshFrame());
}

// Paints its bounds red once asked to; until then its drawing is the
// base one, which paints nothing.
class SometimesPaintingView : public UIView {
public:
    static std::shared_ptr<SometimesPaintingView> create(CGRect frame) {
        return createObject<SometimesPaintingView>([&](SometimesPaintingView& v) { return v.initWithFrame(frame); });
    }
    void drawRect(CGRect rect) override {
        if (!paints) return UIView::drawRect(rect);
        UIGraphicsGetCurrentContext()->setFillColor(UIColor::redColor());
        UIGraphicsGetCurrentContext()->fillRect(rect);
    }
    bool paints = false;
};

// Leaves that paint nothing (an image view with no image, a view whose
// drawing paints nothing) are passed over; what they gain to paint shows.
TEST_F(FrameCompositorTest, ALeafThatPaintsNothingShowsWhatItGainsToPaint) {
    auto avatar = UIImageView::create();
    avatar->setFrame(CGRectMake(4, 4, 30, 30));
    avatar->layer()->setCornerRadius(15);
    avatar->setClipsToBounds(true);
    rows[0]->addSubview(avatar);
    auto drawn = SometimesPaintingView::create(CGRectMake(60, 4, 30, 30));
    rows[1]->addSubview(drawn);
    auto plain = CALayer::layer();
    plain->setFrame(CGRectMake(40, 4, 12, 12));
    rows[0]->layer()->addSublayer(plain);
    compositor.setSize(kWidth, kHeight);
    root->layoutIfNeeded();
    frame();
    ASSERT_TRUE(matchesAFreshFrame());
    const std::vector<std::pair<std::string, std::function<void()>>> gains = {
        {"an image", [&] { avatar->setImage(UIImage::imageWithCGImage(stripes(30, 30))); }},
        {"a drawing it was asked for",
         [&] {
             drawn->paints = true;
             drawn->setNeedsDisplay();
         }},
        {"a border",
         [&] {
             plain->setBorderWidth(2);
             plain->setBorderColor(UIColor::blueColor());
         }},
    };
    for (const auto& [gain, change] : gains) {
        auto before = bytesOf(compositor.surface());
        change();
        root->layoutIfNeeded();
        frame();
        EXPECT_TRUE(matchesAFreshFrame()) << gain;
        EXPECT_NE(bytesOf(compositor.surface()), before) << gain << " shows";
    }
}

TEST_F(FrameCompositorTest, NewContentsRepaintOnlyTheirLayer) {
    auto video = CALayer::layer();
    video->setFrame(CGRectMake(10, 30, 64, 36));
    video->setContents(stripes(128, 72));
    root->layer()->insertSublayerBelow(video, bar->layer());
    compositor.setSize(kWidth, kHeight);
    frame();
    video->setContents(stripes(128, 72));
    auto changed = frame();
    ASSERT_EQ(changed.painted.rects().size(), 1u);
    EXPECT_EQ(changed.painted.rects()[0], (PixelRect{20, 60, 148, 132}));
    EXPECT_TRUE(matchesAFreshFrame());
}

TEST_F(FrameCompositorTest, AnimationsKeepFramesComingUntilTheyEnd) {
    compositor.setSize(kWidth, kHeight);
    frame();
    UIView::animateWithDuration(0.5, [&] { card->setAlpha(0); });
    advance(0.1);
    auto moving = frame();
    EXPECT_TRUE(moving.animating);
    EXPECT_FALSE(moving.painted.isEmpty());
    EXPECT_TRUE(matchesAFreshFrame());
    advance(1);
    auto done = frame();
    EXPECT_FALSE(done.animating);
    EXPECT_TRUE(frame().painted.isEmpty());
    EXPECT_TRUE(matchesAFreshFrame());
}

TEST_F(FrameCompositorTest, ShapesAndMasksRepaintWhenTheyChange) {
    auto shape = CAShapeLayer::layer();
    shape->setFrame(CGRectMake(5, 120, 10, 10));
    shape->setPath(CGPath::pathWithEllipseInRect(CGRectMake(-10, -10, 30, 30)));  // reaches past the bounds
    shape->setFillColor(UIColor::purpleColor());
    root->layer()->addSublayer(shape);
    auto mask = CALayer::layer();
    mask->setFrame(CGRectMake(0, 0, 20, 15));
    mask->setBackgroundColor(UIColor::blackColor());
    card->layer()->setMask(mask);
    compositor.setSize(kWidth, kHeight);
    frame();
    shape->setFillColor(UIColor::orangeColor());
    EXPECT_FALSE(frame().painted.isEmpty());
    EXPECT_TRUE(matchesAFreshFrame());
    mask->setFrame(CGRectMake(5, 5, 30, 20));
    EXPECT_FALSE(frame().painted.isEmpty());
    EXPECT_TRUE(matchesAFreshFrame());
}

// Counts how often frames look at it.
class CountingLayer : public CALayer {
public:
    mutable int looks = 0;
    void addAppearanceToDigest(LayerDigest& digest) const override {
        ++looks;
        CALayer::addAppearanceToDigest(digest);
    }
};

TEST_F(FrameCompositorTest, FramesLookOnlyAtWhatChanged) {
    auto inFirst = createObject<CountingLayer>(), inSecond = createObject<CountingLayer>();
    for (const auto& [layer, row] : {std::pair{inFirst, rows[0]}, std::pair{inSecond, rows[1]}}) {
        layer->setFrame(CGRectMake(100, 10, 10, 10));
        layer->setBackgroundColor(UIColor::greenColor());
        row->layer()->addSublayer(layer);
    }
    compositor.setSize(kWidth, kHeight);
    frame();
    // Which of the two a frame after `change` looks at (a fresh frame, to
    // compare with, looks at both).
    auto looked = [&](const std::function<void()>& change) {
        int first = inFirst->looks, second = inSecond->looks;
        change();
        root->layoutIfNeeded();
        frame();
        std::pair seen{inFirst->looks > first, inSecond->looks > second};
        EXPECT_TRUE(matchesAFreshFrame());
        return seen;
    };
    EXPECT_EQ(looked([] {}), std::pair(false, false)) << "a still screen";
    EXPECT_EQ(looked([&] { rows[1]->setBackgroundColor(UIColor::redColor()); }), std::pair(false, false))
        << "the other row, and what lies on the changed one, are kept as they were";
    EXPECT_EQ(looked([&] { rows[1]->setAlpha(0.5); }), std::pair(false, true)) << "what a faded row holds";
    EXPECT_EQ(looked([&] { list->setFrame(CGRectMake(0, 22.5, 120, 180)); }), std::pair(true, true))
        << "what a moved list holds";
    EXPECT_EQ(looked([&] { inFirst->setBackgroundColor(UIColor::blueColor()); }), std::pair(true, false))
        << "a layer that changed itself";
}

// A list that scrolls, under a label and the blur bar that lie over it.
class ScrollingFrameTest : public FrameCompositorTest {
protected:
    void SetUp() override {
        FrameCompositorTest::SetUp();
        scroller = UIScrollView::create(CGRectMake(0, 20, 120, 180));
        scroller->setBackgroundColor(UIColor::whiteColor());
        scroller->setContentSize(CGSizeMake(120, 8 * 40));
        for (auto& row : rows) scroller->addSubview(row);  // out of the plain list
        root->insertSubviewAboveSubview(scroller, list);
        root->layoutIfNeeded();
        compositor.setSize(kWidth, kHeight);
        frame();
    }
    FrameCompositor::Frame scrollTo(double y) {
        scroller->setContentOffset(CGPointMake(0, y));
        root->layoutIfNeeded();
        return frame();
    }
    std::shared_ptr<UIScrollView> scroller;
};

TEST_F(ScrollingFrameTest, RandomChangesDrawAsFreshFramesDo) {
    changeAtRandom({list, card, title, bar, barLabel, scroller}, {scroller});
}

// Rows clear of the list's edges are carried from frame to frame as the
// content moves: one that changes after some steps is painted where it is
// now, and rows come into view from beyond the edge whole.
TEST_F(ScrollingFrameTest, RowsCarriedAlongByTheScrollArePaintedWhereTheyMovedTo) {
    card->removeFromSuperview();  // its shadow would grow the damage
    for (const auto& row : rows) row->setFrame(CGRectInset(row->frame(), 4, 0));
    root->layoutIfNeeded();
    frame();
    for (double y : {5.0, 10.0, 15.0, 20.0}) {
        scrollTo(y);
        ASSERT_TRUE(matchesAFreshFrame()) << y;
    }
    rows[2]->setBackgroundColor(UIColor::redColor());
    auto changed = frame();
    ASSERT_TRUE(matchesAFreshFrame());
    // At 20 + 80 - 20 points, inset 4 points from the list's sides.
    EXPECT_EQ(changed.painted.bounds(), PixelRect::enclosing(CGRectMake(8, 160, 224, 78)));
    for (double y = 25; y <= 140; y += 5) {
        scrollTo(y);
        ASSERT_TRUE(matchesAFreshFrame()) << y;
    }
    std::static_pointer_cast<UILabel>(rows[5]->subviews()[0])->setText("changed");
    frame();
    EXPECT_TRUE(matchesAFreshFrame());
}

// Rows that cross the list's edges, lie beyond them or hold a layer of no
// size are carried along too, cut again by the list where they land: a
// scroll alone looks at no row, and each frame shows what a fresh one does.
TEST_F(ScrollingFrameTest, RowsAreCarriedAcrossTheListsEdgesAndFromBeyondThem) {
    card->removeFromSuperview();  // its shadow would grow the damage
    std::vector<std::shared_ptr<CountingLayer>> marks;
    for (const auto& row : rows) {
        auto mark = createObject<CountingLayer>();
        mark->setFrame(CGRectMake(100, 30, 10, 8));  // at the row's foot, the last to cross an edge
        mark->setBackgroundColor(UIColor::greenColor());
        row->layer()->addSublayer(mark);
        marks.push_back(mark);
    }
    auto nothing = createObject<CountingLayer>();  // no size: paints nothing wherever it goes
    nothing->setBackgroundColor(UIColor::redColor());
    rows[3]->layer()->addSublayer(nothing);
    root->layoutIfNeeded();
    frame();
    scrollTo(1);  // from a still list: every row is looked at once
    auto looks = [&] {
        int sum = nothing->looks;
        for (const auto& mark : marks) sum += mark->looks;
        return sum;
    };
    // (A fresh frame, to compare with, looks at every row.)
    auto rowsLookedAt = [&](double y) {
        const int before = looks();
        scrollTo(y);
        return looks() - before;
    };
    for (double y = 2.5; y <= 140; y += 7.5) {
        ASSERT_EQ(rowsLookedAt(y), 0) << y;
        ASSERT_TRUE(matchesAFreshFrame()) << y;
    }
    for (double y = 135; y >= 0; y -= 9) {
        ASSERT_EQ(rowsLookedAt(y), 0) << y;
        ASSERT_TRUE(matchesAFreshFrame()) << y;
    }
    // A row cut by the list's top edge changes: it is painted where it is.
    scrollTo(50);
    rows[1]->setBackgroundColor(UIColor::redColor());
    marks[1]->setBackgroundColor(UIColor::blueColor());
    frame();
    EXPECT_TRUE(matchesAFreshFrame());
    scrollTo(57.5);
    EXPECT_TRUE(matchesAFreshFrame());
    // What a row clips inside it, carried from beyond the list's foot,
    // comes into view whole.
    auto box = solid(CGRectMake(40, 26, 30, 10), UIColor::magentaColor());
    box->setClipsToBounds(true);
    box->addSubview(solid(CGRectMake(5, 2, 40, 6), UIColor::blackColor()));
    rows[7]->addSubview(box);
    root->layoutIfNeeded();
    scrollTo(0);
    for (double y = 2.5; y <= 160; y += 7.5) {
        scrollTo(y);
        ASSERT_TRUE(matchesAFreshFrame()) << y;
    }
}

TEST_F(ScrollingFrameTest, AFractionalOffsetDrawsAsTheOffsetRoundedToDevicePixels) {
    // 13.3 points is 26.6 pixels: drawn at 27, as 13.5 points draws.
    auto shown = [&](double y) {
        scroller->setContentOffset(CGPointMake(0, y));
        FrameCompositor fresh;
        fresh.setSize(kWidth, kHeight);
        fresh.composite(screen(), kScale);
        EXPECT_DOUBLE_EQ(scroller->contentOffset().y, y) << "the offset keeps its own value";
        return bytesOf(fresh.surface());
    };
    for (auto [fractional, rounded] : std::vector<std::pair<double, double>>{{13.3, 13.5}, {13.2, 13.0}, {61.77, 62}}) {
        EXPECT_EQ(shown(fractional), shown(rounded)) << fractional;
    }
    EXPECT_NE(shown(13.3), shown(13.0));
}

TEST_F(ScrollingFrameTest, AScrollMovesTheDrawnPixelsAndPaintsOnlyWhatItUncovers) {
    long listPixels = PixelRect::inside(CGRectMake(0, 40, 240, 360)).area();
    for (double y : {3.3, 7.9, 8.4, 30.0, 29.6, -2.0, 100.26, 0.0}) {
        double step = std::fabs(y - scroller->contentOffset().y);
        auto frame = scrollTo(y);
        ASSERT_TRUE(matchesAFreshFrame()) << y;
        EXPECT_GT(frame.movedPixels, 0) << y;
        long painted = 0;
        for (const auto& rect : frame.painted.rects()) painted += rect.area();
        // Small steps paint the uncovered strip, and the card and blur bar
        // over the list where they are and where their pixels went: far
        // less than the list.
        if (step < 5) {
            EXPECT_LT(painted, listPixels / 2) << y;
        }
    }
    EXPECT_TRUE(scrollTo(0).painted.isEmpty()) << "still";
    EXPECT_TRUE(scrollTo(0.2).painted.isEmpty()) << "drawn at the same pixels";
    // Rows that change while it scrolls are painted where they are now.
    rows[1]->setBackgroundColor(UIColor::magentaColor());
    scrollTo(12.1);
    EXPECT_TRUE(matchesAFreshFrame());
    // A jump further than the list is tall paints it all.
    auto jump = scrollTo(300);
    EXPECT_EQ(jump.movedPixels, 0);
    EXPECT_TRUE(matchesAFreshFrame());
}

// A list across the whole screen, whose rows lie one after the other in
// the frame, and a narrower one: either way, up and down, the moved pixels
// are those a fresh frame draws.
TEST_F(ScrollingFrameTest, ListsAsWideAsTheScreenOrNarrowerMoveTheirPixelsBothWays) {
    card->removeFromSuperview();  // its shadow would lie over the list
    bar->removeFromSuperview();
    for (double width : {120.0, 90.0}) {
        scroller->setFrame(CGRectMake(120 - width, 20, width, 180));
        root->layoutIfNeeded();
        scrollTo(0);
        frame();
        for (double y : {6.0, 12.5, 40.0, 52.0, 45.5, 20.0, 3.0}) {
            auto step = scrollTo(y);
            ASSERT_TRUE(matchesAFreshFrame()) << width << " wide, at " << y;
            EXPECT_GT(step.movedPixels, 0) << width << " wide, at " << y;
        }
    }
}

// Opaque bars across the list's top and bottom (a page's navigation and
// button bars) keep their pixels: the content moves between them, and a
// frame paints only the strip it uncovers there.
TEST_F(ScrollingFrameTest, OpaqueBarsAcrossTheListStayWhereTheyAre) {
    bar->removeFromSuperview();
    auto top = solid(CGRectMake(0, 20, 120, 25), UIColor::whiteColor());
    top->addSubview(UILabel::create(CGRectMake(10, 4, 80, 16)));
    std::static_pointer_cast<UILabel>(top->subviews()[0])->setText("bar");
    auto bottom = solid(CGRectMake(0, 175, 120, 25), UIColor::colorWithWhite(0.9, 1));
    root->addSubview(top);
    root->addSubview(bottom);
    card->removeFromSuperview();  // its shadow would lie over the list
    title->removeFromSuperview();
    root->layoutIfNeeded();
    frame();
    const PixelRect between{0, 90, kWidth, 350};  // under neither bar
    for (double y : {5.0, 12.5, 40.0, 36.0}) {
        auto step = scrollTo(y);
        ASSERT_TRUE(matchesAFreshFrame()) << y;
        EXPECT_GT(step.movedPixels, 0) << y;
        for (const auto& rect : step.painted.rects()) {
            EXPECT_TRUE(between.contains(rect)) << y << ": painted " << rect.y0 << "-" << rect.y1;
        }
    }
    // A bar that changes is painted again, and the content still moves beneath the other.
    top->setBackgroundColor(UIColor::yellowColor());
    auto changed = scrollTo(30);
    EXPECT_GT(changed.movedPixels, 0);
    EXPECT_TRUE(matchesAFreshFrame());
    // A bar that lets the list show through is no bar.
    bottom->setAlpha(0.5);
    frame();
    scrollTo(22);
    EXPECT_TRUE(matchesAFreshFrame());
}

// The frosted bar across the list's bottom blurs the content scrolling
// beneath it: it is painted anew each step, and the rows under it are not
// moved first.
TEST_F(ScrollingFrameTest, RowsUnderAFrostedBarAreBlurredAnewNotMoved) {
    card->removeFromSuperview();  // its shadow would lie over the list
    frame();
    const PixelRect outsideTheBar{0, 40, kWidth, 340};  // the list, down to the bar at 340
    for (double y : {5.0, 12.5, 40.0, 36.0}) {
        auto step = scrollTo(y);
        ASSERT_TRUE(matchesAFreshFrame()) << y;
        EXPECT_EQ(step.movedPixels, outsideTheBar.area()) << y;
        EXPECT_EQ(step.blurredBackdrops, 1) << y;
    }
    // Half across the list it covers no whole band: the rows move beneath it.
    bar->setFrame(CGRectMake(0, 170, 60, 30));
    frame();
    auto step = scrollTo(20);
    EXPECT_TRUE(matchesAFreshFrame());
    EXPECT_EQ(step.movedPixels, PixelRect({0, 40, kWidth, 400}).area());
}

TEST_F(ScrollingFrameTest, AListThatShowsWhatLiesBeneathIsPaintedAgainInstead) {
    scroller->setBackgroundColor(UIColor::colorWithWhite(1, 0.5));
    frame();
    auto step = scrollTo(9.5);
    EXPECT_EQ(step.movedPixels, 0);
    EXPECT_TRUE(matchesAFreshFrame());
}

// A carousel: a scroll view that paints nothing itself, narrower than the
// clipping view it lies in and not clipping, so its neighbouring pages show
// beside it, over a screen of one plain colour; a line lies over it.
class SeeThroughScrollingTest : public FrameCompositorTest {
protected:
    // Paints a dot of its own.
    class Dotted : public UIView {
    public:
        void drawRect(CGRect) override {
            auto context = UIGraphicsGetCurrentContext();
            context->setFillColor(UIColor::redColor());
            context->fillRect(CGRectMake(50, 20, 6, 6));
        }
    };

    void SetUp() override {
        FrameCompositorTest::SetUp();
        build(nullptr);
    }
    // `beneath`, when given, lies in the holder under the carousel.
    void build(const UIViewPtr& holderOfChoice, const UIViewPtr& beneath = nullptr) {
        root = solid(CGRectMake(0, 0, 120, 200), UIColor::colorWithWhite(0.9, 1));
        holder = holderOfChoice ? holderOfChoice : UIView::create();
        holder->setFrame(CGRectMake(0, 50, 120, 60));
        holder->setClipsToBounds(true);
        root->addSubview(holder);
        if (beneath) holder->addSubview(beneath);
        carousel = UIScrollView::create(CGRectMake(20, 5, 80, 50));
        carousel->setClipsToBounds(false);
        carousel->setContentSize(CGSizeMake(5 * 80, 50));
        for (int page = 0; page < 5; ++page) {
            auto picture = UIImageView::create(CGRectMake(page * 80 + 4, 0, 72, 50));
            picture->setImage(UIImage::imageWithCGImage(stripes(90 + page, 60)));
            picture->setContentMode(UIViewContentModeScaleAspectFill);
            picture->setClipsToBounds(true);
            carousel->addSubview(picture);
        }
        holder->addSubview(carousel);
        holder->addSubview(solid(CGRectMake(0, 59.5, 120, 0.5), UIColor::grayColor()));
        root->layoutIfNeeded();
        compositor.setSize(kWidth, kHeight);
        // The first frame learns which views draw nothing of their own.
        frame();
        frame();
    }
    FrameCompositor::Frame scrollTo(double x) {
        carousel->setContentOffset(CGPointMake(x, 0));
        root->layoutIfNeeded();
        return frame();
    }
    UIViewPtr holder;
    std::shared_ptr<UIScrollView> carousel;
};

TEST_F(SeeThroughScrollingTest, ItsPagesMoveOverThePlainColourBeneath) {
    long holderPixels = PixelRect::inside(CGRectMake(0, 100, 240, 120)).area();
    for (double x : {3.3, 7.9, 8.4, 80.0, 79.6, 161.25}) {
        double step = std::fabs(x - carousel->contentOffset().x);
        auto frame = scrollTo(x);
        ASSERT_TRUE(matchesAFreshFrame()) << x;
        EXPECT_GT(frame.movedPixels, 0) << x;
        long painted = 0;
        for (const auto& rect : frame.painted.rects()) painted += rect.area();
        if (step < 5) {
            EXPECT_LT(painted, holderPixels / 2) << x;
        }
    }
    // A jump further than it is wide paints again all it may show in,
    // beside its bounds too.
    auto jump = scrollTo(0);
    EXPECT_EQ(jump.movedPixels, 0);
    EXPECT_TRUE(matchesAFreshFrame());
}

// Pages with rounded corners and a border, clipping their pictures: the
// strip a step uncovers crosses them between their corners, where they are
// painted as plain rectangles, and the pixels stay those of a fresh frame,
// on whole pixels or off them.
TEST_F(SeeThroughScrollingTest, RoundedPagesCrossedBetweenTheirCornersPaintAsFreshFramesDo) {
    for (double top : {0.0, 0.25}) {
        int page = 0;
        for (const auto& picture : carousel->subviews()) {
            picture->setFrame(CGRectMake(page++ * 80 + 4, top, 72, 49.5));
            picture->layer()->setCornerRadius(2.5);
            picture->layer()->setBorderWidth(0.5);
            picture->layer()->setBorderColor(UIColor::redColor());
            auto shade = UIImageView::create(CGRectMake(0, 20, 72, 29.5));
            shade->setImage(UIImage::imageWithCGImage(stripes(20, 40)));
            shade->setAlpha(0.5);
            picture->addSubview(shade);
        }
        root->layoutIfNeeded();
        scrollTo(0);
        ASSERT_TRUE(matchesAFreshFrame()) << top;
        for (double x : {3.0, 7.5, 8.5, 30.0, 79.5, 161.0, 150.0, 12.0}) {
            scrollTo(x);
            ASSERT_TRUE(matchesAFreshFrame()) << "pages at " << top << ", scrolled to " << x;
        }
    }
}

TEST_F(SeeThroughScrollingTest, WhatIsNotOnePlainColourBeneathIsPaintedAgainInstead) {
    auto label = UILabel::create(CGRectMake(0, 20, 120, 20));
    label->setText("beneath the pages");
    auto roundedHolder = UIView::create();
    roundedHolder->layer()->setCornerRadius(8);
    auto picture = UIImageView::create(CGRectMake(0, 0, 120, 60));
    picture->setImage(UIImage::imageWithCGImage(stripes(64, 48)));
    struct Case {
        const char* name;
        UIViewPtr holder, beneath;
    };
    for (const Case& variant : std::vector<Case>{{"a label beneath", nullptr, label},
                                                 {"a holder that draws", createObject<Dotted>(), nullptr},
                                                 {"a picture beneath", nullptr, picture},
                                                 {"rounded corners", roundedHolder, nullptr}}) {
        build(variant.holder, variant.beneath);
        auto step = scrollTo(9.5);
        EXPECT_EQ(step.movedPixels, 0) << variant.name;
        EXPECT_TRUE(matchesAFreshFrame()) << variant.name;
    }
}

// A list as the app's tabs show one: a page of a horizontal pager between
// a frosted top bar and the frosted tab bar. The pager and the list paint
// their backgrounds opaquely and neither clips, so rows scrolled past the
// list's ends show on under the bars; the pager's other pages lie beside.
class PagedListFrameTest : public FrameCompositorTest {
protected:
    static constexpr double kTop = 32;

    void SetUp() override {
        FrameCompositorTest::SetUp();
        for (const UIViewPtr& view : std::vector<UIViewPtr>{list, card, title}) view->removeFromSuperview();
        root->setBackgroundColor(UIColor::colorWithWhite(0.15, 1));
        pager = UIScrollView::create(CGRectMake(0, kTop, 120, 200 - kTop));
        pager->setClipsToBounds(false);
        pager->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
        pager->setContentSize(CGSizeMake(3 * 120, 200 - kTop));
        pagedList = UIScrollView::create(CGRectMake(0, 0, 120, 170 - kTop));  // ends at the tab bar
        pagedList->setClipsToBounds(false);
        pagedList->setBackgroundColor(UIColor::whiteColor());
        pagedList->setContentSize(CGSizeMake(120, 8 * 40));
        for (const auto& row : rows) pagedList->addSubview(row);
        for (int page = 0; page < 3; ++page) {
            auto holder = UIView::create(CGRectMake(page * 120, 0, 120, 200 - kTop));
            holder->addSubview(page == 0 ? pagedList : solid(CGRectMake(10, 10 + page * 20, 100, 40), UIColor::redColor()));
            pager->addSubview(holder);
        }
        root->insertSubviewBelowSubview(pager, bar);
        topBar = UIVisualEffectView::create(UIBlurEffect::effectWithStyle(UIBlurEffectStyleDark));
        topBar->setFrame(CGRectMake(0, 0, 120, kTop));
        root->addSubview(topBar);
        root->layoutIfNeeded();
        compositor.setSize(kWidth, kHeight);
        frame();
    }
    FrameCompositor::Frame scroll(const std::shared_ptr<UIScrollView>& scroller, CGPoint offset) {
        scroller->setContentOffset(offset);
        root->layoutIfNeeded();
        return frame();
    }
    // Pixels painted beside the two bars.
    long paintedBesideTheBars(const FrameCompositor::Frame& step) const {
        long painted = 0;
        for (const auto& rect : step.painted.rects()) {
            painted += rect.area();
            for (const auto& barView : {topBar, bar})
                painted -= rect.intersection(PixelRect::enclosing(CGRectApplyAffineTransform(
                                                 barView->frame(), CGAffineTransformMakeScale(kScale, kScale))))
                               .area();
        }
        return painted;
    }
    std::shared_ptr<UIScrollView> pager, pagedList;
    std::shared_ptr<UIVisualEffectView> topBar;
};

// A finger's steps move the list's pixels; a frame paints the rows the
// step reveals and the bars the rows run under, and the still pager
// around the list nothing.
TEST_F(PagedListFrameTest, AListInAPagerMovesItsPixelsAndPaintsOnlyTheRevealedRows) {
    const double listHeight = pagedList->bounds().size.height;
    double y = 0;
    for (double step : {7.3, 7.2, 7.4, 7.3, -7.3, -7.4}) {
        y += step;
        auto frame = scroll(pagedList, CGPointMake(0, y));
        ASSERT_TRUE(matchesAFreshFrame()) << y;
        EXPECT_GT(frame.movedPixels, 0) << y;
        // The revealed rows, a pixel more for the rounding of each end.
        const long revealed = static_cast<long>(std::ceil(std::fabs(step) * kScale) + 2) * kWidth;
        EXPECT_LE(paintedBesideTheBars(frame), revealed) << y;
        EXPECT_LT(revealed, static_cast<long>(0.15 * listHeight * kScale * kWidth));
    }
    EXPECT_TRUE(frame().painted.isEmpty()) << "still";
}

TEST_F(PagedListFrameTest, RandomChangesDrawAsFreshFramesDo) {
    changeAtRandom({pager, pagedList, pagedList->superview(), topBar, bar, barLabel}, {pager, pagedList});
}

// The same with the list's page a card with rounded corners, moved about
// so that the list now lies clear of them, now reaches them.
TEST_F(PagedListFrameTest, RandomChangesInARoundedPageDrawAsFreshFramesDo) {
    const UIViewPtr page = pagedList->superview();
    page->layer()->setCornerRadius(6);
    page->setClipsToBounds(true);
    pagedList->setFrame(CGRectMake(0, 10, 120, 140));
    changeAtRandom({pager, pagedList, page, topBar, bar, barLabel}, {pager, pagedList});
}

// The pager's own turn moves its pixels too, the list's carried along.
TEST_F(PagedListFrameTest, APagerTurnedByAFingerMovesItsPixels) {
    scroll(pagedList, CGPointMake(0, 21.9));
    for (double x : {7.3, 14.6, 60.2, 52.9, 120.0}) {
        auto frame = scroll(pager, CGPointMake(x, 0));
        ASSERT_TRUE(matchesAFreshFrame()) << x;
        EXPECT_GT(frame.movedPixels, 0) << x;
    }
}

// A list on a page of a pager in a card with rounded corners, as the
// lottery pop-up shows one: clear of the card's corners it moves its pixels
// as a list outside the card does, and a step paints about the rows it
// reveals; where it reaches the corners, the rounding cuts what it would
// move, and a step paints it again.
TEST_F(FrameCompositorTest, AListInARoundedCardMovesItsPixelsClearOfTheCorners) {
    for (const UIViewPtr& view : std::vector<UIViewPtr>{list, card, title}) view->removeFromSuperview();
    compositor.setSize(kWidth, kHeight);
    struct Case {
        const char* name;
        double listHeight;
        bool moves;
    };
    for (const Case& c : {Case{"clear of the corners", 120, true}, Case{"into the lower corners", 130, false}}) {
        auto popUp = solid(CGRectMake(10, 15, 100, 150), UIColor::colorWithWhite(0.9, 1));
        popUp->layer()->setCornerRadius(5);
        popUp->setClipsToBounds(true);
        auto pages = UIScrollView::create(popUp->bounds());
        pages->setContentSize(CGSizeMake(200, 150));
        popUp->addSubview(pages);
        auto pagedList = UIScrollView::create(CGRectMake(0, 20, 100, c.listHeight));
        pagedList->setBackgroundColor(UIColor::whiteColor());
        pagedList->setContentSize(CGSizeMake(100, 8 * 40));
        for (const auto& row : rows) pagedList->addSubview(row);
        pages->addSubview(pagedList);
        root->insertSubviewBelowSubview(popUp, bar);
        root->layoutIfNeeded();
        frame();
        double y = 0;
        for (double step : {7.3, 7.2, 7.4, -7.3}) {
            y += step;
            pagedList->setContentOffset(CGPointMake(0, y));
            root->layoutIfNeeded();
            const auto made = frame();
            ASSERT_TRUE(matchesAFreshFrame()) << c.name << " " << y;
            EXPECT_EQ(made.movedPixels > 0, c.moves) << c.name << " " << y;
            long painted = 0;
            for (const auto& rect : made.painted.rects()) painted += rect.area();
            const long listPixels = static_cast<long>(100 * c.listHeight * kScale * kScale);
            if (c.moves) EXPECT_LT(painted, listPixels / 4) << c.name << " " << y;
            else EXPECT_GE(painted, listPixels) << c.name << " " << y;
        }
        popUp->removeFromSuperview();
    }
}

TEST_F(FrameCompositorTest, PaintsIntoTheCallersPixels) {
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x12345678);
    compositor.setTarget(reinterpret_cast<unsigned char*>(pixels.data()), kWidth, kHeight, kWidth * 4);
    frame();
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu) << "the white root";
    EXPECT_EQ(pixels[kWidth * 150 + 200], 0xFFFFFF00u) << "a yellow row";
    EXPECT_TRUE(matchesAFreshFrame());
}

// The windows lie over black: where none paints, a frame shows black, also
// where a layer moved away from (frames painted from an opaque layer up
// leave the black out, which must not leave it out here).
TEST_F(FrameCompositorTest, WhereNoLayerPaintsTheScreenIsBlack) {
    for (const auto& view : std::vector<UIViewPtr>{list, card, bar, title}) view->removeFromSuperview();
    root->setBackgroundColor(nullptr);
    auto spot = solid(CGRectMake(10, 40, 20, 20), UIColor::redColor());
    root->addSubview(spot);
    root->layoutIfNeeded();
    std::vector<std::uint32_t> pixels(kWidth * kHeight, 0x12345678);
    compositor.setTarget(reinterpret_cast<unsigned char*>(pixels.data()), kWidth, kHeight, kWidth * 4);
    frame();
    const std::size_t inSpot = kWidth * 100 + 40;  // (20, 50) in points
    EXPECT_EQ(pixels[inSpot], 0xFFFF0000u) << "the red spot";
    EXPECT_EQ(pixels[kWidth * 300 + 200], 0xFF000000u) << "nothing painted there";
    spot->setFrame(CGRectMake(60, 40, 20, 20));
    root->layoutIfNeeded();
    frame();
    EXPECT_EQ(pixels[inSpot], 0xFF000000u) << "where the spot was";
    EXPECT_TRUE(matchesAFreshFrame());
}

// A fading dimming layer is laid on without a group of its own; its pixels
// must be the very ones painting it through a group gives (a layer with a
// sublayer, even a hidden one, is painted that way).
TEST_F(FrameCompositorTest, AFadedPlainLayerPaintsWhatItsGroupWould) {
    struct Case {
        UIColorPtr colour;
        double alpha;
    };
    const std::vector<Case> cases = {
        {UIColor::colorWithWhite(0, 0.4), 0.09}, {UIColor::colorWithWhite(0, 0.4), 0.5},
        {UIColor::colorWithRed(0.9, 0.2, 0.1, 0.7), 0.33}, {UIColor::colorWithRed(0.2, 0.6, 0.9, 0.35), 0.91},
        {UIColor::whiteColor(), 0.27}};
    auto paint = [&](const Case& c, bool throughAGroup) {
        auto dim = solid(CGRectMake(0, 10, 120, 150), c.colour);
        dim->setAlpha(c.alpha);
        if (throughAGroup) {
            auto nothing = solid(CGRectMake(0, 0, 5, 5), UIColor::redColor());
            nothing->setHidden(true);
            dim->addSubview(nothing);
        }
        root->addSubview(dim);
        FrameCompositor first, again;  // the second paints it once its drawing is known
        for (FrameCompositor* one : {&first, &again}) {
            one->setSize(kWidth, kHeight);
            one->composite(screen(), kScale);
        }
        dim->removeFromSuperview();
        return bytesOf(again.surface());
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(paint(c, false) == paint(c, true)) << c.colour->components().red << " at " << c.alpha;
    }
}

// A faded view's group covers only the pixels its tree may paint; the
// picture is the one painting it with a group of the whole frame gives
// (as rendering the tree outside a frame does).
TEST_F(FrameCompositorTest, AFadedTreeReachingBeyondItsBoundsPaintsAsAWholeGroupWould) {
    auto card = solid(CGRectMake(20, 40, 50, 30), UIColor::colorWithRed(0.1, 0.5, 0.9, 1));
    card->addSubview(solid(CGRectMake(40, 20, 40, 25), UIColor::colorWithRed(0.9, 0.4, 0.1, 0.8)));  // beyond it
    card->addSubview(solid(CGRectMake(5, 5, 20, 20), UIColor::greenColor()));
    card->setAlpha(0.6);
    card->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
    root->addSubview(card);
    root->layoutIfNeeded();
    compositor.setSize(kWidth, kHeight);
    frame();
    auto rendered = render(root, kScale);
    cairo_surface_t* expected = rendered->cgImage()->surface();
    ASSERT_EQ(cairo_image_surface_get_width(expected), kWidth);
    EXPECT_TRUE(bytesOf(expected) == bytesOf(compositor.surface()));
    EXPECT_TRUE(matchesAFreshFrame());
}

}  // namespace
