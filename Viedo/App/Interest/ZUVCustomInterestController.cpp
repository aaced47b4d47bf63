/*
 * Runs the two-page onboarding, gender first and interests second, and then replaces itself with
 * the main screen. The tabs, the start button and the paging stay locked until the gender page
 * reports a choice, which also starts the loading of the categories. Starting sends the gender,
 * then stores the category order and sends the ticked ids, each request being tried at most twice,
 * so a failing server cannot hold the user here. Skipping goes straight to the main screen, and a
 * tapped launch ad goes there with its ad attached. enabled_ guards the choice, finishing_ the
 * sending, and currentSelectIndex remembers the page for the leave event.
 */
#include "App/Interest/ZUVCustomInterestController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "App/Ads/ZUVLaunchAdView.h"
#include "App/Ads/ZUVLaunchAdvManager.h"
#include "App/AppDelegate.h"
#include "App/Interest/ZUVCustomInterestFailedCell.h"
#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/Interest/ZUVCustomVtTypes.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/Upgrade/ZUVAlertUpdate.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UIColor.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

constexpr double kOnboardingBarHeight = 104;
constexpr double kOnboardingTitleTop = 32;
constexpr double kOnboardingTitleHeight = 24;
constexpr double kOnboardingTitleFontSize = 20;
constexpr double kOnboardingTabGap = 3;  // between the title and the tabs
constexpr double kOnboardingTabWidth = 100;
constexpr double kOnboardingButtonHeight = 40;
constexpr double kOnboardingTabFontSize = 14;
constexpr double kOnboardingTabTitleInset = 15;
constexpr double kOnboardingSkipWidth = 150;
constexpr double kOnboardingStartWidth = 140;
constexpr double kOnboardingStartFontSize = 16;
constexpr double kOnboardingStartGap = 15;  // between the pages and the start button
constexpr uint32_t kOnboardingAccent = 0xE6453C;
constexpr uint32_t kOnboardingStartDisabled = 0xD9D9D9;
constexpr uint32_t kOnboardingGreyText = 0x999999;
constexpr uint32_t kOnboardingTabOther = 0xFFC0BD;
constexpr int64_t kGenderLeavePosition = 104;
constexpr int64_t kInterestLeavePosition = 102;

CGSize onboardingScreen() { return UIScreen::mainScreen()->bounds().size; }

std::shared_ptr<UIButton> onboardingButton(CGRect frame, const std::string& title, double fontSize) {
    auto button = UIButton::create(frame);
    button->setTitle(title, UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(fontSize));
    return button;
}

// The vtids as the server takes them: "[3,5,12]".
std::string vtidList(const std::vector<std::shared_ptr<ZUVCustomVtTypes>>& ticked) {
    // The text is empty only before the first id, so commas fall between ids and none leads or
    // trails. An empty list would give "[]", but afterGender() does not call this without a ticked
    // category.
    std::string joined;
    for (const auto& item : ticked) {
        if (!joined.empty()) joined += ",";
        joined += std::to_string(item->vtid);
    }
    return "[" + joined + "]";
}

// The shared way out for gotoApp() and a tapped ad. The upgrade card is called up after the root
// has changed, since a new root could otherwise cover it.
void replaceRootByTabBar(const std::shared_ptr<ZUVMainTabBarController>& tabBar) {
    auto app = AppDelegate::shared();
    if (auto window = app ? app->window() : nullptr)
        window->setRootViewController(ZUVBaseNavigationController::createWithRootViewController(tabBar));
    // An upgrade card shown meanwhile stays in front.
    ZUVAlertUpdate::updateShow();
}

}  // namespace

