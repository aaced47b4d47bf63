/*
 * Covers the player with the video's picture and either a play button or, for a video still to be
 * paid, a price panel. setItem() picks between them. The paid path runs from clickGoPlay() through
 * the price check to the confirm step, then buttonSurePlayClick() puts an overlay on the window
 * and tells the delegate to begin. The delegate's side reports back through the payingViewEvent
 * methods, which end the overlay and either reveal the play button or show the failure. The
 * overlay lives outside this view's hierarchy, so each way out has to take it down.
 */
#include "UI/Player/ZUVPlayViedoMaskView.h"

#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Player/Pay/ZUVPaidViewingReply.h"
#include "UI/Player/Pay/ZUVPaymentLessView.h"
#include "UI/Player/Pay/ZUVPlayPayView.h"
#include "UI/Player/Pay/ZUVPlayPayingView.h"
#include "UI/Player/ZUVPlayImageLoadingView.h"
#include "UI/Wallet/ZUVRechargeController.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIViewController.h"
#include "UIWindow.h"

namespace {

// Serves both as the position of the confirm event and as the first part of the routes joined for
// the recharge events.
constexpr const char* kRouteConfirm = "A10:111";

double screenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

std::string vidText(const std::shared_ptr<ZUVViedoInfo>& item) { return std::to_string(item ? item->vid : 0); }

// The controller whose view holds `view`, if any.
std::shared_ptr<UIViewController> owningController(const UIViewPtr& view) {
    // Starts at the view's next responder and climbs the chain; a null view or a chain without a
    // controller gives null.
    for (auto responder = view ? view->nextResponder() : nullptr; responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(responder)) return controller;
    return nullptr;
}

void track(const std::string& event, const std::optional<std::string>& value, const std::string& position,
           const std::optional<std::string>& route = std::nullopt, const Json& customDim = nullptr) {
    ZUVStatisticData::defaltStat()->trackEvent(event, value, position, route, customDim);
}

}  // namespace

std::shared_ptr<ZUVPlayViedoMaskView> ZUVPlayViedoMaskView::create(CGRect frame) {
    return createObject<ZUVPlayViedoMaskView>([&](ZUVPlayViedoMaskView& view) { return view.initWithFrame(frame); });
}

bool ZUVPlayViedoMaskView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

// Resolves the action names that viewBasePay() registers on its buttons. The strings must match
// there and here; names not in the table go on to UIView.
bool ZUVPlayViedoMaskView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVPlayViedoMaskView> actions{
        {"clickGoPlay", &ZUVPlayViedoMaskView::clickGoPlay},
        {"buttonSurePlayClick", &ZUVPlayViedoMaskView::buttonSurePlayClick},
        {"buttonSureClickedError", &ZUVPlayViedoMaskView::buttonSureClickedError}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

void ZUVPlayViedoMaskView::buildViews() {
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    auto halfBlack = UIColor::blackColor()->colorWithAlphaComponent(0.5);

    imageViewViedo_ = UIImageView::create();
    imageViewViedo_->setBackgroundColor(UIColor::blackColor());
    imageViewViedo_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewViedo_->setClipsToBounds(true);
    addSubview(imageViewViedo_);
    imageViewViedo_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });

    viewBaseHolder_ = UIView::create();
    addSubview(viewBaseHolder_);
    viewBaseHolder_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });

    // The button fills the whole picture, so a tap anywhere on it counts. The round icon below is
    // decoration with touches off, which lets taps on it reach the button.
    buttonPlay_ = UIButton::buttonWithType(UIButtonTypeCustom);
    viewBaseHolder_->addSubview(buttonPlay_);
    buttonPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(imageViewViedo_);
        make.center.equalTo(imageViewViedo_);
    });

    // 70 points unless the screen is narrower than about 233: at 320, 0.3 * 320 = 96 is capped to
    // 70.
    double side = std::min(0.3 * screenWidth(), 70.0);
    imageViewPlay_ = UIImageView::create();
    imageViewPlay_->setBackgroundColor(halfBlack);
    imageViewPlay_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPlay_->layer()->setCornerRadius(side / 2);
    imageViewPlay_->setClipsToBounds(true);
    imageViewPlay_->setHidden(true);
    imageViewPlay_->setUserInteractionEnabled(false);
    viewBaseHolder_->addSubview(imageViewPlay_);
    imageViewPlay_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(side, side));
        make.center.equalTo(buttonPlay_);
    });

    labelHasPayed_ = UILabel::create();
    labelHasPayed_->setText(kBoughtText);
    labelHasPayed_->setFont(MakeSystemFont(14));
    labelHasPayed_->setTextColor(UIColor_Extend::colorWithRGBHex(0xFFAB31));
    labelHasPayed_->setTextAlignment(NSTextAlignmentCenter);
    labelHasPayed_->setHidden(true);
    viewBaseHolder_->addSubview(labelHasPayed_);
    labelHasPayed_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(viewBaseHolder_);
        make.top.equalTo(imageViewPlay_->mas_bottom()).offset(5);
    });

    labelViedoDuration_ = UILabel::create();
    labelViedoDuration_->setFont(MakeSystemFont(11));
    labelViedoDuration_->setTextColor(UIColor::whiteColor());
    labelViedoDuration_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.3));
    labelViedoDuration_->layer()->setCornerRadius(10);
    labelViedoDuration_->setClipsToBounds(true);
    labelViedoDuration_->setNumberOfLines(0);
    labelViedoDuration_->setHidden(true);
    viewBaseHolder_->addSubview(labelViedoDuration_);
    labelViedoDuration_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(viewBaseHolder_).offset(-15);
        make.bottom.equalTo(viewBaseHolder_).offset(-10);
        make.height.equalTo(20);
    });

    // Has no constraints, as layoutSubviews() sets its frame and radius from the current bounds.
    // Being inside the holder, it disappears whenever the holder is hidden.
    imageViewLoading_ = ZUVPlayImageLoadingView::create();
    imageViewLoading_->setBackgroundColor(halfBlack);
    imageViewLoading_->setClipsToBounds(true);
    imageViewLoading_->setHidden(true);
    viewBaseHolder_->addSubview(imageViewLoading_);
}

