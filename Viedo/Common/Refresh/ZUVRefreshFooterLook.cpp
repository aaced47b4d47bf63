#include "Common/Refresh/ZUVRefreshFooterLook.h"

#include "Common/Refresh/ZUVRefreshSpinner.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"

namespace {

constexpr double kFooterGroupGap = 5;
constexpr double kFooterSpinnerSize = 20;
constexpr double kNoDataIconWidth = 15;
constexpr double kNoDataIconHeight = 13;

}  // namespace

ZUVRefreshFooterLook::ZUVRefreshFooterLook(std::string spinnerKey) : spinnerKey_(std::move(spinnerKey)) {
    imageViewLoad_ = UIImageView::create();
    imageViewLoad_->setImage(UIImage::imageNamed("refresh_load"));
    labelShow_ = UILabel::create();
    labelShow_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    labelShow_->setFont(MakeSystemFont(15));
    labelShow_->setText("加载中...");
    imageViewNoData_ = UIImageView::create();
    imageViewNoData_->setImage(UIImage::imageNamed("refresh_footnodata"));
    labelNoData_ = UILabel::create();
    labelNoData_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    labelNoData_->setFont(MakeSystemFont(15));
    labelNoData_->setTextAlignment(NSTextAlignmentCenter);
    labelNoData_->setText("亲, 到底了哦!");
}

void ZUVRefreshFooterLook::addTo(UIView& footer) const {
    footer.addSubview(labelNoData_);
    footer.addSubview(imageViewLoad_);
    footer.addSubview(labelShow_);
    footer.addSubview(imageViewNoData_);
}

void ZUVRefreshFooterLook::layout(CGSize footerSize) const {
    double w = footerSize.width;
    double h = footerSize.height;
    labelNoData_->sizeToFit();
    double a = labelNoData_->frame().size.width;
    imageViewNoData_->setFrame(CGRectMake(w / 2 - (a + kFooterGroupGap + kNoDataIconWidth) / 2, h / 2 - 6.5,
                                          kNoDataIconWidth, kNoDataIconHeight));
    labelNoData_->setFrame(CGRectMake(CGRectGetMaxX(imageViewNoData_->frame()) + kFooterGroupGap, 0, a, h));
    labelShow_->sizeToFit();
    double e = labelShow_->frame().size.width;
    imageViewLoad_->setFrame(CGRectMake(w / 2 - (e + kFooterGroupGap + kFooterSpinnerSize) / 2, h / 2 - kFooterSpinnerSize / 2,
                                        kFooterSpinnerSize, kFooterSpinnerSize));
    labelShow_->setFrame(CGRectMake(CGRectGetMaxX(imageViewLoad_->frame()) + kFooterGroupGap, 0, e, h));
}

void ZUVRefreshFooterLook::showState(RefreshState state) const {
    auto show = [](bool loading, bool noData, const ZUVRefreshFooterLook& look) {
        look.imageViewLoad_->setHidden(!loading);
        look.labelShow_->setHidden(!loading);
        look.imageViewNoData_->setHidden(!noData);
        look.labelNoData_->setHidden(!noData);
    };
    switch (state) {
    case RefreshStateIdle:
        show(false, false, *this);
        endAnimation();
        break;
    case RefreshStateRefreshing:
        show(true, false, *this);
        startAnimation();
        break;
    case RefreshStateNoMoreData:
        show(false, true, *this);
        endAnimation();
        break;
    default: endAnimation(); break;  // pulling, will refresh: the views stay as they are
    }
}

void ZUVRefreshFooterLook::startAnimation() const {
    ZUVRefreshSpinner::start(*imageViewLoad_->layer(), ZUVRefreshSpinner::kListTurnDuration, spinnerKey_);
}

void ZUVRefreshFooterLook::endAnimation() const {
    ZUVRefreshSpinner::stop(*imageViewLoad_->layer());
}
