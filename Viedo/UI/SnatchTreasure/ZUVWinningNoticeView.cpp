/*
 * Shows a prize card over the window and reports through a callback how it was closed.
 * initWithFrame() builds the views and their constraints, showPrizeInfo() fills them, attaches the
 * notice and animates it in, and both buttons lead through closeView() to dismissWithEvent(). The
 * address button's selected state carries one decision through all of this: it picks the title
 * shown and later the event reported. showWithPrizeInfo() keeps no reference, so once shown the
 * notice lives by its place in the window until the fade ends.
 */
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSURL.h"
#include "UIApplication.h"
#include "UIApplicationDelegate.h"
#include "UIImage.h"
#include "UIImageView+ImageLoading.h"
#include "UIViewAnimationOptions.h"
#include "UIWindow.h"

namespace {

// The pictures run from "icon_vipup01" to "icon_vipup05". The 0 is part of the fixed prefix, so
// this naming carries no further than 9.
constexpr int kWinningRayFrames = 5;

// The window the notice covers: the application's own, else the key window.
std::shared_ptr<UIWindow> winningNoticeWindow() {
    auto application = UIApplication::sharedApplication();
    const auto& delegate = application->delegate();
    // A missing delegate and a delegate without a window both fall through to the key window,
    // which may be null too; the caller checks.
    if (auto window = delegate ? delegate->window() : nullptr) return window;
    return application->keyWindow();
}

// An address or a phone number is enough, both are not needed. False when there is no user record.
bool winnerHasDeliveryDetails() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself && (!myself->address.empty() || !myself->linkPhone.empty());
}

}  // namespace

std::shared_ptr<ZUVWinningNoticeView> ZUVWinningNoticeView::create(CGRect frame) {
    return createObject<ZUVWinningNoticeView>([&](ZUVWinningNoticeView& view) { return view.initWithFrame(frame); });
}

bool ZUVWinningNoticeView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();

    bgView = UIView::create();
    bgView->setBackgroundColor(UIColor::blackColor());
    bgView->setAlpha(0.6);
    // Added first, so the rays, the card and the close button lie above it.
    addSubview(bgView);
    bgView->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self).insets(UIEdgeInsetsZero); });

    auto cardImage = UIImage::imageNamed("icon_win_popback");
    // The card is as large as its picture; without the picture its size is zero.
    CGSize cardSize = cardImage ? cardImage->size() : CGSizeZero;

    imageViewBgAnimate = UIImageView::create();
    std::vector<UIImagePtr> rays;
    for (int i = 1; i <= kWinningRayFrames; ++i) {
        // A picture that cannot be found is left out, and the animation runs with the others.
        if (auto ray = UIImage::imageNamed("icon_vipup0" + std::to_string(i))) rays.push_back(ray);
    }
    imageViewBgAnimate->setAnimationImages(std::move(rays));
    // The time of one whole round, so five pictures show for 0.1 seconds each.
    imageViewBgAnimate->setAnimationDuration(0.5);
    addSubview(imageViewBgAnimate);

    imageViewBg = UIImageView::create();
    imageViewBg->setImage(cardImage);
    // Image views ignore touches by default, and the address button lies inside this one: without
    // this line its taps would not arrive.
    imageViewBg->setUserInteractionEnabled(true);
    addSubview(imageViewBg);
    imageViewBg->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(self);
        make.size.equalTo(cardSize);
    });

    // The rays' centre lies a quarter of the card's height below its top.
    imageViewBgAnimate->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(self);
        // Tied to the card's top edge, so the card must already be in the notice when this is
        // made. For a card 400 high the centre lies 100 below that edge.
        make.centerY.equalTo(imageViewBg->mas_top()).offset(cardSize.height / 4);
        make.size.equalTo(CGSizeMake(ZUVCommonDefine::changeWidth(375), ZUVCommonDefine::changeHeight(378.5)));
    });

    auto closeImage = UIImage::imageNamed("close");
    double closeSide = closeImage ? closeImage->size().width : 0;
    closeButton = UIButton::create();
    closeButton->setImage(closeImage, UIControlStateNormal);
    closeButton->setImage(closeImage, UIControlStateHighlighted);
    // The action is a name, which lookupAction() turns into the method; the two have to agree.
    closeButton->addTarget(self, "closeView:", UIControlEventTouchUpInside);
    addSubview(closeButton);
    closeButton->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(imageViewBg);
        // The button hangs below the card, outside its bounds, and is therefore a subview of the
        // notice and not of the card.
        make.top.equalTo(imageViewBg->mas_bottom()).offset(15);
        make.size.equalTo(CGSizeMake(closeSide, closeSide));
    });

    writeAddressBtn = UIButton::create();
    writeAddressBtn->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6453C));
    // Half the button's height of 40, which makes its ends round.
    writeAddressBtn->layer()->setCornerRadius(20);
    writeAddressBtn->setClipsToBounds(true);
    writeAddressBtn->titleLabel()->setFont(MakeSystemFont(14));
    writeAddressBtn->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    writeAddressBtn->setTitleColor(UIColor::whiteColor(), UIControlStateSelected);
    // Both titles are set once; the selected state chosen in showPrizeInfo() decides which one
    // shows.
    writeAddressBtn->setTitle("填写收货地址", UIControlStateNormal);
    writeAddressBtn->setTitle("确认收货地址", UIControlStateSelected);
    writeAddressBtn->addTarget(self, "closeView:", UIControlEventTouchUpInside);
    imageViewBg->addSubview(writeAddressBtn);
    writeAddressBtn->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(imageViewBg);
        // The content is stacked from the card's bottom upwards, each view tied to the one below
        // it: the button's top lies 55 above the card's bottom, and the title's bottom 78 above
        // it. Offsets are negative because y grows downwards.
        make.bottom.equalTo(imageViewBg).offset(-15);
        make.size.equalTo(CGSizeMake(140, 40));
    });

    labelTitle = UILabel::create();
    labelTitle->setFont(MakeSystemFont(12));
    labelTitle->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelTitle->setTextAlignment(NSTextAlignmentCenter);
    imageViewBg->addSubview(labelTitle);
    labelTitle->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(imageViewBg);
        make.bottom.equalTo(writeAddressBtn->mas_top()).offset(-23);
    });

    giftImageView = UIImageView::create();
    giftImageView->setContentMode(UIViewContentModeScaleAspectFit);
    imageViewBg->addSubview(giftImageView);
    giftImageView->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(imageViewBg);
        make.bottom.equalTo(labelTitle->mas_top()).offset(-12);
        make.size.equalTo(CGSizeMake(110, 110));
    });
    return true;
}