// Calling this creates the panel when there is none, so code that merely wants to know whether it
// exists must test viewBasePay_ instead.
const std::shared_ptr<ZUVPlayPayView>& ZUVPlayViedoMaskView::viewBasePay() {
    if (viewBasePay_) return viewBasePay_;
    // Most videos are free: the price panel is made when a video first
    // needs it, in its place just above the holder.
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    viewBasePay_ = ZUVPlayPayView::create();
    viewBasePay_->setHidden(true);
    insertSubviewAboveSubview(viewBasePay_, viewBaseHolder_);
    viewBasePay_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.bottom).equalTo(self);
        // The width is fixed rather than tied to the right edge, so changing the left offset in
        // setPayViewLeft() slides the panel without squeezing it.
        make.width.equalTo(screenWidth());
    });
    viewBasePay_->buttonGoPlay()->addTarget(self, "clickGoPlay", UIControlEventTouchUpInside);
    viewBasePay_->buttonSurePlay()->addTarget(self, "buttonSurePlayClick", UIControlEventTouchUpInside);
    viewBasePay_->buttonSureError()->addTarget(self, "buttonSureClickedError", UIControlEventTouchUpInside);
    // A panel made after setItem() has missed that video's id and price, so it catches up here.
    if (item_) {
        viewBasePay_->setVid(item_->vid);
        viewBasePay_->configShowMoneyCount(item_->price);
    }
    return viewBasePay_;
}

void ZUVPlayViedoMaskView::layoutSubviews() {
    UIView::layoutSubviews();
    CGSize size = bounds().size;
    // The height counts too, so the spinner fits a flat player: at 375 by 211 the side is
    // min(112.5, 63.3, 70) = 63.3.
    double side = std::min({0.3 * size.width, 0.3 * size.height, 70.0});
    imageViewLoading_->setFrame(CGRectMake((size.width - side) / 2, (size.height - side) / 2, side, side));
    imageViewLoading_->layer()->setCornerRadius(side / 2);
}

