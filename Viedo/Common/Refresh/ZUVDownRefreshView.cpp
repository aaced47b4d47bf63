#include "Common/Refresh/ZUVDownRefreshView.h"

#include "Common/Refresh/ZUVRefreshSpinner.h"

bool ZUVDownRefreshView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    CGSize size = frame.size;
    imageViewRefresh_ = UIImageView::create(CGRectMake((size.width - kSpinnerSize) / 2, (size.height - kSpinnerSize) / 2,
                                                       kSpinnerSize, kSpinnerSize));
    imageViewRefresh_->setImage(UIImage::imageNamed("myCenterRefresh"));
    addSubview(imageViewRefresh_);
    return true;
}

void ZUVDownRefreshView::startAnimation() {
    ZUVRefreshSpinner::start(*imageViewRefresh_->layer(), ZUVRefreshSpinner::kStandaloneTurnDuration, "animation", true);
}

void ZUVDownRefreshView::stopAnimation() {
    ZUVRefreshSpinner::stop(*imageViewRefresh_->layer());
    setHidden(true);
}