// These names must match the strings given to addTarget() in buildBars(); anything else is looked
// up in the base class.
bool ZUVCustomInterestController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCustomInterestController> actions{
        {"clickButtonSex", &ZUVCustomInterestController::clickButtonSex},
        {"clickButtonInterest", &ZUVCustomInterestController::clickButtonInterest},
        {"clickChooseGotoApp", &ZUVCustomInterestController::clickChooseGotoApp},
        {"clickIgnoreCustomInterest", &ZUVCustomInterestController::clickIgnoreCustomInterest},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::weak_ptr<ZUVCustomInterestController> ZUVCustomInterestController::weakSelf() {
    return std::static_pointer_cast<ZUVCustomInterestController>(shared_from_this());
}

// The bars and pages must exist before the two config calls, which use the buttons and the scroll
// view without a null check. The page therefore starts locked, with the gender tab highlighted and
// the gender page reported.
void ZUVCustomInterestController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Counted as shown at once: leaving the app on this page still counts.
    ZUVCustomInterestModel::configCustomInterestShow();
    view()->setBackgroundColor(UIColor::whiteColor());
    buildBars();
    buildPages();
    configCustomInterestEnabled(false);
    configPageLook(0);
    reportPage(0);
    showAd();
}

void ZUVCustomInterestController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    ZUVLaunchAdView::changePositionToFront();
}

void ZUVCustomInterestController::buildBars() {
    CGSize screen = onboardingScreen();
    barView = UIView::create(CGRectMake(0, 0, screen.width, kOnboardingBarHeight));
    barView->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kOnboardingAccent));
    view()->addSubview(barView);
    auto title = UILabel::create(CGRectMake(0, kOnboardingTitleTop, screen.width, kOnboardingTitleHeight));
    title->setText("“定制懂你的Quavel视频”");
    title->setTextColor(UIColor::whiteColor());
    title->setFont(MakeSystemFont(kOnboardingTitleFontSize));
    title->setTextAlignment(NSTextAlignmentCenter);
    barView->addSubview(title);

    auto target = shared_from_this();
    // The tabs start at 32 + 24 + 3 = 59 and are 40 high, so they end at 99, inside the bar's 104.
    double tabTop = kOnboardingTitleTop + kOnboardingTitleHeight + kOnboardingTabGap;
    buttonSex = onboardingButton(
        CGRectMake(screen.width / 2 - kOnboardingTabWidth, tabTop, kOnboardingTabWidth, kOnboardingButtonHeight),
        "1.选择性别", kOnboardingTabFontSize);
    // The two tabs meet at the middle of the screen. This one aligns its title right and the other
    // one left, each 15 from the centre line, which leaves 30 between the texts.
    buttonSex->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    buttonSex->setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, kOnboardingTabTitleInset));
    buttonSex->addTarget(target, "clickButtonSex", UIControlEventTouchUpInside);
    barView->addSubview(buttonSex);
    buttonInterest = onboardingButton(
        CGRectMake(screen.width / 2, tabTop, kOnboardingTabWidth, kOnboardingButtonHeight), "2.选择兴趣",
        kOnboardingTabFontSize);
    buttonInterest->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    buttonInterest->setTitleEdgeInsets(UIEdgeInsetsMake(0, kOnboardingTabTitleInset, 0, 0));
    buttonInterest->addTarget(target, "clickButtonInterest", UIControlEventTouchUpInside);
    barView->addSubview(buttonInterest);

    // The skip button sits on the bottom edge and the start button directly above it. On a screen
    // 667 high they begin at 627 and 587.
    buttonSkip = onboardingButton(CGRectMake((screen.width - kOnboardingSkipWidth) / 2,
                                             screen.height - kOnboardingButtonHeight, kOnboardingSkipWidth,
                                             kOnboardingButtonHeight),
                                  "跳过，先随便看", kOnboardingTabFontSize);
    buttonSkip->setTitleColor(UIColor_Extend::colorWithRGBHex(kOnboardingGreyText), UIControlStateNormal);
    buttonSkip->addTarget(target, "clickIgnoreCustomInterest", UIControlEventTouchUpInside);
    view()->addSubview(buttonSkip);

    buttonGotoApp = onboardingButton(CGRectMake((screen.width - kOnboardingStartWidth) / 2,
                                                screen.height - 2 * kOnboardingButtonHeight, kOnboardingStartWidth,
                                                kOnboardingButtonHeight),
                                     "开始体验", kOnboardingStartFontSize);
    buttonGotoApp->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // The button is disabled until a gender is chosen, so this colour is the one seen first,
    // together with the grey background from configCustomInterestEnabled().
    buttonGotoApp->setTitleColor(UIColor_Extend::colorWithRGBHex(kOnboardingGreyText), UIControlStateDisabled);
    buttonGotoApp->layer()->setCornerRadius(kOnboardingButtonHeight / 2);
    buttonGotoApp->setClipsToBounds(true);
    buttonGotoApp->addTarget(target, "clickChooseGotoApp", UIControlEventTouchUpInside);
    view()->addSubview(buttonGotoApp);
}

