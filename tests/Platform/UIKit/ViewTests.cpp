/*
 * Checks the view tree itself: tag search, geometry, coordinate conversion, hit testing, subview
 * order, life-cycle hooks, layout, autoresizing and tint. A typical test builds a small tree,
 * changes one thing and reads the result back. Where the order of calls matters, LoggingView
 * instances write into one vector owned by the test, which is cleared between steps. Layout is
 * deferred, so tests run the loop until idle or call layoutIfNeeded before they expect any.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ConstraintMaker.h"
#include "UIKitTest.h"
#include "UITableViewCell.h"
#include "UIWindow.h"

namespace {

::testing::AssertionResult PointNear(CGPoint actual, CGPoint expected) {
    // The tolerance absorbs rounding from transforms and divisions. A NaN coordinate makes the
    // comparison false, so it is reported as a failure.
    if (std::fabs(actual.x - expected.x) < 1e-9 && std::fabs(actual.y - expected.y) < 1e-9) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") instead of (" << expected.x << ", "
                                         << expected.y << ")";
}

::testing::AssertionResult RectNear(CGRect actual, CGRect expected) {
    // Plain equality would be too strict after a rotation: the cosine of M_PI / 2 comes out near
    // 6e-17 rather than zero.
    auto close = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
    if (close(actual.origin.x, expected.origin.x) && close(actual.origin.y, expected.origin.y) &&
        close(actual.size.width, expected.size.width) && close(actual.size.height, expected.size.height)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.origin.x << ", " << actual.origin.y << ", "
                                         << actual.size.width << ", " << actual.size.height << ")";
}

// Records its life-cycle calls into a shared log.
class LoggingView : public UIView {
public:
    static std::shared_ptr<LoggingView> create(std::string name, std::vector<std::string>* log) {
        auto view = createObject<LoggingView>();
        view->name = std::move(name);
        // The log is borrowed and the hooks use it unchecked, so it must be set before the view
        // joins a tree. Tests declare the vector ahead of their views, so it is destroyed after
        // them and a hook that runs during teardown can still write.
        view->log = log;
        return view;
    }
    void willMoveToSuperview(const UIViewPtr& superview) override {
        // Entering and leaving are told apart here by the null argument; the matching "did" hooks
        // get no argument and log the same text both ways.
        log->push_back(name + (superview ? " willMoveToSuperview" : " willMoveToSuperview(nil)"));
    }
    void didMoveToSuperview() override { log->push_back(name + " didMoveToSuperview"); }
    void willMoveToWindow(const std::shared_ptr<UIWindow>& window) override {
        log->push_back(name + (window ? " willMoveToWindow" : " willMoveToWindow(nil)"));
    }
    void didMoveToWindow() override { log->push_back(name + " didMoveToWindow"); }
    void layoutSubviews() override { log->push_back(name + " layoutSubviews"); }
    void tintColorDidChange() override { log->push_back(name + " tintColorDidChange"); }

    std::string name;
    std::vector<std::string>* log = nullptr;
};

using ViewTest = UIKitTest;

TEST_F(ViewTest, ViewWithTagSearchesDepthFirstStartingWithTheViewItself) {
    auto root = UIView::create();
    auto a = UIView::create(), a1 = UIView::create(), b = UIView::create();
    root->setTag(7);
    a->setTag(1);
    a1->setTag(2);
    b->setTag(2);
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(2), a1) << "the first subview's subtree comes before the second subview";
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(a->viewWithTag(1), a);
    EXPECT_EQ(root->viewWithTag(99), nullptr);
    // This leaves b as the one view tagged 0, since the others carry 5, 1 and 2.
    b->setTag(0);
    root->setTag(5);
    EXPECT_EQ(root->viewWithTag(0), b) << "a subview with the default tag is found like any other";
}

TEST_F(ViewTest, FrameBoundsAndCenterFollowTheTransform) {
    auto view = UIView::create(CGRectMake(10, 20, 100, 50));
    EXPECT_EQ(view->center(), CGPointMake(60, 45));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    // Scaling works about the centre (60, 45), which does not move: the size doubles to 200 x 100
    // and the origin becomes (60 - 100, 45 - 50), or (-40, -5).
    view->setTransform(CGAffineTransformMakeScale(2, 2));
    EXPECT_TRUE(RectNear(view->frame(), CGRectMake(-40, -5, 200, 100)));
    EXPECT_EQ(view->bounds(), CGRectMake(0, 0, 100, 50));
    // The new transform replaces the scale instead of adding to it. A quarter turn swaps the sides
    // to 50 x 100 around the same centre, giving the origin (60 - 25, 45 - 50).
    view->setTransform(CGAffineTransformMakeRotation(M_PI / 2));
    EXPECT_TRUE(RectNear(view->frame(), CGRectMake(35, -5, 50, 100)));
    view->setTransform(CGAffineTransformIdentity);
    // With the identity back, the frame is simply the bounds laid around the centre, so moving the
    // centre to zero gives (-50, -25).
    view->setCenter(CGPointMake(0, 0));
    EXPECT_EQ(view->frame(), CGRectMake(-50, -25, 100, 50));
    view->setBounds(CGRectMake(0, 0, 20, 20));
    EXPECT_EQ(view->frame(), CGRectMake(-10, -10, 20, 20)) << "the centre stays";
}

TEST_F(ViewTest, ConversionGoesThroughScrolledAndTransformedAncestors) {
    auto window = UIWindow::create();
    auto scroller = UIView::create(CGRectMake(0, 64, 375, 500));
    scroller->setBounds(CGRectMake(0, 100, 375, 500));  // scrolled down by 100
    auto content = UIView::create(CGRectMake(10, 150, 100, 100));
    auto zoomed = UIView::create(CGRectMake(0, 0, 50, 50));
    zoomed->setTransform(CGAffineTransformMakeScale(2, 2));  // spans (-25, -25) to (75, 75) in content
    window->addSubview(scroller);
    scroller->addSubview(content);
    content->addSubview(zoomed);

    // The content's origin is at y 150 in the scroller. Subtracting the scroll of 100 and adding
    // the scroller's own 64 gives 114 in the window.
    EXPECT_TRUE(PointNear(content->convertPointToView(CGPointZero, nullptr), CGPointMake(10, 114)));
    EXPECT_TRUE(PointNear(content->convertPointToView(CGPointMake(5, 5), window), CGPointMake(15, 119)));
    // The point is 15 short of the zoomed view's centre (25, 25) on both axes. Doubled, that is
    // 30, so it falls at (-5, -5) in the content and at (5, 109) in the window. The next line runs
    // the same path backwards.
    EXPECT_TRUE(PointNear(zoomed->convertPointToView(CGPointMake(10, 10), nullptr), CGPointMake(5, 109)));
    EXPECT_TRUE(PointNear(zoomed->convertPointFromView(CGPointMake(5, 109), nullptr), CGPointMake(10, 10)));
    // The zoomed view's corner is at (-25, -25) in the content, which starts at (10, 150), so the
    // result is (-15, 125). The scroll offset is not subtracted, because the target is the
    // scroller's own coordinate space.
    EXPECT_TRUE(PointNear(scroller->convertPointFromView(CGPointMake(0, 0), zoomed), CGPointMake(-15, 125)));
    EXPECT_TRUE(RectNear(zoomed->convertRectToView(zoomed->bounds(), scroller), CGRectMake(-15, 125, 100, 100)));
    EXPECT_TRUE(RectNear(scroller->convertRectFromView(zoomed->bounds(), zoomed), CGRectMake(-15, 125, 100, 100)));

    // Two windows meet on the screen.
    auto lower = UIWindow::create(CGRectMake(0, 300, 375, 367));
    auto inLower = UIView::create(CGRectMake(20, 30, 10, 10));
    lower->addSubview(inLower);
    // The small view's origin is (20, 330) on the screen and the content's is (10, 114); the
    // difference is (10, 216).
    EXPECT_TRUE(PointNear(inLower->convertPointToView(CGPointZero, content), CGPointMake(10, 216)));
    // A null window stands for the screen, so the window's own origin at y 300 is added to the 2.
    EXPECT_TRUE(PointNear(lower->convertPointToWindow(CGPointMake(1, 2), nullptr), CGPointMake(1, 302)));
    EXPECT_TRUE(PointNear(lower->convertPointFromWindow(CGPointMake(0, 0), window), CGPointMake(0, -300)));

    // Outside a window the topmost ancestor stands in for it.
    auto loose = UIView::create(CGRectMake(100, 100, 50, 50));
    auto child = UIView::create(CGRectMake(5, 5, 10, 10));
    loose->addSubview(child);
    // The result is relative to the loose view, so that view's own offset of 100 is left out.
    EXPECT_TRUE(PointNear(child->convertPointToView(CGPointZero, nullptr), CGPointMake(5, 5)));
}

TEST_F(ViewTest, HitTestingFindsTheTopmostVisibleInteractiveView) {
    auto root = UIView::create(CGRectMake(0, 0, 100, 100));
    auto below = UIView::create(CGRectMake(0, 0, 50, 50));
    auto above = UIView::create(CGRectMake(25, 25, 50, 50));
    root->addSubview(below);
    root->addSubview(above);
    // The two subviews overlap from 25 to 50 on both axes, so (30, 30) is in both and the later
    // one wins, while (10, 10) is in the lower one alone.
    EXPECT_EQ(root->hitTest(CGPointMake(30, 30), nullptr), above);
    EXPECT_EQ(root->hitTest(CGPointMake(10, 10), nullptr), below);
    above->setHidden(true);
    EXPECT_EQ(root->hitTest(CGPointMake(30, 30), nullptr), below);
    below->setUserInteractionEnabled(false);
    // With one subview hidden and the other not interactive, the search falls back to the root,
    // which contains the point.
    EXPECT_EQ(root->hitTest(CGPointMake(30, 30), nullptr), root);
    // x 130 is past the root's width of 100, so there is no view to return, not even the root.
    EXPECT_EQ(root->hitTest(CGPointMake(130, 30), nullptr), nullptr);
    // Showing the view again leaves its alpha as the sole reason for it to be passed over at (60,
    // 60).
    above->setHidden(false);
    above->setAlpha(0.001);
    EXPECT_EQ(root->hitTest(CGPointMake(60, 60), nullptr), root) << "a nearly transparent view lets touches through";
}

TEST_F(ViewTest, SubviewOrderIsTheLayerOrder) {
    auto root = UIView::create();
    auto a = UIView::create(), b = UIView::create(), c = UIView::create();
    auto extra = CALayer::layer();
    // This layer belongs to no view, so the layer list is one longer than the subview list and the
    // positions in the two differ.
    root->layer()->addSublayer(extra);
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewBelowSubview(c, a);
    EXPECT_EQ(root->subviews(), (std::vector<UIViewPtr>{c, a, b}));
    root->bringSubviewToFront(c);
    EXPECT_EQ(root->subviews(), (std::vector<UIViewPtr>{a, b, c}));
    // Going to the back means behind the other subviews; the extra layer still comes before b in
    // the layer list.
    root->sendSubviewToBack(b);
    // Inserting a view that is already a subview moves it: b, a, c becomes b, c, a.
    root->insertSubviewAboveSubview(a, c);
    EXPECT_EQ(root->subviews(), (std::vector<UIViewPtr>{b, c, a}));
    // The indices count subviews and not layers, so b and a change places and the extra layer is
    // left alone.
    root->exchangeSubviewAtIndexWithSubviewAtIndex(0, 2);
    EXPECT_EQ(root->subviews(), (std::vector<UIViewPtr>{a, c, b}));
    std::vector<CALayerPtr> viewLayers;
    for (const auto& layer : root->layer()->sublayers()) {
        if (layer != extra) viewLayers.push_back(layer);
    }
    EXPECT_EQ(viewLayers, (std::vector<CALayerPtr>{a->layer(), c->layer(), b->layer()}));
    EXPECT_EQ(root->layer()->sublayers().front(), extra) << "a layer added directly keeps its place";

    auto other = UIView::create();
    other->addSubview(c);  // moving leaves the old superview
    EXPECT_EQ(root->subviews(), (std::vector<UIViewPtr>{a, b}));
    EXPECT_EQ(c->superview(), other);
    // The root is now inside c, which is inside other, so adding other to the root would close the
    // loop.
    c->addSubview(root);
    root->addSubview(other);  // would make a cycle: refused
    EXPECT_EQ(other->superview(), nullptr);
    c->removeFromSuperview();
    root->removeFromSuperview();
}

TEST_F(ViewTest, MoveHooksRunInOrderForTheWholeSubtree) {
    std::vector<std::string> log;
    auto window = UIWindow::create();
    auto parent = LoggingView::create("parent", &log);
    auto child = LoggingView::create("child", &log);
    // The parent is in no window yet, so the child hears the superview hooks alone.
    parent->addSubview(child);
    EXPECT_EQ(log, (std::vector<std::string>{"child willMoveToSuperview", "child didMoveToSuperview"}));
    log.clear();
    // The "will" hooks go down the tree before any "did" window hook runs, and the parent's
    // didMoveToSuperview closes the sequence. The child hears about the window but not about a
    // superview, since its own superview stays the same.
    window->addSubview(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent willMoveToSuperview", "parent willMoveToWindow",
                                             "child willMoveToWindow", "parent didMoveToWindow",
                                             "child didMoveToWindow", "parent didMoveToSuperview"}));
    EXPECT_EQ(child->window(), window);
    EXPECT_EQ(window->window(), window);
    log.clear();
    // Leaving follows the same order as joining, with null passed to the "will" hooks.
    parent->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"parent willMoveToSuperview(nil)", "parent willMoveToWindow(nil)",
                                             "child willMoveToWindow(nil)", "parent didMoveToWindow",
                                             "child didMoveToWindow", "parent didMoveToSuperview"}));
    EXPECT_EQ(child->window(), nullptr);
}

TEST_F(ViewTest, LayoutRunsOnceInThePassAfterSetNeedsLayout) {
    std::vector<std::string> log;
    auto window = UIWindow::create();
    auto view = LoggingView::create("view", &log);
    view->setFrame(CGRectMake(0, 0, 100, 100));
    window->addSubview(view);
    // Drops the hooks logged by joining the window, so that layout is compared alone.
    log.clear();
    runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"view layoutSubviews"}) << "a view joining a window is laid out";
    log.clear();
    view->setNeedsLayout();
    // A second request before the pass adds nothing: the view is marked once and laid out once.
    view->setNeedsLayout();
    EXPECT_TRUE(log.empty()) << "layout waits for the pass";
    runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"view layoutSubviews"});
    log.clear();
    view->setFrame(CGRectMake(10, 10, 100, 100));  // moving alone needs no layout
    view->layoutIfNeeded();
    EXPECT_TRUE(log.empty());
    // The width goes from 100 to 120, and a change of size is what marks the view for layout.
    view->setFrame(CGRectMake(10, 10, 120, 100));
    view->layoutIfNeeded();
    EXPECT_EQ(log, std::vector<std::string>{"view layoutSubviews"});
    EXPECT_FALSE(view->needsLayout());
}

TEST_F(ViewTest, APassReachesWhatChangedDeepInTheTreeAndOnlyThat) {
    std::vector<std::string> log;
    auto window = UIWindow::create();
    auto a = LoggingView::create("a", &log), b = LoggingView::create("b", &log), c = LoggingView::create("c", &log);
    auto d = LoggingView::create("d", &log);
    window->addSubview(a);
    a->addSubview(b);
    b->addSubview(c);
    window->addSubview(d);
    runUntilIdle();
    log.clear();

    // The pass has to go down through a and b to find c, yet neither of them is laid out, since
    // neither asked for it.
    c->setNeedsLayout();
    runUntilIdle();
    EXPECT_EQ(log, std::vector<std::string>{"c layoutSubviews"});
    log.clear();

    // Built apart, then joined to the window at once.
    auto e = LoggingView::create("e", &log), f = LoggingView::create("f", &log);
    e->addSubview(f);
    // The request is made while e and f are outside the window. Joining must carry it along, or
    // the pass would never reach f.
    f->setNeedsLayout();
    // Gaining a subview marks d as well, so it is laid out first, ahead of e and f beneath it.
    d->addSubview(e);
    runUntilIdle();
    // Keeps the layout lines and discards the move hooks, which building and joining the subtree
    // also log.
    std::erase_if(log, [](const std::string& line) { return !line.ends_with("layoutSubviews"); });
    EXPECT_EQ(log, (std::vector<std::string>{"d layoutSubviews", "e layoutSubviews", "f layoutSubviews"}));
    log.clear();
    window->layoutIfNeeded();
    EXPECT_TRUE(log.empty()) << "nothing changed since";

    // A constrained view moved by hand inside a cell, deep in the tree: the
    // next pass puts it back where its constraints say.
    auto cell = UITableViewCell::create(UITableViewCellStyleDefault, "row");
    cell->setFrame(CGRectMake(0, 0, 200, 40));
    c->addSubview(cell);
    auto mark = UIView::create();
    cell->contentView()->addSubview(mark);
    mark->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.top).equalTo(cell->contentView());
        make.size.equalTo(CGSizeMake(10, 10));
    });
    window->layoutIfNeeded();
    window->layoutIfNeeded();
    // The cell is 200 wide and the mark 10, so its right-aligned x is 190. A wrong start would
    // make the check after the move meaningless, so the test stops here if this fails.
    ASSERT_EQ(mark->frame(), CGRectMake(190, 0, 10, 10));
    // This puts the mark's frame at (45, 45), far from its constrained place, so finding it back
    // at x 190 shows that the pass placed it again.
    mark->setCenter(CGPointMake(50, 50));
    window->layoutIfNeeded();
    EXPECT_EQ(mark->frame(), CGRectMake(190, 0, 10, 10));
}

// One row of the table: the parts that may stretch, as combined flags, and the child's frame once
// the parent has grown.
struct AutoresizingCase {
    uint64_t mask;
    CGRect expected;
};

TEST_F(ViewTest, AutoresizingSharesTheSizeChangeAmongFlexibleParts) {
    // A 100 x 100 parent grows to 200 x 160; the child starts at (10, 20, 30, 40).
    const AutoresizingCase cases[] = {
        {UIViewAutoresizingNone, CGRectMake(10, 20, 30, 40)},
        {UIViewAutoresizingFlexibleWidth, CGRectMake(10, 20, 130, 40)},
        {UIViewAutoresizingFlexibleLeftMargin, CGRectMake(110, 20, 30, 40)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, CGRectMake(10, 20, 130, 100)},
        // Both margins: in proportion to 10 and 60.
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin,
         CGRectMake(10 + 100.0 * 10 / 70, 20, 30, 40)},
        {UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin,
         CGRectMake(10, 20 + 60.0 * 20 / 60, 30, 40)},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh pair, because the resize changes the child's frame and the next
        // case would start from the wrong place.
        auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
        auto child = UIView::create(CGRectMake(10, 20, 30, 40));
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        // The parent gains 100 across and 60 down. With both side margins flexible, the left one
        // takes 100 * 10 / 70, about 14.3, so x becomes 24.3. Vertically the margins are 20 and
        // 40, so the top takes 60 * 20 / 60 = 20 and y becomes 40. A single flexible part takes
        // the whole gain: the width goes from 30 to 130.
        parent->setFrame(CGRectMake(0, 0, 200, 160));
        EXPECT_TRUE(RectNear(child->frame(), c.expected)) << "mask " << c.mask;
    }
    auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
    auto child = UIView::create(CGRectMake(10, 20, 30, 40));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // The parent's switch overrules the child's mask; with it on, the child would have grown to
    // 130 wide.
    parent->setAutoresizesSubviews(false);
    parent->addSubview(child);
    parent->setBounds(CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(child->frame(), CGRectMake(10, 20, 30, 40));
}

TEST_F(ViewTest, AutoresizingATransformedViewMovesItsCentreAndKeepsItsBounds) {
    // Bounds 40 x 40 centred at (30, 50) cover 10...50 across untransformed:
    // margins of 10 and 50 share the 100 points the parent grows by.
    auto parent = UIView::create(CGRectMake(0, 0, 100, 100));
    auto child = UIView::create(CGRectMake(10, 30, 40, 40));
    // The transform is set after the frame, so the frame still fixes the bounds at 40 x 40 and the
    // centre at (30, 50).
    child->setTransform(CGAffineTransformMakeScale(0.5, 0.5));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                               UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    parent->addSubview(child);
    parent->setFrame(CGRectMake(0, 0, 200, 100));
    EXPECT_TRUE(RectNear(child->bounds(), CGRectMake(0, 0, 40, 40)));
    // The left margin's share is 100 * 10 / 60, about 16.7, which moves the centre to x 46.7. The
    // height did not change, so y stays at 50.
    EXPECT_TRUE(PointNear(child->center(), CGPointMake(30 + 100.0 * 10 / 60, 50)));
    // At half scale the view covers 20 x 20, so its frame starts 10 before the centre on each
    // axis.
    EXPECT_TRUE(RectNear(child->frame(), CGRectMake(30 + 100.0 * 10 / 60 - 10, 40, 20, 20))) << "still scaled";

    // A flexible width grows the bounds by its share; the scale stays.
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    // The parent gains another 60, all of which goes to the bounds: 40 becomes 100. The left edge
    // of the unscaled box stays put, so the centre moves by half the gain, 30.
    parent->setFrame(CGRectMake(0, 0, 260, 100));
    EXPECT_TRUE(RectNear(child->bounds(), CGRectMake(0, 0, 100, 40)));
    EXPECT_TRUE(PointNear(child->center(), CGPointMake(30 + 100.0 * 10 / 60 + 30, 50)));
    EXPECT_EQ(child->transform(), CGAffineTransformMakeScale(0.5, 0.5));
}

TEST_F(ViewTest, TintColorIsInheritedUntilAViewSetsItsOwn) {
    std::vector<std::string> log;
    auto root = UIView::create();
    auto middle = UIView::create();
    auto leaf = LoggingView::create("leaf", &log);
    root->addSubview(middle);
    middle->addSubview(leaf);
    // With no tint set anywhere up the tree, the system blue is the fallback.
    EXPECT_TRUE(leaf->tintColor()->isEqual(*UIColor::systemBlueColor()));
    log.clear();
    root->setTintColor(UIColor::redColor());
    EXPECT_TRUE(leaf->tintColor()->isEqual(*UIColor::redColor()));
    // The change was made two levels up, at the root, and still reaches the leaf, because the view
    // between them has no tint of its own.
    EXPECT_EQ(log, std::vector<std::string>{"leaf tintColorDidChange"});
    middle->setTintColor(UIColor::greenColor());
    // Setting the middle view's tint concerns the leaf as well, so the log is cleared after it and
    // before the root changes again.
    log.clear();
    root->setTintColor(UIColor::blueColor());
    EXPECT_TRUE(log.empty()) << "a subtree with its own tint is not told";
    EXPECT_TRUE(leaf->tintColor()->isEqual(*UIColor::greenColor()));
}

TEST_F(ViewTest, SizeToFitUsesSizeThatFitsAndKeepsTheOrigin) {
    auto view = UIView::create(CGRectMake(5, 6, 70, 80));
    view->sizeToFit();
    EXPECT_EQ(view->frame(), CGRectMake(5, 6, 70, 80)) << "a plain view fits its own size";
    // A plain view has no natural size on either axis, so its size has to come from its frame or
    // from constraints.
    EXPECT_EQ(view->intrinsicContentSize(), CGSizeMake(UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric));
}

TEST_F(ViewTest, ViewPropertiesLiveInTheLayer) {
    auto view = UIView::create(CGRectMake(0, 0, 10, 10));
    view->setAlpha(0.3);
    view->setHidden(true);
    view->setClipsToBounds(true);
    view->setBackgroundColor(UIColor::redColor());
    view->setContentMode(UIViewContentModeScaleAspectFill);
    // The view must hand back the exact double. The layer keeps a float, and 0.3f widened to
    // double is about 0.300000012, so reading alpha from the layer's opacity would fail this
    // check.
    EXPECT_DOUBLE_EQ(view->alpha(), 0.3);
    EXPECT_FLOAT_EQ(view->layer()->opacity(), 0.3f);
    EXPECT_TRUE(view->layer()->isHidden());
    EXPECT_TRUE(view->layer()->masksToBounds());
    EXPECT_EQ(view->layer()->backgroundColor(), view->backgroundColor());
    // The content mode is translated into the layer's gravity constant, not stored on the view
    // alone.
    EXPECT_EQ(view->layer()->contentsGravity(), kCAGravityResizeAspectFill);
    EXPECT_EQ(view->layer()->delegate(), view);
    // Nothing is animating here, so the layer on show is the model layer itself.
    EXPECT_EQ(view->layer()->presentationLayer(), view->layer());
}

}  // namespace
