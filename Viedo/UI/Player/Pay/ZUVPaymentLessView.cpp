/*
 * Builds and runs a pop-up that tells the user the balance is too low and offers to cancel or
 * recharge. initWithFrame lays a dimming shade under a centred card; show or showInView stores the
 * recharge block, attaches the view and animates it in. Both buttons reach their methods by name
 * through lookupAction, and both start with dismiss, which fades the view and then detaches it.
 * The dismissing_ flag keeps a card on its way out from being reported by shown.
 */
#include "UI/Player/Pay/ZUVPaymentLessView.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIWindow.h"

namespace {
constexpr double kPaymentLessButtonWidth = 135;
constexpr double kPaymentLessTextTop = 22;
constexpr const char* kPaymentLessPosition = "A33:102";
constexpr const char* kPaymentLessFromRoute = "A10:111";
}  // namespace

std::shared_ptr<ZUVPaymentLessView> ZUVPaymentLessView::create(CGRect frame) {
    return createObject<ZUVPaymentLessView>([&](ZUVPaymentLessView& view) { return view.initWithFrame(frame); });
}

// Made on first call and returned unchanged afterwards, so layout and animations all work on the
// same shade.
const std::shared_ptr<UIView>& ZUVPaymentLessView::bgView() {
    if (!bgView_) {
        bgView_ = UIView::create();
        bgView_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.4));
    }
    return bgView_;
}

const std::shared_ptr<UIView>& ZUVPaymentLessView::contentViewBg() {
    if (!contentViewBg_) {
        contentViewBg_ = UIView::create();
        contentViewBg_->setBackgroundColor(UIColor::clearColor());
        contentViewBg_->layer()->setCornerRadius(10);
        // Cuts the square corners of the picture and the two buttons to the card's rounded
        // outline.
        contentViewBg_->setClipsToBounds(true);
    }
    return contentViewBg_;
}

const std::shared_ptr<UILabel>& ZUVPaymentLessView::labelDesc() {
    if (!labelDesc_) {
        labelDesc_ = UILabel::create();
        labelDesc_->setText(kDescText);
        labelDesc_->setFont(MakeSystemFont(16));
        labelDesc_->setTextColor(UIColor::whiteColor());
        labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    }
    return labelDesc_;
}

std::shared_ptr<UIButton> ZUVPaymentLessView::cardButton(const std::string& title, uint32_t titleColor,
                                                         const char* action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor_Extend::colorWithRGBHex(titleColor), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(16));
    button->setBackgroundColor(UIColor::whiteColor());
    // The action is a plain string resolved through lookupAction, so a name missing from that
    // table would leave the button without its method.
    button->addTarget(sharedView(), action, UIControlEventTouchUpInside);
    return button;
}

bool ZUVPaymentLessView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    auto self = sharedView();
    // The order of adding is the stacking order: the shade goes in first so that the card lies
    // above it and isn't dimmed.
    addSubview(bgView());
    bgView()->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self); });

    auto card = contentViewBg();
    addSubview(card);
    card->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center.equalTo(self);
        make.size.equalTo(CGSizeMake(kCardWidth, kCardHeight));
    });

    imageViewHolder_ = UIImageView::create();
    imageViewHolder_->setImage(UIImage::imageNamed("moneyless"));
    card->addSubview(imageViewHolder_);
    imageViewHolder_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top | make.right).equalTo(card);
        make.height.equalTo(kPictureHeight);
    });

    // Added after the picture, since the text sits 22 points from the card's top, over the
    // picture.
    card->addSubview(labelDesc());
    labelDesc()->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(card);
        make.top.equalTo(card).offset(kPaymentLessTextTop);
    });

    buttonCancle_ = cardButton(kCancelTitle, 0x999999, "buttonCancleClick");
    buttonRecharge_ = cardButton(kRechargeTitle, 0xE6453C, "buttonToRechargeClick");
    for (const auto& button : {buttonCancle_, buttonRecharge_}) {
        card->addSubview(button);
        bool left = button == buttonCancle_;
        button->mas_makeConstraints([&](ConstraintMaker& make) {
            // No height is given: the buttons fill whatever the picture leaves, from its bottom
            // edge to the card's.
            make.top.equalTo(imageViewHolder_->mas_bottom());
            make.bottom.equalTo(card);
            make.width.equalTo(kPaymentLessButtonWidth);
            if (left)
                make.left.equalTo(card);
            else
                make.right.equalTo(card);
        });
    }
    return true;
}

