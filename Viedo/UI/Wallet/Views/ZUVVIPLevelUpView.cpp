/*
 * Runs a pop-up from start to end without help from its caller. show fills the card, attaches the
 * view to a window, lays it out, shrinks and fades it, and animates it to full size; when that
 * ends a timer calls dismiss, which plays the reverse and removes the view. layoutSubviews takes
 * the frames from layoutForScreenWidth. The closures hold the view strongly, so it lives through
 * the sequence even if nobody keeps the returned pointer.
 */
#include "UI/Wallet/Views/ZUVVIPLevelUpView.h"

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DispatchQueue.h"
#include "UIApplication.h"
#include "UIViewAnimationOptions.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

constexpr double kDesignWidth = 375;
// Nearly zero but not zero, because a scale of 0 gives a transform that cannot be inverted.
constexpr double kShrunk = 0.01;

}  // namespace

// The animated frame is in the pop-up's coordinates; the other three are in the card's, since
// those views are its subviews.
ZUVVIPLevelUpView::Layout ZUVVIPLevelUpView::layoutForScreenWidth(double screenWidth) {
    // Narrower than the design every size scales; from the design width on
    // the card keeps its sizes and only its top offset scales.
    const bool narrow = screenWidth < kDesignWidth;
    auto w = [narrow](double value) { return narrow ? ZUVCommonDefine::changeWidth(value) : value; };
    auto h = [narrow](double value) { return narrow ? ZUVCommonDefine::changeHeight(value) : value; };
    Layout layout;
    const double animatedWidth = w(375);
    // Centred across the screen: at 414 wide the card stays 375 and starts at 19.5.
    layout.animated = CGRectMake((screenWidth - animatedWidth) / 2, ZUVCommonDefine::changeHeight(60), animatedWidth,
                                 h(378.5));
    const double backWidth = w(183);
    const double backHeight = h(206);
    // The background ends 55 above the card's bottom. At full size its top is 378.5 - 55 - 206 =
    // 117.5 and its left (375 - 183) / 2 = 96.
    layout.background = CGRectMake((animatedWidth - backWidth) / 2,
                                   layout.animated.size.height + h(-55) - backHeight, backWidth, backHeight);
    const double titleHeight = 16;
    layout.title = CGRectMake((animatedWidth - w(183)) / 2, h(200), w(183), titleHeight);
    const double badgeWidth = w(88);
    // Placed below the title: at full size the top is 200 + 16 + 22 = 238.
    layout.badge = CGRectMake((animatedWidth - badgeWidth) / 2, h(200) + titleHeight + h(22), badgeWidth, h(34));
    return layout;
}

bool ZUVVIPLevelUpView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    bgView_ = UIView::create();
    bgView_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.6));
    addSubview(bgView_);

    imageViewBgAnimate_ = UIImageView::create();
    std::vector<UIImagePtr> frames;
    // Loads icon_vipup01 to icon_vipup05 in order; an image that cannot be found is left out, so
    // the list holds no null.
    for (int index = 1; index <= 5; ++index)
        if (auto image = UIImage::imageNamed("icon_vipup0" + std::to_string(index))) frames.push_back(image);
    imageViewBgAnimate_->setAnimationImages(std::move(frames));
    imageViewBgAnimate_->setAnimationDuration(0.5);
    // A count of 0 repeats the frames until stopAnimating, which dismiss calls at its end.
    imageViewBgAnimate_->setAnimationRepeatCount(0);
    addSubview(imageViewBgAnimate_);

    imageViewBg_ = UIImageView::createWithImage(UIImage::imageNamed("icon_vipup_popback"));
    // The background, title and badge are all children of the animated view, so one alpha and one
    // transform move the whole card. The background goes in first to stay behind the other two.
    imageViewBgAnimate_->addSubview(imageViewBg_);

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(13));
    labelTitle_->setTextAlignment(NSTextAlignmentCenter);
    labelTitle_->setTextColor(UIColor_Extend::colorWithRGBHex(0x9D9D9D));
    imageViewBgAnimate_->addSubview(labelTitle_);

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setContentMode(UIViewContentModeScaleAspectFit);
    imageViewBgAnimate_->addSubview(imageViewVip_);
    return true;
}

void ZUVVIPLevelUpView::layoutSubviews() {
    UIView::layoutSubviews();
    bgView_->setFrame(bounds());
    const Layout layout = layoutForScreenWidth(bounds().size.width);
    // The zoom runs on the transform; the frame is set through bounds and
    // centre so a scaled card keeps its place.
    imageViewBgAnimate_->setBounds(CGRectMake(0, 0, layout.animated.size.width, layout.animated.size.height));
    imageViewBgAnimate_->setCenter(CGPointMake(CGRectGetMidX(layout.animated), CGRectGetMidY(layout.animated)));
    imageViewBg_->setFrame(layout.background);
    labelTitle_->setFrame(layout.title);
    imageViewVip_->setFrame(layout.badge);
}

std::shared_ptr<ZUVVIPLevelUpView> ZUVVIPLevelUpView::showWithLevel(const ZUVVipLevelInfo& level) {
    auto view = create();
    view->show(level);
    return view;
}

void ZUVVIPLevelUpView::show(const ZUVVipLevelInfo& level) {
    labelTitle_->setText("成功升级为VIP" + std::to_string(level.level));
    imageViewVip_->setImage(ZUVBaseModel::imageUserVipLevel(level.level));
    imageViewBgAnimate_->startAnimating();
    auto delegate = UIApplication::sharedApplication()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    // The key window is used only when there is no delegate or it has no window.
    if (!window) window = UIApplication::sharedApplication()->keyWindow();
    if (window) {
        setFrame(window->bounds());
        window->addSubview(std::static_pointer_cast<UIView>(shared_from_this()));
        // Places the card now, at full size. Left pending, this layout could run inside the
        // animation and the frames would move along with the zoom.
        layoutIfNeeded();
    }
    // These start values have to be set outside the animation block, or there would be nothing to
    // animate from.
    bgView_->setAlpha(0);
    imageViewBgAnimate_->setAlpha(0);
    imageViewBgAnimate_->setTransform(CGAffineTransformMakeScale(kShrunk, kShrunk));
    auto self = std::static_pointer_cast<ZUVVIPLevelUpView>(shared_from_this());
    // A damping of 1.0 lets the spring settle without overshooting.
    UIView::animateWithDurationUsingSpringWithDamping(
        kAnimation, 0, 1.0, 0, UIViewAnimationOptionCurveEaseOut,
        [self] {
            self->bgView_->setAlpha(1);
            self->imageViewBgAnimate_->setAlpha(1);
            self->imageViewBgAnimate_->setTransform(CGAffineTransformIdentity);
        },
        [self](bool) { DispatchQueue::main()->after(kStay, [self] { self->dismiss(); }); });
}

void ZUVVIPLevelUpView::dismiss() {
    // shared_from_this needs a view owned by a shared_ptr, as create makes it.
    auto self = std::static_pointer_cast<ZUVVIPLevelUpView>(shared_from_this());
    UIView::animateWithDuration(
        kAnimation,
        [self] {
            self->bgView_->setAlpha(0);
            self->imageViewBgAnimate_->setAlpha(0);
            self->imageViewBgAnimate_->setTransform(CGAffineTransformMakeScale(kShrunk, kShrunk));
        },
        [self](bool) {
            // Waits for the fade to end, since removing the view earlier would cut it short. The
            // flag is ignored, so an interrupted animation also removes the view.
            self->imageViewBgAnimate_->stopAnimating();
            self->removeFromSuperview();
        });
}
