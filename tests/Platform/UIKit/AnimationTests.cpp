/*
 * Checks the difference between a layer's model value, which jumps to the end at once, and its
 * presentation value, which travels there as advance() moves time on. Animations start either from
 * UIView blocks or as explicit objects added to a layer; a test then steps to a chosen instant and
 * compares what is shown with a value worked out by hand. Completions and delegate calls are
 * collected with their finished flags. Steps add up within a test, so changing one advance()
 * shifts the instants of the checks after it.
 */
#include <cmath>
#include <numbers>

#include "AnimationCenter.h"
#include "CAAnimationGroup.h"
#include "CABasicAnimation.h"
#include "CAKeyframeAnimation.h"
#include "CAShapeLayer.h"
#include "ConstraintMaker.h"
#include "UIKitTest.h"

namespace {

using std::numbers::pi;

// Asks for the presentation layer anew on each call, so the answer belongs to the current instant;
// the view's own frame() would give the end value.
CGRect shownFrame(const UIViewPtr& view) {
    return view->layer()->presentationLayer()->frame();
}

// The key path has to name a number that the layer can animate: std::get throws when the value
// holds another type.
double shownNumber(const CALayerPtr& layer, const std::string& keyPath) {
    return std::get<double>(*layer->presentationLayer()->animatableValue(keyPath));
}

::testing::AssertionResult TransformNear(CGAffineTransform a, CGAffineTransform b) {
    // Compares entry by entry with a tolerance, since rotations go through sine and cosine: cos(pi
    // / 2) comes out near 6e-17 in a double, not 0.
    double values[][2] = {{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}};
    for (auto& pair : values) {
        if (std::fabs(pair[0] - pair[1]) > 1e-6) {
            return ::testing::AssertionFailure() << "[" << a.a << " " << a.b << " " << a.c << " " << a.d << " " << a.tx
                                                 << " " << a.ty << "] is not [" << b.a << " " << b.b << " " << b.c
                                                 << " " << b.d << " " << b.tx << " " << b.ty << "]";
        }
    }
    return ::testing::AssertionSuccess();
}

// Records stops in order, each with whether it finished.
struct Stops {
    std::vector<std::pair<std::string, bool>> heard;
    // The callback keeps a pointer to this object and its own copy of the name, so the recorder
    // must stay in place until the last animation using it has reported.
    std::function<void(bool)> completion(const std::string& name) {
        return [this, name](bool finished) { heard.emplace_back(name, finished); };
    }
};

// Takes the reports of explicit animations, which go to a delegate object and not to a closure.
// Each stop keeps its finished flag, so a natural end (true) can be told from a removal (false).
class Watcher : public CAAnimationDelegate {
public:
    void animationDidStart(CAAnimation&) override { ++starts; }
    void animationDidStop(CAAnimation&, bool finished) override { stops.push_back(finished); }
    int starts = 0;
    std::vector<bool> stops;
};

class AnimationTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // The view's centre starts at (50, 25), the point from which the position tests count.
        view = UIView::create(CGRectMake(0, 0, 100, 50));
    }
    UIViewPtr view;
};

TEST_F(AnimationTest, ABlockShowsTheWayAlongWhileTheModelIsAtTheEnd) {
    Stops stops;
    UIView::animateWithDuration(
        0.3, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            view->setFrame(CGRectMake(100, 200, 200, 50));
            view->setAlpha(0);
            view->setBackgroundColor(UIColor::whiteColor());
        },
        stops.completion("move"));
    EXPECT_EQ(view->frame(), CGRectMake(100, 200, 200, 50)) << "the model value at once";
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(shownFrame(view), CGRectMake(0, 0, 100, 50));

    advance(0.15);
    // Half of a linear 0.3 s: x goes 0 to 100 and shows 50, y goes 0 to 200 and shows 100, the
    // width goes 100 to 200 and shows 150. The height is 50 at both ends.
    EXPECT_EQ(shownFrame(view), CGRectMake(50, 100, 150, 50));
    EXPECT_DOUBLE_EQ(shownNumber(view->layer(), "opacity"), 0.5);
    auto color = std::get<UIColorPtr>(*view->layer()->presentationLayer()->animatableValue("backgroundColor"));
    EXPECT_DOUBLE_EQ(color->components().alpha, 0.5) << "from no colour (clear) to white";
    EXPECT_TRUE(stops.heard.empty());

    advance(0.15);
    EXPECT_EQ(shownFrame(view), view->frame());
    EXPECT_FALSE(view->layer()->hasAnimations());
    ASSERT_EQ(stops.heard.size(), 1u) << "one completion for the three animations";
    EXPECT_TRUE(stops.heard[0].second);
    // A further second shows that the completion is not repeated.
    advance(1);
    EXPECT_EQ(stops.heard.size(), 1u);
}

