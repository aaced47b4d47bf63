#include "Common/Refresh/PMElasticView.h"

#include <algorithm>
#include <cmath>

#include "CAKeyframeAnimation.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "GeometryValues.h"

namespace {
constexpr const char* kElasticAnimationKey = "elasticAnimation";
}  // namespace

std::shared_ptr<PMElasticView> PMElasticView::create(const std::shared_ptr<UIScrollView>& scrollView) {
    return createObject<PMElasticView>(
        [&](PMElasticView& view) { return view.initWithBindingScrollView(scrollView); });
}

bool PMElasticView::initWithBindingScrollView(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!scrollView || !UIView::initWithFrame(CGRectZero)) return false;
    setBackgroundColor(UIColor::whiteColor());
    bindingScrollView_ = scrollView;
    configSubViews();
    return true;
}

PMElasticView::~PMElasticView() {
    offsetObservation_.reset();
    panObservation_.reset();
}

void PMElasticView::configSubViews() {
    elasticShaperLayer_ = CAShapeLayer::layer();
    elasticShaperLayer_->setPath(calculateAnimaPathWithOriginY(0));
    elasticShaperLayer_->setFillColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    layer()->addSublayer(elasticShaperLayer_);

    auto scrollView = bindingScrollView();
    std::weak_ptr<PMElasticView> weakSelf = std::static_pointer_cast<PMElasticView>(sharedView());
    std::weak_ptr<UIGestureRecognizer> weakPan = scrollView->panGestureRecognizer();
    // The finger lifting is seen before the scroll view lets the content go:
    // the release is remembered and the refresh starts with the next move.
    panObservation_ = scrollView->panGestureRecognizer()->observeValueForKeyPath(
        "state", NSKeyValueObservingOptionNew, [weakSelf, weakPan](const KeyValueChange&) {
            auto self = weakSelf.lock();
            auto pan = weakPan.lock();
            if (!self || !pan) return;
            auto state = pan->state();
            if (state == UIGestureRecognizerStateBegan) self->releasedDeepEnough_ = false;
            bool lifted = state == UIGestureRecognizerStateEnded || state == UIGestureRecognizerStateCancelled;
            if (lifted && self->offSet_Y <= -kRefreshDepth) self->releasedDeepEnough_ = true;
        });
    offsetObservation_ = scrollView->observeValueForKeyPath(
        "contentOffset", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
        [weakSelf](const KeyValueChange& change) {
            if (auto self = weakSelf.lock()) self->contentOffsetDidChange(CGPointValue(change.newValue).y);
        });
}

CGPath PMElasticView::calculateAnimaPathWithOriginY(double depth) const {
    auto scrollView = bindingScrollView();
    double width = scrollView ? scrollView->bounds().size.width : bounds().size.width;
    double side = offSet_Y <= -kRefreshDepth ? kHeldSideDepth : depth;
    CGPath path;
    path.moveToPoint({0, 0});
    path.addLineToPoint({0, side});
    path.addQuadCurveToPoint({width / 2, depth}, {width, side});
    path.addLineToPoint({width, 0});
    path.addLineToPoint({0, 0});
    path.closeSubpath();
    return path;
}

void PMElasticView::contentOffsetDidChange(double y) {
    auto scrollView = bindingScrollView();
    if (!scrollView) return;
    offSet_Y = y;
    setFrame(CGRectMake(0, std::min(y, 0.0), scrollView->bounds().size.width, y < 0 ? -y : 0));
    if (scrollView->isDragging() || y > -kRefreshDepth) elasticShaperLayer_->setPath(calculateAnimaPathWithOriginY(-y));
    if (y == 0) endAniamtion_ = false;
    changeScrollViewProperty();
}

void PMElasticView::changeScrollViewProperty() {
    auto scrollView = bindingScrollView();
    if (!scrollView) return;
    if (offSet_Y > -kRefreshDepth && !releasedDeepEnough_) {
        elasticShaperLayer_->removeAllAnimations();
        return;
    }
    if (scrollView->isDragging() || endAniamtion_) return;
    // Once per release: holding the content moves it again, and that move
    // must not start a second refresh; a release during a refresh only
    // holds the content again.
    bool starts = !refreshing_;
    bool holds = starts || releasedDeepEnough_;
    releasedDeepEnough_ = false;
    if (!holds) return;
    refreshing_ = true;
    scrollView->setContentOffsetAnimated({0, -kRefreshDepth}, false);
    if (!starts) return;
    if (refreshBlock) refreshBlock();
    elasticLayerAnimation();
}

void PMElasticView::elasticLayerAnimation() {
    elasticShaperLayer_->setPath(calculateAnimaPathWithOriginY(kRefreshDepth));
    auto wobble = CAKeyframeAnimation::animationWithKeyPath("path");
    for (double depth : {std::fabs(offSet_Y), 350.0, 650.0, 450.0, 550.0, kRefreshDepth}) {
        wobble->values.emplace_back(calculateAnimaPathWithOriginY(depth));
    }
    wobble->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    wobble->duration = kWobbleDuration;
    wobble->fillMode = kCAFillModeForwards;
    wobble->removedOnCompletion = false;
    wobble->delegate = std::static_pointer_cast<PMElasticView>(sharedView());
    elasticShaperLayer_->addAnimation(wobble, kElasticAnimationKey);
}

void PMElasticView::animationDidStop(CAAnimation&, bool finished) {
    if (!finished) return;
    elasticShaperLayer_->setPath(calculateAnimaPathWithOriginY(kRefreshDepth));
    elasticShaperLayer_->removeAnimationForKey(kElasticAnimationKey);
}

void PMElasticView::endRefresh() {
    endAniamtion_ = offSet_Y != 0;
    refreshing_ = false;
    elasticShaperLayer_->removeAllAnimations();
    if (auto scrollView = bindingScrollView()) scrollView->setContentOffsetAnimated({0, 0}, true);
}
