#include "UI/Player/ZUVPlayControlView.h"

#include <algorithm>

#include "Common/Helpers/MakeSystemFont.h"
#include "UIColor.h"

std::shared_ptr<ZUVPlayControlView> ZUVPlayControlView::create(CGRect frame) {
    return createObject<ZUVPlayControlView>([&](ZUVPlayControlView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayControlView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    imageViewHolder = UIImageView::create();
    imageViewHolder->setBackgroundColor(UIColor::blackColor());
    imageViewHolder->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewHolder->setClipsToBounds(true);
    imageViewHolder->setHidden(true);
    addSubview(imageViewHolder);

    timeHudView = ZUVPlayTimeHudView::create();
    timeHudView->setUserInteractionEnabled(false);
    timeHudView->setAlpha(0);
    addSubview(timeHudView);

    adThemeView = ZUVAdThemeView::create();
    adThemeView->setHidden(true);
    addSubview(adThemeView);

    bottomView = UIView::create();
    bottomView->setBackgroundColor(UIColor::clearColor());
    addSubview(bottomView);
    labelCurrent = makeTimeLabel(NSTextAlignmentLeft);
    labelAll = makeTimeLabel(NSTextAlignmentRight);
    progressSlider = ZUVPlayProgressView::create();
    bottomView->addSubview(progressSlider);

    progressView = UIProgressView::create();
    progressView->setProgressTintColor(UIColor::colorWithRGBValue(0xE6453C));
    progressView->setTrackTintColor(UIColor::colorWithRGBValue(0xFFFFFF, 0.5));
    progressView->setProgress(0);
    addSubview(progressView);
    return true;
}

std::shared_ptr<UILabel> ZUVPlayControlView::makeTimeLabel(NSTextAlignment alignment) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(11));
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(alignment);
    label->setText(kInitialTime);
    bottomView->addSubview(label);
    return label;
}

void ZUVPlayControlView::changePlayStatusPlaying(bool playing) { (void)playing; }

void ZUVPlayControlView::changeAdViewShow(bool showAd, bool hiddenShare) {
    (void)hiddenShare;
    adThemeView->setHidden(!showAd);
}

void ZUVPlayControlView::resetValueShow() {
    progressView->setProgress(0);
    progressSlider->sliderCache->setValue(0);
    progressSlider->sliderPlay->setValue(0);
    labelCurrent->setText(kInitialTime);
    labelAll->setText(kInitialTime);
}

void ZUVPlayControlView::layoutSubviews() {
    CGRect bounds = this->bounds();
    double width = bounds.size.width;
    double height = bounds.size.height;
    imageViewHolder->setFrame(bounds);
    timeHudView->setFrame(bounds);
    adThemeView->setFrame(CGRectMake(0, 0, width, std::max(0.0, height - kBottomHeight)));
    bottomView->setFrame(CGRectMake(0, height - kBottomHeight, width, kBottomHeight));
    // Play button room on the left, full-screen button room on the right.
    const double labelWidth = 40;
    labelCurrent->setFrame(CGRectMake(kBottomHeight, 0, labelWidth, kBottomHeight));
    labelAll->setFrame(CGRectMake(width - kBottomHeight - labelWidth, 0, labelWidth, kBottomHeight));
    double sliderLeft = kBottomHeight + labelWidth + 5;
    double sliderWidth = std::max(0.0, width - 2 * (kBottomHeight + labelWidth + 5));
    progressSlider->setFrame(CGRectMake(sliderLeft, 0, sliderWidth, kBottomHeight));
    progressView->setFrame(CGRectMake(0, height - kProgressLineHeight, width, kProgressLineHeight));
}