TEST_F(AnimationTest, CurvesDelaysAndSpringsPaceTheWay) {
    // Moves time on first and reads afterwards. The argument is a step, not a time since the
    // start: two calls with 0.25 read the values at 0.25 s and 0.5 s.
    auto positionAt = [&](double seconds) {
        advance(seconds);
        return view->layer()->presentationLayer()->position().x;
    };
    // Ease in, ease out: slow at first, half way at half time.
    UIView::animateWithDuration(1, [&] { view->setCenter(CGPointMake(150, 25)); });
    // A linear pace would be at 75 after a quarter of the time; easing in must be behind that.
    EXPECT_LT(positionAt(0.25), 50 + 100 * 0.25);
    EXPECT_EQ(positionAt(0.25), 100);
    positionAt(1);

    // A delay shows the old value until the animation begins.
    UIView::animateWithDuration(0.2, 0.5, UIViewAnimationOptionCurveLinear,
                                [&] { view->setCenter(CGPointMake(250, 25)); });
    // After 0.4 s the 0.5 s delay still holds, so 150 is shown. The next 0.2 s lead to 0.6 s,
    // which is 0.1 s into a 0.2 s animation: half way from 150 to 250.
    EXPECT_EQ(positionAt(0.4), 150);
    EXPECT_EQ(positionAt(0.2), 200);
    positionAt(1);

    // A lightly damped spring overshoots; a damping ratio of 1 never does.
    for (double ratio : {0.3, 1.0}) {
        // Each round starts at rest 100 short of its target: 250 to 350 first, then 350 to 450.
        double target = view->center().x + 100, furthest = 0;
        UIView::animateWithDurationUsingSpringWithDamping(0.5, 0, ratio, 0, 0,
                                                          [&] { view->setCenter(CGPointMake(target, 25)); });
        // 49 steps of 0.01 s stop just before the 0.5 s duration is over, and the 0.02 s step
        // below crosses the end.
        for (int step = 0; step < 49; ++step) furthest = std::max(furthest, positionAt(0.01));
        if (ratio < 1) EXPECT_GT(furthest, target + 10);
        else EXPECT_LE(furthest, target);
        EXPECT_EQ(positionAt(0.02), target) << "at rest when the duration is over";
        EXPECT_FALSE(view->layer()->hasAnimations());
    }
}

TEST_F(AnimationTest, CompletionsRunOnceAndInOrder) {
    Stops stops;
    auto other = UIView::create();
    UIView::animateWithDuration(0.5, [&] { view->setAlpha(0.5); }, stops.completion("slow"));
    UIView::animateWithDuration(0.2, [&] { other->setAlpha(0.5); }, stops.completion("quick"));
    // A block that changes nothing has no animation to wait for: its completion is heard before
    // "slow" is interrupted at 0.1 s, not after 0.3 s.
    UIView::animateWithDuration(0.3, [] {}, stops.completion("nothing to animate"));
    advance(0.1);
    // A new animation of the same property interrupts the first, which
    // hears so before the newcomer ends; it starts from what was shown.
    double shown = shownNumber(view->layer(), "opacity");
    UIView::animateWithDuration(0.3, [&] { view->setAlpha(1); }, stops.completion("again"));
    // The newcomer takes over at the value on screen, so the view does not jump to 0.5 or back to
    // 1.
    EXPECT_DOUBLE_EQ(shownNumber(view->layer(), "opacity"), shown);
    // Now at 0.25 s: past the 0.2 s of "quick", but short of 0.4 s, where "again" ends.
    advance(0.15);
    other->layer()->removeAllAnimations();  // already over: nothing more to hear
    advance(1);
    std::vector<std::pair<std::string, bool>> expected = {
        {"nothing to animate", true}, {"slow", false}, {"quick", true}, {"again", true}};
    EXPECT_EQ(stops.heard, expected);

    // Nested blocks take the outer duration unless they override it.
    UIView::animateWithDuration(
        0.4,
        [&] {
            view->setAlpha(0);
            // Asks for 0.1 s but runs for the outer 0.4 s; the next block carries the override
            // option and keeps its 0.1 s.
            UIView::animateWithDuration(0.1, [&] { other->setAlpha(0); }, stops.completion("inherits"));
            UIView::animateWithDuration(0.1, 0, UIViewAnimationOptionOverrideInheritedDuration,
                                        [&] { view->setCenter(CGPointZero); }, stops.completion("own duration"));
            UIView::performWithoutAnimation([&] { view->setTransform(CGAffineTransformMakeScale(2, 2)); });
        },
        stops.completion("outer"));
    // The scale set inside performWithoutAnimation left no animation behind, although an animating
    // block surrounds it.
    EXPECT_FALSE(view->layer()->animationForKey("transform"));
    // The first step passes the end of "own duration" at 0.1 s; the second reaches 0.4 s, where
    // the other two end together.
    advance(0.2);
    advance(0.2);
    // Ending together, they are told in the order they were made.
    expected.insert(expected.end(), {{"own duration", true}, {"outer", true}, {"inherits", true}});
    EXPECT_EQ(stops.heard, expected);
}

