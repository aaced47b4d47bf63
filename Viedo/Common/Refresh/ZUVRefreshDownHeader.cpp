#include "Common/Refresh/ZUVRefreshDownHeader.h"

#include "Common/Refresh/ZUVRefreshSpinner.h"

namespace {

constexpr const char* kDownHeaderSpinnerKey = "animation";
// The line under the navigation bar, and how far above it the spinner's centre sits.
constexpr double kDownHeaderBarLine = 64;
constexpr double kDownHeaderCentreAboveBar = 22;

}  // namespace

std::shared_ptr<ZUVRefreshDownHeader> ZUVRefreshDownHeader::configRefreshHeader(
    const std::shared_ptr<UIScrollView>& scrollView, std::function<void()> actionRefresh) {
    auto header = createObject<ZUVRefreshDownHeader>(
        [](ZUVRefreshDownHeader& view) { return view.initWithFrame(CGRectMake(0, 0, kSize, kSize)); });
    if (!header) return nullptr;
    CGPoint center = header->center();
    center.x = scrollView ? scrollView->frame().size.width / 2 : 0;
    header->setCenter(center);
    header->setBottom(0);
    header->actionRefresh_ = std::move(actionRefresh);
    header->actionScrollView_ = scrollView;
    return header;
}

bool ZUVRefreshDownHeader::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    imageViewRefresh_ = UIImageView::create(CGRectMake(0, 0, kSize, kSize));
    imageViewRefresh_->setImage(UIImage::imageNamed("myCenterRefresh"));
    addSubview(imageViewRefresh_);
    return true;
}

void ZUVRefreshDownHeader::setBottom(double bottom) {
    CGRect frame = this->frame();
    frame.origin.y = bottom - frame.size.height;
    setFrame(frame);
}

void ZUVRefreshDownHeader::beginHeaderRefresh() {
    setBottom(kDownHeaderBarLine - (kDownHeaderCentreAboveBar - frame().size.height / 2));
    state_ = 1;
    imageViewRefresh_->layer()->setAffineTransform(CGAffineTransformIdentity);
    startAnimation();
    if (actionRefresh_) actionRefresh_();
}

void ZUVRefreshDownHeader::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                    bool decelerate) {
    if (!decelerate || state_ != 0 || !scrollView) return;
    if (scrollView->contentOffset().y <= -kStartPull) beginHeaderRefresh();
}

void ZUVRefreshDownHeader::startAnimation() {
    ZUVRefreshSpinner::start(*imageViewRefresh_->layer(), ZUVRefreshSpinner::kStandaloneTurnDuration,
                             kDownHeaderSpinnerKey, true);
}

void ZUVRefreshDownHeader::stopAnimation() {
    std::weak_ptr<ZUVRefreshDownHeader> weakSelf = std::static_pointer_cast<ZUVRefreshDownHeader>(sharedView());
    UIView::animateWithDuration(
        kFadeDuration, [weakSelf] { if (auto self = weakSelf.lock()) self->setAlpha(0); },
        [weakSelf](bool) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->imageViewRefresh_->layer()->removeAnimationForKey(kDownHeaderSpinnerKey);
            self->state_ = 0;
            self->imageViewRefresh_->layer()->setAffineTransform(CGAffineTransformIdentity);
            self->setBottom(0);
            self->setAlpha(1);
        });
}
