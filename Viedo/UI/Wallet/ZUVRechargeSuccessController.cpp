/*
 * Builds and lays out a result screen with an icon, a heading and a two-coloured description. The
 * static presenter fills a new controller with the money and coins and hands it to a navigation
 * controller. When the view loads, the views are first created without text frames. One later pass
 * then picks the purchase or exchange wording from isTradeGoldCoin, measures it and positions
 * everything from that measurement. Nothing here lays the page out again, so values changed after
 * loading don't show.
 */
#include "UI/Wallet/ZUVRechargeSuccessController.h"

#include <algorithm>
#include <cstdio>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kAmountColor = 0xFFAB31;
constexpr double kGap = 10;
constexpr double kLeastMargin = 15;

// The highlight range is counted in UTF-16 units, not in the bytes of std::string. For
// "本次充值金额为6.0元，" and "+60Pivra币" it is {12, 9}, while the first part is 30 bytes long; byte counts
// would put the colour in the wrong place.
NSAttributedStringPtr twoParts(const std::string& first, const std::string& second) {
    return NSMutableAttributedString_Extention::attributeString(
        first + second, MakeSystemFont(14), NSRange{UTF16::length(first), UTF16::length(second)}, kAmountColor);
}

}  // namespace

bool ZUVRechargeSuccessController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The key has to stay equal to the action name that viewDidLoad gives to the "完成" button.
    // Names not found here fall through to the base class.
    static const ActionTable<ZUVRechargeSuccessController> actions{
        {"rechargeFinish", &ZUVRechargeSuccessController::rechargeFinish}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

NSAttributedStringPtr ZUVRechargeSuccessController::getRechargeMoney(double money, int64_t pivraCoin) {
    char first[96];
    std::snprintf(first, sizeof first, "本次充值金额为%.1f元，", money);
    return twoParts(first, "+" + std::to_string(pivraCoin) + "Pivra币");
}

NSAttributedStringPtr ZUVRechargeSuccessController::getTradeResultPivraCion(int64_t pivraCoin, int64_t goldCoin) {
    return twoParts("本次消耗" + std::to_string(pivraCoin) + "Pivra币，兑换", std::to_string(goldCoin) + "金币");
}

// Centres icon, gap and text as one block, then caps the margin at the scaled 70 and keeps it from
// falling under 15 when the text is wide. With a 375-point screen and 305-point text, the centred
// margin is 10, so the result is 15 as long as the scaled 70 is more than 10.
double ZUVRechargeSuccessController::iconMargin(double screenWidth, double textWidth) {
    const double margin = (screenWidth - kIconSide - kGap - textWidth) / 2;
    const double standard = ZUVCommonDefine::changeWidth(70);
    return margin >= standard ? standard : std::max(margin, kLeastMargin);
}

void ZUVRechargeSuccessController::presentRechargeResult(UIViewController& page, double money, int64_t coins,
                                                         std::function<void()> shown) {
    auto result = create();
    // isTradeGoldCoin keeps its default of false, so the page takes the purchase wording.
    result->rechargeMoney = money;
    result->newAddPivraCoin = coins;
    page.presentViewController(UINavigationController::createWithRootViewController(result), true, std::move(shown));
}

void ZUVRechargeSuccessController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    addRightTitle("完成", "rechargeFinish");
    // The views must exist before placeTexts, which dereferences the labels and reads the content
    // view's bounds.
    buildViews();
    placeTexts();
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, "A36", std::nullopt, nullptr);
}

void ZUVRechargeSuccessController::buildViews() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    scrollView_ = UIScrollView::create(CGRectMake(0, 0, screen.width, screen.height - 64));
    scrollView_->setBackgroundColor(UIColor::clearColor());
    // One point taller than the frame, so the page still scrolls and bounces although its content
    // fits.
    scrollView_->setContentSize(CGSizeMake(screen.width, screen.height - 64 + 1));
    scrollView_->showsVerticalScrollIndicator = false;
    view()->addSubview(scrollView_);

    const double contentHeight = ZUVCommonDefine::changeHeight(80) + 80;
    contentView_ = UIView::create(CGRectMake(0, 0, screen.width, contentHeight));
    contentView_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->addSubview(contentView_);

    successIcon_ = UIImageView::createWithImage(UIImage::imageNamed("recharge_success"));
    contentView_->addSubview(successIcon_);

    rechargeFinishLabel_ = UILabel::create();
    rechargeFinishLabel_->setFont(MakeSystemFont(17));
    rechargeFinishLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    rechargeFinishLabel_->setText(kRechargeHeading);
    contentView_->addSubview(rechargeFinishLabel_);

    rechareCoinDesLabel_ = UILabel::create();
    rechareCoinDesLabel_->setFont(MakeSystemFont(14));
    rechareCoinDesLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    // Zero means no line limit, which lets a long description wrap.
    rechareCoinDesLabel_->setNumberOfLines(0);
    contentView_->addSubview(rechareCoinDesLabel_);
}

void ZUVRechargeSuccessController::placeTexts() {
    rechargeFinishLabel_->setText(isTradeGoldCoin ? kTradeHeading : kRechargeHeading);
    auto description = isTradeGoldCoin ? getTradeResultPivraCion(pivraCoinAmount, goldCoinAmount)
                                       : getRechargeMoney(rechargeMoney, newAddPivraCoin);
    rechareCoinDesLabel_->setAttributedText(description);

    const double width = contentView_->bounds().size.width;
    const double height = contentView_->bounds().size.height;
    // This first measurement, at full width, only serves to choose the margin. The height is
    // measured again below, because the final column can be narrower and wrap into more lines: at
    // width 375 and margin 15 it is 360 - 65 = 295 points.
    const double measured = description->boundingRectWithSize(CGSizeMake(width, 1000), 0).size.width;
    const double margin = iconMargin(width, measured);
    const double iconTop = (height - kIconSide) / 2;
    successIcon_->setFrame(CGRectMake(margin, iconTop, kIconSide, kIconSide));
    const double textLeft = margin + kIconSide + kGap;
    rechargeFinishLabel_->setFrame(CGRectMake(textLeft, iconTop, std::max(0.0, width - 10 - textLeft), 20));
    const double textRight = width - margin;
    const double textWidth = std::max(0.0, textRight - textLeft);
    const double textHeight = description->boundingRectWithSize(CGSizeMake(textWidth, 1000), 0).size.height;
    // Starts 2 points below the 20-point heading, whose top is level with the icon's.
    rechareCoinDesLabel_->setFrame(CGRectMake(textLeft, iconTop + 20 + 2, textWidth, textHeight));
}

void ZUVRechargeSuccessController::rechargeFinish(const NSObjectPtr&) {
    if (auto navigation = navigationController()) {
        navigation->dismissViewControllerAnimated(true);
    } else {
        dismissViewControllerAnimated(true);
    }
}
