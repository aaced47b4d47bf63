/*
 * Builds the sign-in card and turns its taps into sign-ins or screen changes. show() configures
 * the shared presenter and hands it a new card sized for the screen; initWithFrame creates the
 * items and buttons, then fixes their layout from the card's width and from whether WeChat is
 * installed at that moment. Taps and button presses arrive by action name through lookupAction.
 * Each handler starts its work first and dismisses the card last, since the navigation choices may
 * need the window the card is in.
 */
#include "UI/Account/ZUVLoginRegisterView.h"

#include "App/AppDelegate.h"
#include "App/Router/ZUVJumpTool.h"
#include "Common/PopView/ZUVPopTool.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVAccountScreen.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Account/ZUVRegisterViewController.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIStoryboard.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

namespace {

constexpr uint32_t kCardBackground = 0xF5F5F5;
constexpr uint32_t kCardRed = 0xE6453C;
constexpr double kCardCornerRadius = 10;
constexpr double kCardLinkFontSize = 14;
constexpr double kCardRegisterFontSize = 17;
constexpr double kCardRegisterCornerRadius = 5;
constexpr double kCardButtonSideInset = 15;
constexpr double kCardLinkBottomInset = 5;
constexpr double kCardButtonGap = 5;
constexpr double kCardLinkHeightRatio = 0.16;
constexpr double kCardOtherLinkHeight = 49;
constexpr double kCardItemTop = 25;
constexpr double kCardItemBottomAboveRegister = 27;
constexpr double kCardItemSideInset = 25;

}  // namespace

void ZUVLoginRegisterView::show() {
    auto presenter = ZUVPopTool::shareInstance();
    presenter->shadeBackgroundType = ZUVPopTool::kShadeFlat;
    presenter->setCloseButtonType(ZUVPopTool::kCloseButtonTopRight);
    presenter->showPopView(loginRegisterView(), true);
}

// Where isPhone() holds, the card is the screen width less 35 and keeps the 305 by 230
// proportions: a screen 375 wide gives a card 340 wide and about 256.4 high. Other screens get 305
// by 230 as it is.
std::shared_ptr<ZUVLoginRegisterView> ZUVLoginRegisterView::loginRegisterView() {
    if (!ZUVAccountScreen::isPhone()) return create(CGRectMake(0, 0, kOtherWidth, kOtherHeight));
    double width = UIScreen::mainScreen()->bounds().size.width - 35;
    return create(CGRectMake(0, 0, width, width * kOtherHeight / kOtherWidth));
}

std::shared_ptr<ZUVLoginRegisterView> ZUVLoginRegisterView::create(CGRect frame) {
    return createObject<ZUVLoginRegisterView>([&](ZUVLoginRegisterView& view) { return view.initWithFrame(frame); });
}

// The names must match, colon included, the strings given to addItem and addTarget. A name outside
// the table goes on to UIView.
bool ZUVLoginRegisterView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVLoginRegisterView> actions{
        {"weChatDidClicked", &ZUVLoginRegisterView::weChatDidClicked},
        {"qqDidClicked", &ZUVLoginRegisterView::qqDidClicked},
        {"weiboDidClicked", &ZUVLoginRegisterView::weiboDidClicked},
        {"registerBtnDidClicked:", &ZUVLoginRegisterView::registerBtnDidClicked},
        {"loginBtnDidClicked:", &ZUVLoginRegisterView::loginBtnDidClicked},
    };
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

// The frame needs its final width here: layoutButtons and layoutItems turn the current bounds into
// fixed constants, which a later resize of the card doesn't recompute.
bool ZUVLoginRegisterView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kCardBackground));
    layer()->setCornerRadius(kCardCornerRadius);

    weChatBtn_ = addItem("wechat", kWeChatTitle, "weChatDidClicked");
    qqBtn_ = addItem("qqlogo", kQQTitle, "qqDidClicked");
    weiboBtn_ = addItem("weibo", kWeiboTitle, "weiboDidClicked");

    loginBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    loginBtn_->titleLabel()->setFont(MakeSystemFont(kCardLinkFontSize));
    // Attributed text without a colour of its own is black, as on the phone.
    loginBtn_->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
    loginBtn_->setAttributedTitle(NSMutableAttributedString_Extention::getColorStr(), UIControlStateNormal);
    loginBtn_->addTarget(shared_from_this(), "loginBtnDidClicked:", UIControlEventTouchUpInside);
    addSubview(loginBtn_);

    registerBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    registerBtn_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kCardRed));
    registerBtn_->setTitle(kRegisterTitle, UIControlStateNormal);
    registerBtn_->titleLabel()->setFont(MakeSystemFont(kCardRegisterFontSize));
    registerBtn_->layer()->setCornerRadius(kCardRegisterCornerRadius);
    registerBtn_->setClipsToBounds(true);
    registerBtn_->addTarget(shared_from_this(), "registerBtnDidClicked:", UIControlEventTouchUpInside);
    addSubview(registerBtn_);

    // Runs after the views are in the card, because constraints between views need a common
    // ancestor, and before layoutItems, which hangs the items on the register button.
    layoutButtons();
    layoutItems(SocialPlatform::shared()->isWXAppInstalled());
    return true;
}

