/*
 * Plays a coin balance change as a chain of animations, each started by the completion of the one
 * before. showFromValue builds the card, has configCalucateWidthFromValue store both balances and
 * measure the texts, and slides the card up; beginAnimate then floats the signed difference, swaps
 * in the new balance and fades the card out. The stored balances link the steps, so they must be
 * set before beginAnimate runs. The animation blocks hold the card, so the caller needn't keep the
 * returned pointer.
 */
#include "UI/Player/Pay/ZUVPaySuceessView.h"

#include <algorithm>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "NSString+Drawing.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIViewAnimationOptions.h"
#include "UIWindow.h"

namespace {
constexpr double kPaySuceessIconSide = 20;
constexpr double kPaySuceessIconLeft = 15;
constexpr uint32_t kPaySuceessSpendColor = 0xE6453C;
constexpr uint32_t kPaySuceessGainColor = 0xFAA830;
}  // namespace

std::shared_ptr<ZUVPaySuceessView> ZUVPaySuceessView::create(CGRect frame) {
    return createObject<ZUVPaySuceessView>([&](ZUVPaySuceessView& view) { return view.initWithFrame(frame); });
}

std::string ZUVPaySuceessView::balanceText(int64_t value) { return std::to_string(value) + " Pivra币"; }

std::string ZUVPaySuceessView::changeText(int64_t valueFrom, int64_t valueTo) {
    // The distance between two 64-bit values fits in an unsigned 64-bit one,
    // so no balance overflows the difference.
    auto from = static_cast<uint64_t>(valueFrom);
    auto to = static_cast<uint64_t>(valueTo);
    // Subtracting the smaller value from the larger makes unsigned wraparound come out right: from
    // -5 to 10, the 2^64 added by the cast cancels and leaves "+15".
    if (valueFrom > valueTo) return "-" + std::to_string(from - to);
    return "+" + std::to_string(to - from);
}

bool ZUVPaySuceessView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.9));
    layer()->setCornerRadius(10);
    // The floating number rises above the card.
    setClipsToBounds(false);
    setUserInteractionEnabled(false);

    imageViewMoney_ = UIImageView::create();
    imageViewMoney_->setImage(UIImage::imageNamed("icon_pivrabi"));
    addSubview(imageViewMoney_);

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(14));
    labelDesc_->setTextColor(UIColor::whiteColor());
    labelDesc_->setTextAlignment(NSTextAlignmentLeft);
    // A placeholder; the real text and both child frames come from configCalucateWidthFromValue.
    labelDesc_->setText(balanceText(0));
    addSubview(labelDesc_);
    return true;
}

CGSize ZUVPaySuceessView::configCalucateWidthFromValue(int64_t valueFrom, int64_t valueTo) {
    valueFrom_ = valueFrom;
    valueTo_ = valueTo;
    NSAttributes attributes{{NSFontAttributeName, Value(MakeSystemFont(14))}};
    std::string before = balanceText(valueFrom);
    // The label later switches to the new balance without another layout, so the wider text
    // decides: going from 990 to 1010 needs room for four digits from the start.
    double width = std::max(NSString_Drawing::sizeWithAttributes(before, attributes).width,
                            NSString_Drawing::sizeWithAttributes(balanceText(valueTo), attributes).width);
    labelDesc_->setText(before);
    // The extra point is slack against rounding that would cut the text off. A text 80 wide gets a
    // label 81 wide, while the card measures 80 + 43 + 15 = 138.
    labelDesc_->setFrame(CGRectMake(kLabelLeft, 0, width + 1, kCardHeight));
    imageViewMoney_->setFrame(CGRectMake(kPaySuceessIconLeft, (kCardHeight - kPaySuceessIconSide) / 2,
                                         kPaySuceessIconSide, kPaySuceessIconSide));
    return CGSizeMake(width + kLabelLeft + kRightMargin, kCardHeight);
}

std::shared_ptr<ZUVPaySuceessView> ZUVPaySuceessView::showFromValue(int64_t valueFrom, int64_t valueTo) {
    auto card = create();
    card->layer()->setShadowOpacity(0.36f);
    card->layer()->setShadowColor(UIColor::blackColor()->colorWithAlphaComponent(0.9));
    card->layer()->setShadowOffset(CGSizeMake(2.5, 2.5));
    auto window = UIApplication::sharedApplication()->keyWindow();
    // Without a key window the card is still returned, but nothing displays it.
    if (window) window->addSubview(card);

    CGSize size = card->configCalucateWidthFromValue(valueFrom, valueTo);
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    double restingTop = screen.height - ZUVCommonDefine::changeHeight(kBottomDistance) - kCardHeight;
    // Starts centred and 30 points below its resting place. On a screen 375 wide, a card of 138
    // gets x = 187.5 - 69 = 118.5.
    CGRect frame = CGRectMake(screen.width / 2 - size.width / 2, restingTop + kRiseIn, size.width, size.height);
    card->setFrame(frame);
    // Just the top changes, so the card slides straight up with no sideways move or resize.
    frame.origin.y = restingTop;
    UIView::animateWithDuration(
        kInDuration, [card, frame] { card->setFrame(frame); }, [card](bool) { card->beginAnimate(); });
    return card;
}

void ZUVPaySuceessView::beginAnimate() {
    auto self = std::static_pointer_cast<ZUVPaySuceessView>(sharedView());
    labelChange_ = UILabel::create();
    labelChange_->setFont(UIFont::boldSystemFontOfSize(20));
    labelChange_->setBackgroundColor(UIColor::clearColor());
    labelChange_->setTextAlignment(NSTextAlignmentCenter);
    bool spend = valueFrom_ > valueTo_;
    labelChange_->setTextColor(UIColor_Extend::colorWithRGBHex(spend ? kPaySuceessSpendColor : kPaySuceessGainColor));
    labelChange_->setText(changeText(valueFrom_, valueTo_));
    addSubview(labelChange_);
    labelChange_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(self);
        make.bottom.equalTo(self).offset(-kFloatStart);
    });
    // Lays the number out at its starting place now; otherwise the animated layout below would
    // also move it there from an empty frame.
    layoutIfNeeded();

    // The blocks work on this label itself, so they stay right even if labelChange_ comes to point
    // at another one.
    auto floating = labelChange_;
    // Changes the existing bottom constraint from 25 to 60 points above the card's bottom edge.
    // With a card 50 high, the number ends 10 points above its top. The move becomes visible
    // through layoutIfNeeded inside the animation.
    floating->mas_updateConstraints([&](ConstraintMaker& make) { make.bottom.equalTo(self).offset(-kFloatEnd); });
    UIView::animateWithDuration(
        kFloatDuration,
        [self, floating] {
            floating->setAlpha(0);
            self->layoutIfNeeded();
        },
        [self, floating](bool) {
            self->labelDesc_->setText(balanceText(self->valueTo_));
            floating->removeFromSuperview();
            // A later beginAnimate may have put a new label here, which must not be cleared by the
            // older run.
            if (self->labelChange_ == floating) self->labelChange_ = nullptr;
            // The new balance stays readable for the 0.5 second delay before the 0.3 second fade.
            // The whole appearance takes 0.25 + 1.0 + 0.5 + 0.3 = 2.05 seconds.
            UIView::animateWithDuration(
                kOutDuration, kStillDelay, UIViewAnimationOptionCurveLinear, [self] { self->setAlpha(0); },
                [self](bool) { self->removeFromSuperview(); });
        });
}