void ZUVPaymentLessView::show(RechargeBlock recharge) {
    showInView(UIApplication::sharedApplication()->keyWindow(), std::move(recharge));
}

void ZUVPaymentLessView::showInView(const std::shared_ptr<UIView>& view, RechargeBlock recharge) {
    // This also covers show() when there is no key window: nothing appears and the block isn't
    // kept.
    if (!view) return;
    // The view keeps this block after it has run, so a block that holds the view strongly would
    // form a cycle and keep both alive.
    completionToRecharge_ = std::move(recharge);
    auto self = sharedView();
    auto card = contentViewBg();
    auto shade = bgView();
    // The hidden, shrunken state has to be in place before the view is attached, or the card could
    // flash at full size before it grows.
    shade->setAlpha(0);
    card->setAlpha(0);
    card->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
    // Gives the view its full size at once; the constraints below then keep it matched to its
    // host.
    setFrame(view->bounds());
    view->addSubview(self);
    mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(view); });
    // Two steps make the bounce: the card grows from 0.1 to 1.1 while fading in, then settles back
    // to its normal size.
    UIView::animateWithDuration(
        kStepDuration,
        [shade, card] {
            shade->setAlpha(1);
            card->setAlpha(1);
            card->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
        },
        [card](bool) {
            UIView::animateWithDuration(kStepDuration, [card] { card->setTransform(CGAffineTransformIdentity); });
        });
}

void ZUVPaymentLessView::dismiss() {
    // Set before the fade begins, because the view stays among the window's subviews until the
    // completion removes it, and shown must skip it meanwhile.
    dismissing_ = true;
    auto self = sharedView();
    auto card = contentViewBg();
    auto shade = bgView();
    UIView::animateWithDuration(
        kStepDuration,
        [shade, card] {
            shade->setAlpha(0);
            card->setAlpha(0);
            card->setTransform(CGAffineTransformMakeScale(0.1, 0.1));
        },
        [self](bool) { self->removeFromSuperview(); });
}

// Cancelling closes the card and records the event; the recharge block isn't called.
void ZUVPaymentLessView::buttonCancleClick() {
    dismiss();
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, kPaymentLessPosition,
                                               JoinStatRoute(kPaymentLessFromRoute, kPaymentLessPosition), nullptr);
}

void ZUVPaymentLessView::buttonToRechargeClick() {
    dismiss();
    // Runs while the card is still fading out.
    if (completionToRecharge_) completionToRecharge_();
}

std::shared_ptr<ZUVPaymentLessView> ZUVPaymentLessView::shown() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return nullptr;
    auto views = window->subviews();
    // Walks from the last subview to the first, so with several cards the topmost one is found. It
    // looks just at the window's direct subviews; a card shown inside another view isn't reported.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (auto popUp = std::dynamic_pointer_cast<ZUVPaymentLessView>(*it); popUp && !popUp->dismissing_) return popUp;
    return nullptr;
}

bool ZUVPaymentLessView::lookupAction(const std::string& name, ActionHandler* handler) {
    // The keys must equal the strings given to cardButton in initWithFrame, so renaming a handler
    // means changing both places. Names not in the table go on to UIView's own lookup.
    static const ActionTable<ZUVPaymentLessView> actions{
        {"buttonCancleClick", &ZUVPaymentLessView::buttonCancleClick},
        {"buttonToRechargeClick", &ZUVPaymentLessView::buttonToRechargeClick}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}
