#include "App/Ads/ZUVAdThemeView.h"

#include "App/Ads/ZUVAdInfo.h"
#include "Common/Helpers/MakeSystemFont.h"
#include "UIColor.h"

std::shared_ptr<ZUVAdThemeView> ZUVAdThemeView::create(CGRect frame) {
    return createObject<ZUVAdThemeView>([&](ZUVAdThemeView& view) { return view.initWithFrame(frame); });
}

bool ZUVAdThemeView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setClipsToBounds(true);
    imageViewContent = UIImageView::create();
    imageViewContent->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewContent->setClipsToBounds(true);
    addSubview(imageViewContent);
    labelDesc = UILabel::create();
    labelDesc->setFont(MakeSystemFont(13));
    labelDesc->setTextColor(UIColor::whiteColor());
    addSubview(labelDesc);
    return true;
}

void ZUVAdThemeView::gotoAdInfo(const std::shared_ptr<ZUVAdInfo>& ad, const std::shared_ptr<UIViewController>& controller,
                                bool stopPlay) {
    (void)ad;
    (void)controller;
    (void)stopPlay;
}

void ZUVAdThemeView::layoutSubviews() {
    CGRect bounds = this->bounds();
    imageViewContent->setFrame(bounds);
    labelDesc->setFrame(CGRectMake(8, bounds.size.height - 24, bounds.size.width - 16, 24));
}
