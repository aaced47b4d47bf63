/*
 * Runs two pages in one paging scroll view and keeps three values in step: the title view's
 * selectIndex, the scroll offset and pageShown_. A title tap goes through
 * clickTitleView_toScollPageToIndex, which starts the page at once while the scroll is still
 * moving. A finger drag arrives through scrollViewDidScroll instead, which feeds the offset to the
 * title view and starts the page when the offset lands on it. Both paths meet in
 * changePageToIndex. The pages exist only after viewDidLoad, so the tab bar's entry points test
 * controllerDynamic_ first.
 */
#include "UI/Follow/ZUVMainFollowController.h"

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Follow/ZUVDynamicController.h"
#include "UI/Follow/ZUVNewestController.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIScreen.h"
#include "UITabBarController.h"

namespace {

constexpr int64_t kFollowTabSlot = 1;
constexpr double kTitleViewWidth = 100;
constexpr double kTitleFontSize = 15;
constexpr double kTitleMaxScale = 1.1;

// Read from the screen at each call, so page offsets use the same width that viewDidLoad laid the
// pages out with.
double followScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

std::shared_ptr<ZUVMainFollowController> ZUVMainFollowController::sharedSelf() {
    return std::static_pointer_cast<ZUVMainFollowController>(shared_from_this());
}

std::shared_ptr<ZUVTitleView> ZUVMainFollowController::titleView() {
    if (titleView_) return titleView_;
    titleView_ = ZUVTitleView::create(CGRectMake(0, 0, kTitleViewWidth, ZUVTitleView::kHeight));
    auto appearance = titleView_->appearance();
    appearance->isShowBottomLine = false;
    appearance->isNeedScale = true;
    appearance->titleFont = UIFont::systemFontOfSize(kTitleFontSize);
    appearance->maxScaleRatio = kTitleMaxScale;
    // The order fixes the page numbers used throughout: index 0 is the feed, index 1 the suggested
    // users.
    titleView_->setItems({kDynamicTitle, kNewestTitle});
    // The title view belongs to this controller, so a strong pointer in its callback would keep
    // both alive for good.
    std::weak_ptr<ZUVMainFollowController> weak = sharedSelf();
    titleView_->clickCompletion = [weak](int64_t index, bool alreadySelected) {
        auto self = weak.lock();
        // A tap on the title already selected does nothing: no scroll, no restart of the page and
        // no second page-show event.
        if (self && !alreadySelected) self->clickTitleView_toScollPageToIndex(index);
    };
    return titleView_;
}

void ZUVMainFollowController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBackgroundColor));
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The pages fill what the bar leaves: on a screen 667 high, 667 - 64 = 603.
    const double pageHeight = screen.height - kBarHeight;

    scrollView_ = UIScrollView::create(CGRectMake(0, kBarHeight, screen.width, pageHeight));
    scrollView_->setPagingEnabled(true);
    // UIKit acts on a status-bar tap only when a single scroll view on screen accepts it, so the
    // sideways one stays out.
    scrollView_->scrollsToTop = false;
    scrollView_->setClipsToBounds(false);
    scrollView_->setBackgroundColor(UIColor::whiteColor());
    scrollView_->setDelegate(std::weak_ptr<UIScrollViewDelegate>(sharedSelf()));
    // Two pages wide and no height, so it scrolls sideways only. On a screen 375 wide the content
    // is 750 and the second page starts at x = 375.
    scrollView_->setContentSize(CGSizeMake(screen.width * 2, 0));
    root->addSubview(scrollView_);

    controllerDynamic_ = ZUVDynamicController::create();
    // Set before view() is first asked for, so the page has its delegate by the time its view
    // loads.
    controllerDynamic_->delegate = std::weak_ptr<ZUVDynamicControllerDelegate>(sharedSelf());
    addChildViewController(controllerDynamic_);
    controllerDynamic_->view()->setFrame(CGRectMake(0, 0, screen.width, pageHeight));
    scrollView_->addSubview(controllerDynamic_->view());

    controllerNewest_ = ZUVNewestController::create();
    addChildViewController(controllerNewest_);
    controllerNewest_->view()->setFrame(CGRectMake(screen.width, 0, screen.width, pageHeight));
    scrollView_->addSubview(controllerNewest_->view());

    // Needs both page controllers, as it uses them without a null test; call it only after the two
    // blocks above.
    scrollViewToTopStatus();
    configNavigationBar();
}

void ZUVMainFollowController::configNavigationBar() {
    auto navigationBar = bar();
    navigationBar->setBackgroundColor(UIColor::clearColor());
    navigationBar->addBlurveEffect();
    addZUVNavigationBar();
    navigationBar->setTitleView(titleView());
    navigationBar->bottomLine->setHidden(false);
}