void ZUVPlayViedoMaskView::setItem(const NSObjectPtr& object) {
    auto item = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!item) return;
    // Stored before the panel can be made below, because viewBasePay() reads the id and price from
    // item_.
    item_ = item;

    // The user id is compared only while logged in, so an id held without a login doesn't make
    // anyone the uploader.
    bool uploaderWatching = ZUVLoginToken::getLoginState() &&
                            static_cast<int64_t>(ZUVDataManager::sharedDataManager()->userId()) == item->uid;
    // A price of 0 or less, or the uploader's own video, shows the holder with the play button. A
    // price of 5 for anyone else hides the holder and shows the price panel.
    bool playable = item->price <= 0 || uploaderWatching;
    viewBaseHolder_->setHidden(!playable);
    // Tests the field, not the getter, so that a playable video doesn't create the panel.
    if (viewBasePay_) {
        viewBasePay_->setVid(item->vid);
        viewBasePay_->configShowMoneyCount(item->price);
        viewBasePay_->setHidden(playable);
    } else if (!playable) {
        viewBasePay()->setHidden(false);  // made for this video
    }

    if (item->price == 0) {
        imageViewPlay_->setImage(UIImage::imageNamed("play_hud"));
        labelHasPayed_->setHidden(true);
    } else if (item->hasPayedVideo()) {
        imageViewPlay_->setImage(UIImage::imageNamed("play_hud_pivrabi"));
        labelHasPayed_->setHidden(false);
    }

    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewViedo_, NSURL_Encode::URLWithEncodeString(item->imgUrl),
                                                  UIImage::imageNamed("placeholder_viedo"));

    // The spaces pad the text sideways inside its rounded background, as the label has no insets.
    labelViedoDuration_->setText("  " + ZUVCommonDefine::stringForTimeShow(item->timelen) + "  ");
    labelViedoDuration_->setHidden(item->timelen <= 0);
}

void ZUVPlayViedoMaskView::startAnimate() {
    // With the button hidden, a second tap can't start playback again while the spinner runs.
    buttonPlay_->setHidden(true);
    imageViewPlay_->setHidden(true);
    imageViewLoading_->setHidden(false);
    imageViewLoading_->startLoading();
}

void ZUVPlayViedoMaskView::stopAnimate() {
    buttonPlay_->setHidden(false);
    // The play icon is created hidden, so this is also what makes it appear the first time.
    imageViewPlay_->setHidden(false);
    imageViewLoading_->stopLoading();
    imageViewLoading_->setHidden(true);
}

// --- Paid viewing: the price check and the confirm step.

void ZUVPlayViedoMaskView::clickGoPlay() {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    track("e3001", vidText(item_), "A10:110");
    ZUVProgressHUD::showProgressWithStatus(kLoadingText);
    Json parameters = {{"vid", item_ ? item_->vid : 0}};
    AddLoginToken(parameters);
    // A weak reference, so a pending request doesn't keep the view alive; a reply that comes after
    // it has gone is dropped.
    auto weak = std::weak_ptr<ZUVPlayViedoMaskView>(std::static_pointer_cast<ZUVPlayViedoMaskView>(shared_from_this()));
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetRechargeMoneyToPlayVideo", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->payingViewEventRequestSuccess(success, result);
        });
}

void ZUVPlayViedoMaskView::payingViewEventRequestSuccess(bool success, const std::shared_ptr<ZUVResult>& result) {
    ZUVProgressHUD::dismissProgress();
    ZUVPaidViewingReply::takeBalance(success, result.get());
    // A shortage is the one answer that ends the flow here. The price goes along so that the
    // missing coins can be worked out later, and the message stays empty because the shortage
    // branch doesn't use it.
    if (success && result && result->errcode == ZUVPaidViewingReply::kBalanceLessErrcode) {
        payingViewEventFailedBalanceLess(true, item_ ? item_->price : 0, ZUVPaidViewingReply::needMoney(*result), "");
        trackEventShowBalanceUnenough();
        return;
    }
    // A failed check does not stop the flow: the purchase itself decides.
    viewBasePay()->showConfirmView(true, true);
}

void ZUVPlayViedoMaskView::buttonSureClickedError() {
    viewBasePay()->showConfirmView(false, true);
    track("e3029", vidText(item_), "A10:112");
}

void ZUVPlayViedoMaskView::buttonSurePlayClick() {
    int64_t price = item_ ? item_->price : 0;
    track("e3028", vidText(item_), kRouteConfirm, std::nullopt, Json{{"s0014", price}});
    // Takes down an overlay left from an earlier confirm, which would otherwise stay on the window
    // once viewPaying_ points to the new one.
    removePayingView();

    auto window = UIApplication::sharedApplication()->keyWindow();
    CGRect inWindow = convertRectToView(bounds(), window);
    // The overlay is placed in window coordinates. Its bottom is at the view's height plus 20
    // whatever the top is: for a height of 211, a top of 20 gives 211 points and a top of 0 gives
    // 231, both ending at 231.
    double top = inWindow.origin.y;
    viewPaying_ = ZUVPlayPayingView::create(
        CGRectMake(0, top, inWindow.size.width, bounds().size.height + 20 - top));
    viewPaying_->startLoading();
    if (window) window->addSubview(viewPaying_);

    auto self = std::static_pointer_cast<ZUVPlayViedoMaskView>(shared_from_this());
    // The delegate hears of the overlay and is told to begin loading once the slide has finished.
    // The strong capture keeps the view alive until then.
    showPayingView(true, true, [self] {
        if (auto delegate = self->delegate()) {
            delegate->payingViewEventAppear(true);
            // The screen may have gone while the overlay came up.
            if (auto still = self->delegate()) still->payingViewEventBeginLoad();
        }
    });
}