// Lays both pages side by side in a paging scroll view two screens wide. The page height comes
// from the failed cell, so changing that cell's height resizes both pages.
void ZUVCustomInterestController::buildPages() {
    CGSize screen = onboardingScreen();
    double pageHeight = ZUVCustomInterestFailedCell::heightCell();
    baseScrollView = UIScrollView::create(CGRectMake(0, kOnboardingBarHeight, screen.width, pageHeight));
    baseScrollView->setPagingEnabled(true);
    baseScrollView->showsHorizontalScrollIndicator = false;
    baseScrollView->scrollsToTop = false;
    baseScrollView->setContentSize(CGSizeMake(2 * screen.width, pageHeight));
    // From here on scrolling calls back into this object, which is why the buttons that
    // configPageLook() touches are built earlier, in buildBars().
    baseScrollView->setDelegate(std::weak_ptr<UIScrollViewDelegate>(
        std::static_pointer_cast<ZUVCustomInterestController>(shared_from_this())));
    view()->addSubview(baseScrollView);

    controllerGender = ZUVCustomInterestGenderController::create();
    controllerInterest = ZUVCustomInterestInterestController::create();
    int64_t page = 0;
    // The post-increment puts the first child at x = 0 and the second at one screen width, for
    // example 375. Code elsewhere relies on this order: page 0 is gender, page 1 interests. Each
    // child is added to the parent before its view is, and is told of the move last, as view
    // controller containment asks.
    for (const std::shared_ptr<ZUVBaseViewController>& child :
         {std::static_pointer_cast<ZUVBaseViewController>(controllerGender),
          std::static_pointer_cast<ZUVBaseViewController>(controllerInterest)}) {
        addChildViewController(child);
        child->view()->setFrame(CGRectMake(static_cast<double>(page++) * screen.width, 0, screen.width, pageHeight));
        baseScrollView->addSubview(child->view());
        child->didMoveToParentViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
    }
    // This link delivers the gender choice to customInterestGenderControllerChangeGender(), the
    // only place that unlocks the page.
    controllerGender->delegate = std::static_pointer_cast<ZUVCustomInterestController>(shared_from_this());
}

// Without ad info this does nothing. The tap callback holds the page weakly, because the ad may
// outlast it.
void ZUVCustomInterestController::showAd() {
    if (!adInfo_) return;
    auto weak = weakSelf();
    ZUVLaunchAdView::showAdInfo(adInfo_, [weak](int64_t, const std::shared_ptr<ZUVLaunchAdInfo>& tapped) {
        if (auto self = weak.lock()) self->showEventAdInfoToShow(tapped);
    });
    ZUVLaunchAdvManager::sharedAdManager()->configUserDefaultLaunchAdinfo(adInfo_);
}

// One switch for everything that depends on a gender choice. enabled_ repeats the state for the
// click handlers, which test it themselves. The skip button is left out, so skipping works from
// the start.
void ZUVCustomInterestController::configCustomInterestEnabled(bool enabled) {
    enabled_ = enabled;
    buttonGotoApp->setBackgroundColor(
        UIColor_Extend::colorWithRGBHex(enabled ? kOnboardingAccent : kOnboardingStartDisabled));
    buttonGotoApp->setEnabled(enabled);
    buttonSex->setEnabled(enabled);
    buttonInterest->setEnabled(enabled);
    baseScrollView->setScrollEnabled(enabled);
}

