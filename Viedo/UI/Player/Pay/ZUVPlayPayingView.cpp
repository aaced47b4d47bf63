#include "UI/Player/Pay/ZUVPlayPayingView.h"

#include "Common/Helpers/MakeSystemFont.h"
#include "UIColor.h"

namespace {
constexpr double kImageSide = 40;
constexpr double kDescriptionHeight = 20;
}  // namespace

std::shared_ptr<ZUVPlayPayingView> ZUVPlayPayingView::create(CGRect frame) {
    return createObject<ZUVPlayPayingView>([&](ZUVPlayPayingView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayPayingView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    CGSize size = bounds().size;
    contentView_ = UIView::create(bounds());
    contentView_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.6));
    addSubview(contentView_);
    contentViewLoad_ = UIView::create(bounds());
    contentView_->addSubview(contentViewLoad_);
    // The outcome's picture with its words under it, in the middle.
    double top = (size.height - kImageSide - kDescriptionHeight) / 2;
    imageViewLoad_ = UIImageView::create(CGRectMake((size.width - kImageSide) / 2, top, kImageSide, kImageSide));
    contentViewLoad_->addSubview(imageViewLoad_);
    labelDesc_ = UILabel::create(CGRectMake(0, top + kImageSide, size.width, kDescriptionHeight));
    labelDesc_->setFont(MakeSystemFont(14));
    labelDesc_->setTextColor(UIColor::whiteColor());
    labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    contentViewLoad_->addSubview(labelDesc_);
    return true;
}