void ZUVMainFollowController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // The first appearance picks the starting page; later ones only tell the page already selected
    // that it is back.
    if (!showed_) {
        showed_ = true;
        if (ZUVDataManager::hasLogined())
            controllerDynamic_->eventViewWillAppear();
        else
            switchToPage(1);
    } else if (titleView()->selectIndex() == 0) {
        controllerDynamic_->eventViewWillAppear();
    } else {
        controllerNewest_->eventViewWillAppear();
    }
    scrollViewToTopStatus();
}

// --- Sent by the main tab bar

void ZUVMainFollowController::eventForTapTabbarController() {
    // Only the feed takes this event. A selection that comes before viewDidLoad is dropped, since
    // there is no page yet.
    if (controllerDynamic_ && titleView()->selectIndex() == 0) controllerDynamic_->eventForTapTabbarController();
}

void ZUVMainFollowController::changeToolBarAgainSelect() {
    // Both pages are made together in viewDidLoad, so this one test covers controllerNewest_ too.
    if (!controllerDynamic_) return;
    const int64_t index = titleView()->selectIndex();
    if (index == 0)
        controllerDynamic_->changeToolBarAgainSelect();
    else
        controllerNewest_->changeToolBarAgainSelect();
    staticsPageShowEventByIndex(index);
}

void ZUVMainFollowController::changeIndexForUoloadVideo() {
    if (controllerDynamic_ && titleView()->selectIndex() == 1) switchToPage(0);
}

// --- Pages

void ZUVMainFollowController::switchToPage(int64_t index) {
    clickTitleView_toScollPageToIndex(index);
    titleView()->setSelectIndex(index);
}

void ZUVMainFollowController::clickTitleView_toScollPageToIndex(int64_t index) {
    // Page 1 on a screen 375 wide scrolls to (375, 0).
    scrollView_->setContentOffsetAnimated(CGPointMake(static_cast<double>(index) * followScreenWidth(), 0), true);
    changePageToIndex(index);
    staticsPageShowEventByIndex(index);
}

void ZUVMainFollowController::changePageToIndex(int64_t index) {
    // Noted before the page starts, so that scrollViewDidScroll can tell a page already started
    // from one just reached by a drag.
    pageShown_ = index;
    // Only the feed has to be stopped when it is left; going back to it stops nothing on the other
    // page.
    if (index != 0) {
        controllerDynamic_->stop();
        controllerNewest_->eventViewWillAppear();
    } else {
        controllerDynamic_->eventViewWillAppear();
    }
    scrollViewToTopStatus();
}

void ZUVMainFollowController::scrollViewToTopStatus() {
    const bool dynamicShown = titleView()->selectIndex() == 0;
    // A page may not have its table yet, so each is tested before its flag is set. The two flags
    // are opposites, which leaves one list at most to answer the tap.
    if (auto table = controllerDynamic_->tableView()) table->scrollsToTop = dynamicShown;
    if (auto table = controllerNewest_->tableView()) table->scrollsToTop = !dynamicShown;
}

void ZUVMainFollowController::staticsPageShowEventByIndex(int64_t index) {
    const std::string position = index == 0 ? kDynamicPageCode : kNewestPageCode;
    // Index 0 gives "A17:102" joined with "A18"; index 1 gives "A17:103" joined with "A19".
    const std::string route =
        JoinStatRoute(std::string(kTabPageCode) + ":" + std::to_string(kPageShowRouteBase + index), position);
    ZUVStatisticData::defaltStat()->trackEvent(kPageShowEvent, std::nullopt, position, route, nullptr);
}

// --- ZUVDynamicControllerDelegate

void ZUVMainFollowController::dynamicControllerClickToFollow() { switchToPage(1); }

bool ZUVMainFollowController::dynamicControllerShowingNow() {
    auto tabs = tabBarController();
    // All three must hold: a tab bar is there, the follow tab is selected in it, and the feed is
    // the selected page.
    return tabs && tabs->selectedIndex() == kFollowTabSlot && titleView()->selectIndex() == 0;
}

// --- The page scroll view

void ZUVMainFollowController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != scrollView_) return;
    const double offsetX = scrollView->contentOffset().x;
    auto titles = titleView();
    titles->scrollContentView(scrollView, offsetX);
    // An exact match means the scroll rests on the selected page. With a width of 375, an offset
    // of 200 matches neither 0 nor 375, so nothing starts in mid-drag.
    if (offsetX == static_cast<double>(titles->selectIndex()) * followScreenWidth()) {
        titles->scrollContentViewDidEnd();
        // A title switch started the page already; its scroll landing
        // there does not start it again.
        if (titles->selectIndex() != pageShown_) changePageToIndex(titles->selectIndex());
    }
}

void ZUVMainFollowController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == scrollView_) titleView()->scrollContentViewDidEnd();
}

// UIKit reports the end of an animated setContentOffset here, and the end of a finger's swipe in
// scrollViewDidEndDecelerating, so the titles need both.
void ZUVMainFollowController::scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == scrollView_) titleView()->scrollContentViewDidEnd();
}