// Index 0 and anything below it count as the gender page, so pulling past the left edge, which
// gives -1, does not change the look. The skip button is hidden on the interests page.
void ZUVCustomInterestController::configPageLook(int64_t index) {
    auto white = UIColor::whiteColor();
    auto other = UIColor_Extend::colorWithRGBHex(kOnboardingTabOther);
    bool first = index <= 0;
    // Both states: the tabs are disabled until a gender is chosen.
    for (uint64_t state : {UIControlStateNormal, UIControlStateDisabled}) {
        buttonSex->setTitleColor(first ? white : other, state);
        buttonInterest->setTitleColor(first ? other : white, state);
    }
    buttonSkip->setHidden(!first);
}

void ZUVCustomInterestController::reportPage(int64_t index) {
    // The leave event tells the page last reported, however it was reached.
    currentSelectIndex = index;
    const char* code = index == 0 ? kGenderPageCode : kInterestPageCode;
    ZUVStatisticData::defaltStat()->trackEvent(kPageShownEvent, std::nullopt, std::string(code), std::string(code),
                                               nullptr);
}

// The position is the page code, a colon and a number: the code ends in ":104" when the gender
// page was reported last, and in ":102" for the other page.
void ZUVCustomInterestController::reportLeave() {
    bool first = currentSelectIndex == 0;
    std::string position = std::string(first ? kGenderPageCode : kInterestPageCode) + ":" +
                           std::to_string(first ? kGenderLeavePosition : kInterestLeavePosition);
    ZUVStatisticData::defaltStat()->trackEvent(kLeaveEvent, std::nullopt, position, std::nullopt, nullptr);
}

// An animated offset sends scrollViewDidScroll(), which recolours the tabs on the way, but not the
// end of dragging or decelerating. Callers therefore have to report the page themselves.
void ZUVCustomInterestController::scrollToPage(int64_t index) {
    baseScrollView->setContentOffsetAnimated(
        CGPointMake(static_cast<double>(index) * onboardingScreen().width, 0), true);
}

// --- Tabs, paging and the gender page

void ZUVCustomInterestController::clickButtonSex() {
    if (!enabled_) return;
    scrollToPage(0);
    reportPage(0);
}

void ZUVCustomInterestController::clickButtonInterest() {
    if (!enabled_) return;
    scrollToPage(1);
    reportPage(1);
}

// Runs for each change the gender page reports, so the interests are asked to load again when the
// user returns and chooses anew. Scrolling by code works although paging by hand is still locked
// at the first choice.
void ZUVCustomInterestController::customInterestGenderControllerChangeGender() {
    scrollToPage(1);
    controllerInterest->configBeginToLoadData();
    configCustomInterestEnabled(true);
    reportPage(1);
}

// Adding half a width rounds to the nearest page, so the tabs change colour at the halfway point.
// With a width of 375, an offset of 187 gives 374.5 / 375, page 0, and 188 gives 375.5 / 375, page
// 1. The lower bound of 1 prevents a division by zero.
void ZUVCustomInterestController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    double width = onboardingScreen().width;
    double index = std::floor((scrollView->contentOffset().x + width / 2) / std::max(width, 1.0));
    configPageLook(static_cast<int64_t>(index));
}

// A drag released without momentum is not followed by a deceleration, so the page is reported from
// here. With momentum the report waits for the other callback, which avoids sending it twice.
void ZUVCustomInterestController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                           bool decelerate) {
    if (!decelerate) scrollViewDidEndDecelerating(scrollView);
}

// No half width is added here, because paging comes to rest on a whole page: with a width of 375,
// offset 0 gives page 0 and 375 gives page 1.
void ZUVCustomInterestController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    double width = std::max(onboardingScreen().width, 1.0);
    auto page = static_cast<int64_t>(std::floor(scrollView->contentOffset().x / width));
    reportPage(page);
}

// --- Leaving

void ZUVCustomInterestController::clickIgnoreCustomInterest() {
    // Once the start button has begun sending, a tap on skip is ignored, so the leave event is not
    // sent again and the running requests finish the page.
    if (finishing_) return;
    reportLeave();
    gotoApp();
}