TEST_F(AnimationTest, ChainedCompletionsAndJumpingToTheEnd) {
    // The alert's pop-in: 0.2 s to scale 1.1, then 0.1 s back to 1.
    auto box = UIView::create(CGRectMake(0, 0, 270, 150));
    box->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
    box->setAlpha(0);
    bool settled = false;
    UIView::animateWithDuration(
        0.2,
        [&] {
            box->setAlpha(1);
            box->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
        },
        [&](bool) {
            UIView::animateWithDuration(0.1, [&] { box->setTransform(CGAffineTransformIdentity); },
                                        [&](bool finished) { settled = finished; });
        });
    // The second animation does not exist yet: the first one's completion creates it. The flag
    // turns true only if finishing everything also carries that follow-up to its end.
    AnimationCenter::finishAll();
    EXPECT_TRUE(settled);
    EXPECT_FALSE(AnimationCenter::hasRunningAnimations());
    EXPECT_TRUE(TransformNear(box->layer()->presentationLayer()->affineTransform(), CGAffineTransformIdentity));
    EXPECT_DOUBLE_EQ(shownNumber(box->layer(), "opacity"), 1);
}

TEST_F(AnimationTest, AnEndlessCumulativeSpinUntilRemoved) {
    auto spinner = CALayer::layer();
    spinner->setBounds(CGRectMake(0, 0, 30, 30));
    auto watcher = std::make_shared<Watcher>();
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    // With no start value given, the turn begins at the model's rotation, which is 0.
    spin->toValue = 2 * pi;
    spin->duration = 0.5;
    // Each round builds on the end of the one before, so the angle grows by 2 pi a round and full
    // turns join without a visible seam.
    spin->cumulative = true;
    spin->repeatCount = HUGE_VALF;
    spin->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    spin->delegate = watcher;
    spinner->addAnimation(spin, "animation");

    advance(0.125);
    // 0.125 s of a 0.5 s round is a quarter turn.
    EXPECT_TRUE(TransformNear(spinner->presentationLayer()->affineTransform(), CGAffineTransformMakeRotation(pi / 2)));
    EXPECT_EQ(watcher->starts, 1);
    advance(1000.25);  // 2000 and three quarter turns in
    // (0.125 + 1000.25) / 0.5 = 2000.75 turns. The three quarters left over equal a quarter turn
    // backwards, hence -pi / 2; the tolerance takes up the rounding of so large an angle.
    EXPECT_NEAR(shownNumber(spinner, "transform.rotation.z"), -pi / 2, 1e-6) << "read back within one turn";
    EXPECT_TRUE(TransformNear(spinner->affineTransform(), CGAffineTransformIdentity)) << "the model never turned";
    AnimationCenter::finishAll();
    EXPECT_EQ(spinner->animationKeys(), std::vector<std::string>{"animation"}) << "an endless one has no end to jump to";

    spinner->removeAnimationForKey("animation");
    EXPECT_FALSE(spinner->hasAnimations());
    // The stop is collected only after the queue has run. Its flag is false because the spin was
    // removed before any end.
    runUntilIdle();
    EXPECT_EQ(watcher->stops, std::vector<bool>{false});
    // Nothing is left to remove, so the watcher must not hear a second stop.
    spinner->removeAllAnimations();
    runUntilIdle();
    EXPECT_EQ(watcher->stops.size(), 1u);
}