// --- The overlay.

void ZUVPlayViedoMaskView::setPayViewLeft(double left) {
    viewBasePay()->mas_updateConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(std::static_pointer_cast<UIView>(shared_from_this())).offset(left);
    });
}

// Swaps the price panel and the overlay's loading content like two pages side by side. On a
// 375-point screen, showing moves the panel from 0 to -375 and the content to 0; hiding brings the
// panel back to 0 and sends the content to 375. The overlay itself is neither made nor removed
// here.
void ZUVPlayViedoMaskView::showPayingView(bool show, bool animated, std::function<void()> completion) {
    double width = screenWidth();
    setPayViewLeft(show ? -width : 0);
    // A copy, so the animation keeps working on this overlay even if viewPaying_ is cleared or
    // replaced before it ends.
    auto paying = viewPaying_;
    auto moveLoad = [paying, show, width] {
        if (!paying) return;
        auto load = paying->contentViewLoad();
        CGRect frame = load->frame();
        frame.origin.x = show ? 0 : width;
        load->setFrame(frame);
    };
    if (!animated) {
        moveLoad();
        if (paying && show) paying->contentView()->setAlpha(1);
        layoutIfNeeded();
        // Runs before the method returns when not animated, which endPayingQuietly() relies on.
        if (completion) completion();
        return;
    }
    // Starts transparent so that the animation has something to fade in from.
    if (paying && show) paying->contentView()->setAlpha(0);
    auto self = std::static_pointer_cast<ZUVPlayViedoMaskView>(shared_from_this());
    UIView::animateWithDuration(
        kOverlayAnimation,
        [self, paying, show, moveLoad] {
            moveLoad();
            if (paying) paying->contentView()->setAlpha(show ? 1 : 0);
            // The new left offset was set before the animation; laying out inside the block is
            // what makes the panel slide rather than jump.
            self->layoutIfNeeded();
        },
        [completion](bool) {
            if (completion) completion();
        });
}

ZUVPlayViedoMaskView::~ZUVPlayViedoMaskView() {
    // The overlay is a child of the window, not of this view, so it would stay on screen after the
    // view is destroyed.
    if (viewPaying_) viewPaying_->removeFromSuperview();
}

void ZUVPlayViedoMaskView::didMoveToWindow() {
    UIView::didMoveToWindow();
    // This is called on entering a window as well as on leaving one; only leaving with an overlay
    // still up needs work.
    if (window() || !viewPaying_) return;
    // The purchase goes on without its overlay; its reply settles the record.
    removePayingView();
    // Balances the true that buttonSurePlayClick() sent when the overlay came up.
    if (auto delegate = this->delegate()) delegate->payingViewEventAppear(false);
}

// Does nothing without an overlay, so callers needn't check first. It tells the delegate nothing;
// those that end a purchase do so themselves.
void ZUVPlayViedoMaskView::removePayingView() {
    if (!viewPaying_) return;
    viewPaying_->stopLoading();
    viewPaying_->removeFromSuperview();
    viewPaying_ = nullptr;
}

// --- The purchase's outcome.

void ZUVPlayViedoMaskView::payingViewEventSuccess(PayedBlock block) {
    payingViewEventHasPayedDesc(std::move(block), kPaySuccessText);
}

void ZUVPlayViedoMaskView::payingViewEventHasPayed(PayedBlock block) {
    payingViewEventHasPayedDesc(std::move(block), kHasPayedText);
}

void ZUVPlayViedoMaskView::payingViewEventHasFree(PayedBlock block) {
    payingViewEventHasPayedDesc(std::move(block), kHasFreeText);
}