// The flag is set before anything is sent, so a second tap cannot start another round of requests.
// The progress display stays up across both requests until gotoApp() takes it down.
void ZUVCustomInterestController::clickChooseGotoApp() {
    // Only after a gender choice, and once.
    if (!enabled_ || finishing_) return;
    finishing_ = true;
    reportLeave();
    ZUVProgressHUD::showProgressWithStatus(kConfiguringText);
    sendGender(false);
}

// The argument tells whether this is already the second attempt. A failed first answer calls the
// method again with true, and the second answer leads on to afterGender() whatever it says. If the
// page has gone when an answer comes, the chain ends there.
void ZUVCustomInterestController::sendGender(bool retried) {
    Json parameters = {{"gender", controllerGender->typeGender}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kSetGenderKey, parameters,
        [weak, retried](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            if ((exchanged && result && result->success) || retried)
                self->afterGender();
            else
                self->sendGender(true);
        });
}

// Splits the categories by their tick, keeping the loaded order within each group. A list that
// never arrived counts as nothing ticked; the app then opens with the stored category bar
// untouched and no interests sent.
void ZUVCustomInterestController::afterGender() {
    std::vector<std::shared_ptr<ZUVCustomVtTypes>> ticked;
    std::vector<std::shared_ptr<ZUVCustomVtTypes>> unticked;
    if (controllerInterest->arrayItems)
        for (const auto& item : *controllerInterest->arrayItems) (item->selected ? ticked : unticked).push_back(item);
    if (ticked.empty()) {
        gotoApp();
        return;
    }
    // The ticked categories lead the home category bar.
    std::vector<std::shared_ptr<ZUVBarItem>> barItems;
    // The size before the insertion is the next free index, so numbering runs on across both
    // groups. With A, B, C, D loaded and B and D ticked, the order becomes B 0, D 1, A 2, C 3.
    for (const auto* group : {&ticked, &unticked}) {
        for (const auto& item : *group) {
            auto barItem = ZUVBarItem::itemVtid(item->vtid, item->name);
            barItem->imgIconUrl = item->imgUrl;
            barItem->sortindex = static_cast<int64_t>(barItems.size());
            barItems.push_back(barItem);
        }
    }
    // The order is marked as the user's own only when the items were stored. The ids go to the
    // server in either case, as the two do not depend on each other.
    if (ZUVDbBarItem::insertBarItems(barItems)) ZUVDbBarItem::configIsSortByUser(true);
    sendInterests(vtidList(ticked), false);
}

// Works like sendGender(), with one repeat and then onward regardless. The id text is captured by
// value, so the second attempt sends the same selection as the first.
void ZUVCustomInterestController::sendInterests(const std::string& vtids, bool retried) {
    Json parameters = {{"vtids", vtids}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kLikeVideoTypeKey, parameters,
        [weak, vtids, retried](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                               const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            if ((exchanged && result && result->success) || retried)
                self->gotoApp();
            else
                self->sendInterests(vtids, true);
        });
}

// The common end of skipping, of starting without ticks and of the finished requests. The progress
// display is dismissed before the root changes, so it does not remain over the main screen.
void ZUVCustomInterestController::gotoApp() {
    ZUVProgressHUD::dismissProgress();
    auto self = shared_from_this();  // the window lets go of this page below
    replaceRootByTabBar(ZUVMainTabBarController::create());
}

// A tap without ad info, or on an ad that is only for show, leaves the onboarding as it is.
// Otherwise the main screen opens at once, without sending a gender or interests and without the
// leave event.
void ZUVCustomInterestController::showEventAdInfoToShow(const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
    if (!adInfo || adInfo->onlyForShow()) return;
    ZUVProgressHUD::dismissProgress();
    auto self = shared_from_this();
    auto tabBar = ZUVMainTabBarController::create();
    // Its own show-ad flag stays off, so it opens the ad's target once shown.
    tabBar->setAdInfo(adInfo);
    replaceRootByTabBar(tabBar);
}
