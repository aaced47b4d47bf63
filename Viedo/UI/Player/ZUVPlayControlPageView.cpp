/*
 * Builds the page-play overlay once, in initWithFrame: a sound button and a time label, both
 * pinned by constraints to the overlay itself. They therefore follow its later size changes
 * without any layout code here.
 */
#include "UI/Player/ZUVPlayControlPageView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "UIColor.h"
#include "UIImage.h"

std::shared_ptr<ZUVPlayControlPageView> ZUVPlayControlPageView::create(CGRect frame) {
    return createObject<ZUVPlayControlPageView>([&](ZUVPlayControlPageView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayControlPageView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();

    buttonVolume = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonVolume->setImage(UIImage::imageNamed("play_volumn_close"), UIControlStateNormal);
    buttonVolume->setImage(UIImage::imageNamed("play_volumn_open"), UIControlStateSelected);
    buttonVolume->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    // With the right alignment, the right inset keeps the icon 5 points off the edge, while the
    // button still takes taps over its full width.
    buttonVolume->setImageEdgeInsets(UIEdgeInsetsMake(5, 0, 5, 5));
    addSubview(buttonVolume);
    buttonVolume->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(self);
        make.bottom.equalTo(self);
        make.right.equalTo(self);
        make.width.equalTo(kButtonWidth);
    });

    labelTime = UILabel::create();
    labelTime->setBackgroundColor(UIColor::clearColor());
    labelTime->setFont(MakeSystemFont(11));
    labelTime->setTextColor(UIColor::whiteColor());
    labelTime->setText(kInitialTime);
    addSubview(labelTime);
    // Only the left and top are pinned; the width comes from the text, so a time longer than
    // "00:00" widens the label.
    labelTime->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(self).offset(5);
        make.top.equalTo(self).offset(5);
    });
    return true;
}