void ZUVWinningNoticeView::showWithPrizeInfo(const std::shared_ptr<ZUVTreasureModel>& prize, EventBlock eventBlock) {
    if (auto notice = create()) notice->showPrizeInfo(prize, std::move(eventBlock));
}

void ZUVWinningNoticeView::showPrizeInfo(const std::shared_ptr<ZUVTreasureModel>& prize, EventBlock eventBlock) {
    eventBlock_ = std::move(eventBlock);
    // A null prize still shows the card, without name or picture.
    if (prize) {
        labelTitle->setText(prize->goodsName);
        UIImageView_ImageLoading::setImageWithURL(giftImageView, NSURL::URLWithString(prize->img));
    }
    imageViewBgAnimate->startAnimating();
    // Settled as the notice is shown; closeView() reads this state and not the user's details
    // again, so the event matches the title that was tapped.
    writeAddressBtn->setSelected(winnerHasDeliveryDetails());

    auto window = winningNoticeWindow();
    // Without a window nothing is shown and the event block is not called.
    if (!window) return;
    auto self = sharedView();
    setFrame(window->bounds());
    window->addSubview(self);
    // Follows addSubview(), as the edges can be tied to the window only once the notice is inside
    // it. From then on the constraints keep it covering the window.
    mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(window).insets(UIEdgeInsetsZero); });

    // The starting state, set outside the animation so that it applies at once. The scale is 0.01
    // and not 0, which would leave a transform without an inverse.
    bgView->setAlpha(0);
    imageViewBg->setAlpha(0);
    imageViewBg->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
    // A damping of 1.0 lets the card settle at full size without swinging past it.
    UIView::animateWithDurationUsingSpringWithDamping(kShowDuration, 0, 1.0, 0, UIViewAnimationOptionCurveLinear,
                                                      [this] {
                                                          bgView->setAlpha(1);
                                                          imageViewBg->setAlpha(1);
                                                          imageViewBg->setTransform(CGAffineTransformIdentity);
                                                      });
}

// Tells the buttons apart by identity; a null or unknown sender does nothing.
void ZUVWinningNoticeView::closeView(const NSObjectPtr& sender) {
    if (sender && sender == writeAddressBtn) {
        dismissWithEvent(writeAddressBtn->isSelected() ? ZUVWinningNoticeEventConfirmAddress
                                                       : ZUVWinningNoticeEventFillInAddress);
    } else if (sender && sender == closeButton) {
        dismissWithEvent(ZUVWinningNoticeEventClosed);
    }
}

void ZUVWinningNoticeView::dismissWithEvent(int64_t event) {
    // A second tap during the fade must not report a second event.
    if (dismissing_) return;
    // Not reset anywhere, so a notice can be dismissed once and a new showing needs a new notice.
    dismissing_ = true;
    // Held by the completion block, so the view lives until the fade has ended even if the event
    // block drops other references.
    auto self = std::static_pointer_cast<ZUVWinningNoticeView>(sharedView());
    UIView::animateWithDuration(
        kDismissDuration,
        [this, event] {
            bgView->setAlpha(0);
            imageViewBgAnimate->setAlpha(0);
            imageViewBgAnimate->setTransform(CGAffineTransformMakeScale(0.01, 0.01));
            // Runs inside the animation block, so view changes the owner makes in answer can be
            // animated along with the fade.
            if (eventBlock_) eventBlock_(event);
        },
        [self](bool) {
            self->imageViewBgAnimate->stopAnimating();
            self->removeFromSuperview();
        });
}

bool ZUVWinningNoticeView::lookupAction(const std::string& name, ActionHandler* handler) {
    // One table serves every notice, as the object is passed in at each lookup. Names it does not
    // hold go on to UIView.
    static const ActionTable<ZUVWinningNoticeView> actions{{"closeView:", &ZUVWinningNoticeView::closeView}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