// Shared ending of the three good outcomes, which differ only in their text. It shows the success
// picture, waits kEndingPause, fades the overlay over kEndingFade, and then resets the views
// without animation. The block runs last. The strong captures keep the view and this overlay alive
// through all the steps.
void ZUVPlayViedoMaskView::payingViewEventHasPayedDesc(PayedBlock block, const std::string& desc) {
    auto paying = viewPaying_;
    if (paying) {
        paying->stopLoading();
        paying->imageViewLoad()->setImage(UIImage::imageNamed("paysuccess"));
        paying->labelDesc()->setText(desc);
    }
    viewBasePay()->showConfirmView(false, false);
    auto self = std::static_pointer_cast<ZUVPlayViedoMaskView>(shared_from_this());
    DispatchQueue::main()->after(kEndingPause, [self, paying, block = std::move(block)] {
        UIView::animateWithDuration(
            kEndingFade,
            [paying] {
                if (paying) paying->setAlpha(0);
            },
            [self, paying, block](bool) {
                self->showPayingView(false, false, [self, paying, block] {
                    // The video can now be played, so the holder with the play button takes the
                    // place of the price panel.
                    self->viewBaseHolder_->setHidden(false);
                    self->viewBasePay()->setHidden(true);
                    if (paying) {
                        paying->setAlpha(1);
                        paying->contentView()->setAlpha(1);
                        paying->removeFromSuperview();
                    }
                    // A second confirm may have put up a newer overlay meanwhile.
                    if (self->viewPaying_ == paying) self->viewPaying_ = nullptr;
                    // Sent before the block, so whatever the caller does next starts with the
                    // overlay already reported as gone.
                    if (auto delegate = self->delegate()) delegate->payingViewEventAppear(false);
                    if (block) block();
                });
            });
    });
}

void ZUVPlayViedoMaskView::endPayingQuietly() {
    if (viewPaying_) viewPaying_->stopLoading();
    viewBasePay()->showConfirmView(false, false);
    // Capturing the bare this is fine because the unanimated call runs the block before returning.
    // Switching to an animated one would need an owning or weak capture.
    showPayingView(false, false, [this] {
        // Read before removePayingView() clears the field. A shortage found by the price check has
        // no overlay yet, and then the delegate must not hear that one went away.
        bool hadOverlay = viewPaying_ != nullptr;
        removePayingView();
        if (hadOverlay)
            if (auto delegate = this->delegate()) delegate->payingViewEventAppear(false);
    });
}

// Reached both from the price check, before an overlay exists, and as a failed purchase's outcome.
// Either way the paying state is reset first. Other failures show the given message, or a standard
// text if it is empty; a shortage offers the way to the recharge screen.
void ZUVPlayViedoMaskView::payingViewEventFailedBalanceLess(bool balanceLess, int64_t price, double money,
                                                            const std::string& errorMsg) {
    endPayingQuietly();
    if (!balanceLess) {
        ZUVProgressHUD::showErrorMessageWithStatus(NSNull_m::isNull(errorMsg) ? kPayFailedText : errorMsg);
        return;
    }
    // The prompt may outlast this view, so it holds a weak reference and its button does nothing
    // once the view has gone.
    auto weak = std::weak_ptr<ZUVPlayViedoMaskView>(std::static_pointer_cast<ZUVPlayViedoMaskView>(shared_from_this()));
    ZUVPaymentLessView::create()->show([weak, price, money] {
        if (auto self = weak.lock()) self->gotoToRechargePrice(price, money);
    });
}

void ZUVPlayViedoMaskView::gotoToRechargePrice(int64_t price, double money) {
    std::string route = JoinStatRoute(kRouteConfirm, "A33:103");
    track("e3001", std::nullopt, "A33:103", route);
    auto recharge = ZUVRechargeController::create();
    recharge->route = route;
    // What the user still lacks: a stale balance above the price still asks for at least one coin.
    auto myself = ZUVPersonInfo::getMyself();
    int64_t balance = myself ? myself->biAmount : 0;
    // With a price of 30 and a balance of 10 this asks for 20; with a balance of 40, max(-10, 1)
    // gives 1. Without a user record the balance counts as 0 and the full price is asked.
    recharge->numberChargeLess = std::max<int64_t>(price - balance, 1);
    recharge->numberMoneyLess = money;
    // A view has no navigation of its own, so the controller is found through the responder chain.
    // Without one, or outside a navigation stack, nothing is pushed.
    if (auto controller = owningController(std::static_pointer_cast<UIView>(shared_from_this())))
        if (auto navigation = controller->navigationController()) navigation->pushViewController(recharge, true);
}

void ZUVPlayViedoMaskView::trackEventShowBalanceUnenough() {
    track("e3002", std::nullopt, "A33", JoinStatRoute(kRouteConfirm, "A33"));
}