TEST_F(AnimationTest, KeyframesRepeatsAndFillModes) {
    auto layer = CALayer::layer();
    layer->setBounds(CGRectMake(0, 0, 100, 100));
    layer->setPosition(CGPointMake(50, 50));

    // Scales 0.9, 1.1 and 1.0 over 0.3 s, kept at the end.
    auto pop = CAKeyframeAnimation::animationWithKeyPath("transform");
    // Without key times the three values are spread evenly, at 0, 0.15 and 0.3 s.
    pop->values = {CGAffineTransformMakeScale(0.9, 0.9), CGAffineTransformMakeScale(1.1, 1.1),
                   CGAffineTransformMakeScale(1, 1)};
    pop->duration = 0.3;
    // Both settings are needed: this one keeps the animation on the layer, and the forwards fill
    // mode keeps its last value showing after the duration.
    pop->removedOnCompletion = false;
    pop->fillMode = kCAFillModeForwards;
    auto watcher = std::make_shared<Watcher>();
    pop->delegate = watcher;
    layer->addAnimation(pop, "pop");
    advance(0.075);
    // 0.075 s is half way between the first two keyframes: (0.9 + 1.1) / 2 = 1.
    EXPECT_TRUE(TransformNear(layer->presentationLayer()->affineTransform(), CGAffineTransformMakeScale(1, 1)));
    advance(0.075);
    EXPECT_TRUE(TransformNear(layer->presentationLayer()->affineTransform(), CGAffineTransformMakeScale(1.1, 1.1)));
    advance(1);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"pop"}) << "kept on the layer";
    EXPECT_TRUE(TransformNear(layer->presentationLayer()->affineTransform(), CGAffineTransformMakeScale(1, 1)));
    EXPECT_EQ(watcher->stops, std::vector<bool>{true});

    // Opacity there and back twice with uneven key times, not kept.
    auto blink = CAKeyframeAnimation::animationWithKeyPath("opacity");
    blink->values = {1.0, 0.0, 1.0};
    // Opacity falls to 0 in the first quarter of a round and takes the other three quarters to
    // climb back.
    blink->keyTimes = {0, 0.25, 1};
    blink->duration = 1;
    blink->repeatCount = 2;
    layer->addAnimation(blink, "blink");
    advance(0.125);
    EXPECT_DOUBLE_EQ(shownNumber(layer, "opacity"), 0.5);
    advance(1.5);  // 0.625 s into the second round
    // In the second round (0.625 - 0.25) / 0.75 = 0.5, so the climb is half done.
    EXPECT_DOUBLE_EQ(shownNumber(layer, "opacity"), 0.5);
    // 2.125 s in all, past two rounds of 1 s, so the animation has left the layer by itself.
    advance(0.5);
    EXPECT_EQ(layer->animationForKey("blink"), nullptr);

    // A group moves and fades together; a reversing basic animation comes back.
    auto move = CABasicAnimation::animationWithKeyPath("position");
    move->fromValue = CGPointMake(0, 0);
    move->toValue = CGPointMake(100, 200);
    move->duration = 2;
    auto fade = CABasicAnimation::animationWithKeyPath("opacity");
    fade->toValue = 0.0;
    // Counted from the start of the group, so the fade fills the second half of its 2 s and starts
    // from the model's opacity of 1.
    fade->beginTime = 1;
    fade->duration = 1;
    auto grow = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    grow->values = {1.0, 1.3, 1.0};
    grow->duration = 2;
    auto group = CAAnimationGroup::animation();
    group->animations = {move, fade, grow};
    group->duration = 2;
    // 2 s forward and 2 s back make 4 s in all.
    group->autoreverses = true;
    // The kept "pop" is still on the layer; clearing it leaves the group as the only animation
    // there.
    layer->removeAllAnimations();
    runUntilIdle();
    EXPECT_EQ(watcher->stops, std::vector<bool>{true}) << "told once: it had finished before it was removed";
    layer->addAnimation(group, "group");
    advance(1.5);
    // At 1.5 s the move is 1.5 / 2 = 0.75 done, the fade is (1.5 - 1) / 1 = 0.5 done, and the
    // scale is half way from 1.3 down to 1, at 1.15.
    EXPECT_EQ(layer->presentationLayer()->position(), CGPointMake(75, 150));
    EXPECT_DOUBLE_EQ(shownNumber(layer, "opacity"), 0.5);
    EXPECT_TRUE(TransformNear(layer->presentationLayer()->affineTransform(), CGAffineTransformMakeScale(1.15, 1.15)));
    advance(2);  // half way back
    // 3.5 s in all mirrors the state at 4 - 3.5 = 0.5 s: a quarter of the move, the fade not yet
    // begun, and the scale half way from 1 up to 1.3.
    EXPECT_EQ(layer->presentationLayer()->position(), CGPointMake(25, 50));
    EXPECT_DOUBLE_EQ(shownNumber(layer, "opacity"), 1);
    EXPECT_TRUE(TransformNear(layer->presentationLayer()->affineTransform(), CGAffineTransformMakeScale(1.15, 1.15)));
    advance(0.5);
    EXPECT_EQ(layer->presentationLayer()->position(), CGPointMake(50, 50)) << "over: the model again";
}

