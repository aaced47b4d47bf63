/*
 * Draws a progress bar from three sliders laid over each other with the same edges, for
 * background, cached part and played part. They serve as display only, since none of them takes
 * touches.
 */
#include "UI/Player/ZUVPlayProgressView.h"

#include "Common/Helpers/UIImage+m.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIControl.h"
#include "UIImage.h"

std::shared_ptr<ZUVPlayProgressView> ZUVPlayProgressView::create(CGRect frame) {
    return createObject<ZUVPlayProgressView>([&](ZUVPlayProgressView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayProgressView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto clearThumb = UIImage_m::imageWithColor(UIColor::clearColor());
    // The order of adding is the stacking order, and clear tracks let the lower sliders show
    // through. With the background at 0, cache at 0.6 and play at 0.2, red runs to about 0.2, the
    // dark tint to 0.6 and plain half-white to the end.
    sliderBg = addSlider(clearThumb, UIColor::clearColor(), UIColor::colorWithRGBValue(0xFFFFFF, 0.5));
    sliderCache = addSlider(clearThumb, UIColor::colorWithRGBValue(0x000000, 0.3), UIColor::clearColor());
    sliderPlay = addSlider(UIImage::imageNamed("play_sliderimage"), UIColor_Extend::colorWithRGBHex(0xE6453C),
                           UIColor::clearColor());
    return true;
}

std::shared_ptr<UISlider> ZUVPlayProgressView::addSlider(const UIImagePtr& thumb, const UIColorPtr& before,
                                                        const UIColorPtr& after) {
    auto slider = UISlider::create();
    slider->setValue(0);
    slider->setThumbImage(thumb, UIControlStateNormal);
    slider->setMinimumTrackTintColor(before);
    slider->setMaximumTrackTintColor(after);
    slider->setUserInteractionEnabled(false);
    addSubview(slider);
    auto self = sharedView();
    slider->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });
    return slider;
}