std::shared_ptr<ZUVLoginItemView> ZUVLoginRegisterView::addItem(const std::string& image, const std::string& title,
                                                                 const std::string& action) {
    auto item = ZUVLoginItemView::create();
    item->imageView()->setImage(UIImage::imageNamed(image));
    item->labelDesc()->setText(title);
    item->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), action));
    addSubview(item);
    return item;
}

// Stacks the two buttons from the bottom up, the register button copying the link's size. A card
// 340 wide on a phone gives 340 - 30 = 310 by 310 * 0.16 = 49.6; the fixed 305 card gives 275 by
// 49.
void ZUVLoginRegisterView::layoutButtons() {
    auto card = std::static_pointer_cast<UIView>(shared_from_this());
    double linkWidth = bounds().size.width - 2 * kCardButtonSideInset;
    double linkHeight = ZUVAccountScreen::isPhone() ? linkWidth * kCardLinkHeightRatio : kCardOtherLinkHeight;
    loginBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(card).offset(-kCardLinkBottomInset);
        make.left.equalTo(card).offset(kCardButtonSideInset);
        make.right.equalTo(card).offset(-kCardButtonSideInset);
        make.height.equalTo(linkHeight);
    });
    registerBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(loginBtn_->mas_top()).offset(-kCardButtonGap);
        (make.width | make.height | make.centerX).equalTo(loginBtn_);
    });
}

// Places the items in one row, three with WeChat and two without. Call it once per card: the
// branch without WeChat drops that item for good, and a second call would add to constraints
// already made.
void ZUVLoginRegisterView::layoutItems(bool weChatInstalled) {
    auto card = std::static_pointer_cast<UIView>(shared_from_this());
    double width = bounds().size.width;
    auto placeVertically = [&](ConstraintMaker& make) {
        make.width.equalTo(kItemWidth);
        make.top.equalTo(card).offset(kCardItemTop);
        make.bottom.equalTo(registerBtn_->mas_top()).offset(kCardItemBottomAboveRegister);
    };
    if (weChatInstalled) {
        // What is left after both side insets and three items, split into two gaps: for a card 340
        // wide, (340 - 50 - 165) / 2 = 62.5.
        double gap = (width - 2 * kCardItemSideInset - 3 * kItemWidth) / 2;
        weChatBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
            placeVertically(make);
            make.left.equalTo(card).offset(kCardItemSideInset);
        });
        qqBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
            placeVertically(make);
            make.left.equalTo(weChatBtn_->mas_right()).offset(gap);
        });
        // Pinned to the card's right edge instead of to QQ; the gap works out the same, as 25 + 55
        // + 62.5 + 55 + 62.5 + 55 + 25 = 340.
        weiboBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
            placeVertically(make);
            make.right.equalTo(card).offset(-kCardItemSideInset);
        });
        return;
    }
    weChatBtn_->removeFromSuperview();
    weChatBtn_.reset();
    // Three equal margins around two items: for a card 340 wide, (340 - 110) / 3 is about 76.7.
    double margin = (width - 2 * kItemWidth) / 3;
    qqBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        placeVertically(make);
        make.left.equalTo(card).offset(margin);
    });
    weiboBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        placeVertically(make);
        make.left.equalTo(qqBtn_->mas_right()).offset(margin);
    });
}

void ZUVLoginRegisterView::closeCard() { ZUVPopTool::shareInstance()->dismissWithBlock(nullptr); }

// The sign-in belongs to the shared service, whose callbacks hold no reference to the card, so
// closing the card right away doesn't stop it.
void ZUVLoginRegisterView::weChatDidClicked() {
    ZUVLoginService::shareInstance()->loginByWeChat();
    closeCard();
}

void ZUVLoginRegisterView::qqDidClicked() {
    ZUVLoginService::shareInstance()->loginByQQ();
    closeCard();
}

void ZUVLoginRegisterView::weiboDidClicked() {
    ZUVLoginService::shareInstance()->loginByWeiBo();
    closeCard();
}

std::shared_ptr<UIViewController> ZUVLoginRegisterView::windowRootViewController() const {
    // Null while the card is in no window, hence the lookup before closeCard() in both callers.
    auto cardWindow = window();
    return cardWindow ? cardWindow->rootViewController() : nullptr;
}

void ZUVLoginRegisterView::registerBtnDidClicked() {
    auto storyboard = UIStoryboard::storyboardWithName(ZUVRegisterViewController::kStoryboard);
    auto page = storyboard ? storyboard->instantiateViewControllerWithIdentifier(
                                 ZUVRegisterViewController::kSceneIdentifier)
                           : nullptr;
    std::shared_ptr<UINavigationController> navigation = AppDelegate::shared()->tmpNavi();
    // The cast yields null when the root isn't a navigation controller; then nothing is pushed and
    // the card still closes.
    if (!navigation) navigation = std::dynamic_pointer_cast<UINavigationController>(windowRootViewController());
    if (page && navigation) navigation->pushViewController(page, true);
    closeCard();
}

void ZUVLoginRegisterView::loginBtnDidClicked() {
    // The presenter may be any view controller here, so the window's root is taken without the
    // cast that registration needs.
    std::shared_ptr<UIViewController> presenter = AppDelegate::shared()->tmpNavi();
    if (!presenter) presenter = windowRootViewController();
    ZUVJumpTool::shareInstance()->jumpToLoginViewByController(presenter, Value());
    closeCard();
}