TEST_F(AnimationTest, AShapeSwingsThroughKeyframePaths) {
    auto shape = CAShapeLayer::layer();
    // Every bowl has the same sequence of elements and differs in one coordinate, so half way
    // between two bowls lies the bowl of their mean depth.
    auto bowl = [](double depth) {
        CGPath path;
        path.moveToPoint(CGPointMake(0, 0));
        path.addQuadCurveToPoint(CGPointMake(50, depth), CGPointMake(100, 0));
        path.closeSubpath();
        return path;
    };
    shape->setPath(bowl(500));
    auto swing = CAKeyframeAnimation::animationWithKeyPath("path");
    // Five paths over 1 s stand 0.25 s apart.
    for (double depth : {350.0, 650.0, 450.0, 550.0, 500.0}) swing->values.push_back(bowl(depth));
    swing->duration = 1;
    shape->addAnimation(swing, "elasticAnimation");
    advance(0.125);  // half way from 350 to 650
    auto shown = std::dynamic_pointer_cast<CAShapeLayer>(shape->presentationLayer());
    ASSERT_TRUE(shown) << "a shape's presentation is a shape";
    // (350 + 650) / 2 = 500, which is also the model's depth; the look at 650 below is what tells
    // the keyframes from the model.
    EXPECT_EQ(shown->path(), bowl(500));
    EXPECT_EQ(shown->modelLayer(), shape);
    advance(0.125);
    shown = std::dynamic_pointer_cast<CAShapeLayer>(shape->presentationLayer());
    EXPECT_EQ(shown->path(), bowl(650));
}

TEST_F(AnimationTest, AScreenshotMidAnimationShowsTheWayAlong) {
    auto canvas = UIView::create(CGRectMake(0, 0, 200, 20));
    canvas->setBackgroundColor(UIColor::whiteColor());
    auto block = UIView::create(CGRectMake(0, 0, 20, 20));
    block->setBackgroundColor(UIColor::redColor());
    canvas->addSubview(block);
    UIView::animateWithDuration(1, 0, UIViewAnimationOptionCurveLinear,
                                [&] { block->setFrame(CGRectMake(160, 0, 20, 20)); });
    advance(0.5);
    auto image = render(canvas);
    // Half way from 0 to 160 the block covers x 80 to 100, so 90 is red, while 10 (where it began)
    // and 170 (where it will end) show the canvas.
    EXPECT_TRUE(PixelNear(pixelAt(image, 90, 10), {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(pixelAt(image, 10, 10), {255, 255, 255, 255}));
    EXPECT_TRUE(PixelNear(pixelAt(image, 170, 10), {255, 255, 255, 255}));
}

TEST_F(AnimationTest, ALayoutChangeOverThreeTenthsOfASecondReachesItsEndFrame) {
    // An upload strip of height 0 over a list that hangs from its bottom.
    auto page = UIView::create(CGRectMake(0, 0, 375, 667));
    auto strip = UIView::create(), list = UIView::create();
    page->addSubview(strip);
    page->addSubview(list);
    // Kept outside the block so that the height can be changed after the constraints are made.
    Constraint stripHeight;
    strip->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(page);
        stripHeight = make.height.equalTo(0);
    });
    list->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(strip->mas_bottom());
        (make.left | make.right | make.bottom).equalTo(page);
    });
    // Laying out before the animation gives both views the start frames from which the later
    // change travels.
    page->layoutIfNeeded();
    EXPECT_EQ(list->frame(), CGRectMake(0, 0, 375, 667));

    Stops stops;
    stripHeight.offset(50);
    // The new height is set before the block, but the frames change in the layout pass inside it,
    // and that is what animates them.
    UIView::animateWithDuration(0.3, 0, UIViewAnimationOptionCurveLinear, [&] { page->layoutIfNeeded(); },
                                stops.completion("shown"));
    EXPECT_EQ(list->frame(), CGRectMake(0, 50, 375, 617));
    advance(0.15);
    // Half of the 50 points: the strip is 25 high, and the list starts at 25 with 667 - 25 = 642
    // left.
    EXPECT_EQ(shownFrame(strip), CGRectMake(0, 0, 375, 25));
    EXPECT_EQ(shownFrame(list), CGRectMake(0, 25, 375, 642));
    advance(0.15);
    EXPECT_EQ(shownFrame(list), CGRectMake(0, 50, 375, 617));
    EXPECT_EQ(stops.heard, (std::vector<std::pair<std::string, bool>>{{"shown", true}}));
}

}  // namespace
