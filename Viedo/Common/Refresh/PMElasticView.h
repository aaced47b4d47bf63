#pragma once
// A red shape that fills the gap opened by pulling a scroll view's content
// down. Let go 500 pt down or further, the content is held there, the
// refresh block runs and the shape's bottom edge wobbles like an elastic
// band for a second; endRefresh lets the content go back. The view holds
// its scroll view weakly (the scroll view keeps the view), and starts the
// refresh once per release.
#include <functional>
#include <memory>

#include "CAAnimationDelegate.h"
#include "CAShapeLayer.h"
#include "KeyValueObserving.h"
#include "UIScrollView.h"
#include "UIView.h"

class PMElasticView : public UIView, public CAAnimationDelegate {
public:
    // How far the content is held down while refreshing.
    static constexpr double kRefreshDepth = 500;
    // The straight sides of the shape while it is held.
    static constexpr double kHeldSideDepth = 100;
    static constexpr double kWobbleDuration = 1.0;

    static std::shared_ptr<PMElasticView> create(const std::shared_ptr<UIScrollView>& scrollView);
    bool initWithBindingScrollView(const std::shared_ptr<UIScrollView>& scrollView);
    ~PMElasticView() override;

    std::shared_ptr<UIScrollView> bindingScrollView() const { return bindingScrollView_.lock(); }
    // The scroll view's last content offset y (negative while pulled down).
    double offSet_Y = 0;
    // Set when a refresh ends away from the rest position; no new refresh
    // starts until the offset is back at 0.
    bool isEndAnimation() const { return endAniamtion_; }
    const CAShapeLayerPtr& elasticShaperLayer() const { return elasticShaperLayer_; }
    std::function<void()> refreshBlock;

    // The shape for a depth: straight sides (100 pt while the content is
    // held, else the depth itself) and a bottom edge curving through the
    // depth in the middle.
    CGPath calculateAnimaPathWithOriginY(double depth) const;
    void endRefresh();

    void animationDidStop(CAAnimation& animation, bool finished) override;

private:
    std::weak_ptr<UIScrollView> bindingScrollView_;
    bool endAniamtion_ = false;
    CAShapeLayerPtr elasticShaperLayer_;
    std::unique_ptr<KeyValueObservation> offsetObservation_;
    std::unique_ptr<KeyValueObservation> panObservation_;
    // A refresh runs (from its start until endRefresh).
    bool refreshing_ = false;
    // The finger lifted with the content held down far enough.
    bool releasedDeepEnough_ = false;

    void configSubViews();
    void contentOffsetDidChange(double y);
    void changeScrollViewProperty();
    void elasticLayerAnimation();
};
