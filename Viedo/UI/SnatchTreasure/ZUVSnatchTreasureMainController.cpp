/*
 * Hosts two child pages in a horizontal pager below a bar with tabs, and keeps tabs and pager in
 * step in both directions. A tab tap scrolls the pager, and the pager's scroll callbacks drive the
 * tabs, so the tap path ends in the same code as a swipe. Page index 0 or 1 ties together the tab
 * titles, the page frames and the reported page code, so their order must match. selfWidth_ is the
 * unit of all paging sums and is set before any view is built.
 */
#include "UI/SnatchTreasure/ZUVSnatchTreasureMainController.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UIScreen.h"

namespace {

// Sets the content width and the loop in layoutPages; a further page also needs an entry in its
// array, a tab title and a page code.
constexpr int64_t kPageCount = 2;

}  // namespace

void ZUVSnatchTreasureMainController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Has to come before the two setup calls, since the page frames and the bar take their width
    // from it.
    selfWidth_ = UIScreen::mainScreen()->bounds().size.width - kWidthRoom;
    setupSubViews();
    configNavBar();
    // The first page is shown without any scrolling, so its event is sent by hand.
    eventShowPage(0);
}

void ZUVSnatchTreasureMainController::setupSubViews() {
    auto root = view();
    scrollView_ = UIScrollView::create();
    scrollView_->setPagingEnabled(true);
    // On iOS a tap on the status bar scrolls to the top only when a single visible scroll view
    // allows it, so the pager steps aside for a list inside a page.
    scrollView_->scrollsToTop = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    scrollView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    // Weak, as the controller owns the scroll view. Callbacks may come before the tabs exist,
    // which is why they check titleView_.
    scrollView_->setDelegate(
        std::weak_ptr<UIScrollViewDelegate>(std::static_pointer_cast<ZUVSnatchTreasureMainController>(shared_from_this())));
    root->addSubview(scrollView_);
    scrollView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(root);
        make.top.equalTo(root).offset(kBarHeight);
    });
    allSnatchTreasureVc_ = ZUVAllSnatchTresaureController::create();
    mySnatchTreasureVc_ = ZUVMySnatchTreasureController::create();
    addPage(allSnatchTreasureVc_);
    addPage(mySnatchTreasureVc_);
    layoutPages();
}

void ZUVSnatchTreasureMainController::addPage(const std::shared_ptr<ZUVBaseViewController>& page) {
    auto self = std::static_pointer_cast<UIViewController>(shared_from_this());
    // The parent link comes first, then the view, then didMoveToParentViewController. Adding the
    // child already sends the "will move" call, so just the closing one is made here.
    addChildViewController(page);
    scrollView_->addSubview(page->view());
    page->didMoveToParentViewController(self);
}

void ZUVSnatchTreasureMainController::viewDidLayoutSubviews() {
    ZUVBaseViewController::viewDidLayoutSubviews();
    layoutPages();
}

void ZUVSnatchTreasureMainController::layoutPages() {
    // The opener sizes the view after it has loaded: the pages follow the
    // pager's height, one page width each.
    const double height = std::max(0.0, view()->bounds().size.height - kBarHeight);
    // Height 0 rules out vertical scrolling. On a screen of 375 the page width is 345, the content
    // is 690 wide and the second page starts at 345.
    scrollView_->setContentSize(CGSizeMake(selfWidth_ * kPageCount, 0));
    const std::shared_ptr<ZUVBaseViewController> pages[] = {allSnatchTreasureVc_, mySnatchTreasureVc_};
    for (int64_t index = 0; index < kPageCount; ++index) {
        const CGRect frame = CGRectMake(static_cast<double>(index) * selfWidth_, 0, selfWidth_, height);
        // Equal frames are skipped, as this runs on every layout pass and would otherwise set the
        // pages' frames again for nothing.
        if (pages[index]->view()->frame() != frame) pages[index]->view()->setFrame(frame);
    }
}

void ZUVSnatchTreasureMainController::configNavBar() {
    customNavibar_ = ZUVNavigationBar::create(CGRectMake(0, 0, selfWidth_, kBarHeight));
    customNavibar_->setBackgroundColor(UIColor::whiteColor());
    if (customNavibar_->bottomLine) customNavibar_->bottomLine->setHidden(false);
    customNavibar_->addSubview(titleView());
    view()->addSubview(customNavibar_);
}

const std::shared_ptr<ZUVTitleView>& ZUVSnatchTreasureMainController::titleView() {
    if (titleView_) return titleView_;
    const double screenWidth = UIScreen::mainScreen()->bounds().size.width;
    // The 200 is the tab width 170 plus the 30 points left free, which centres the tabs in the
    // bar: on a screen of 375, x is 87.5 and the middle is 172.5, half of 345.
    titleView_ = ZUVTitleView::create(CGRectMake((screenWidth - 200) * 0.5, 0, kTitleWidth, kBarHeight));
    titleView_->appearance()->superMaxWidth = screenWidth - kWidthRoom;
    titleView_->setItems({kAllTitle, kMineTitle});
    std::weak_ptr<ZUVSnatchTreasureMainController> weak =
        std::static_pointer_cast<ZUVSnatchTreasureMainController>(shared_from_this());
    // The controller owns the tabs and they own this closure, so a strong capture would form a
    // cycle. A tap on the selected tab starts no scroll.
    titleView_->clickCompletion = [weak](int64_t index, bool alreadySelected) {
        if (alreadySelected) return;
        if (auto page = weak.lock()) page->scrollViewToPage(index);
    };
    return titleView_;
}

void ZUVSnatchTreasureMainController::scrollViewToPage(int64_t page) {
    // Animated, so that scrollViewDidScroll runs along the way and moves the tabs.
    scrollView_->setContentOffsetAnimated(CGPointMake(static_cast<double>(page) * selfWidth_, 0), true);
}

void ZUVSnatchTreasureMainController::eventShowPage(int64_t page) {
    // Every index other than 0 counts as the user's own page.
    const std::string position = page == 0 ? ZUVAllSnatchTresaureController::kPageCode
                                           : ZUVMySnatchTreasureController::kPageCode;
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, position, position, nullptr);
}

// --- Paging

void ZUVSnatchTreasureMainController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != scrollView_ || !titleView_) return;
    const double offsetX = scrollView->contentOffset().x;
    // The tabs take the new offset first, and selectIndex is read after it.
    titleView_->scrollContentView(scrollView, offsetX);
    const int64_t selected = titleView_->selectIndex();
    // Compared exactly, which works because scrollViewToPage builds its target from the same
    // product. With pages of 345 and tab 1 selected, 345 matches and 200 does not.
    if (offsetX == static_cast<double>(selected) * selfWidth_) {
        titleView_->scrollContentViewDidEnd();
        eventShowPage(selected);
    }
}

void ZUVSnatchTreasureMainController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    // Ends a swipe, while the next method ends a tab tap's animation. Either can follow a scroll
    // step that has already closed the tabs' move, so scrollContentViewDidEnd may run twice in a
    // row. The page event is left to scrollViewDidScroll.
    if (scrollView == scrollView_ && titleView_) titleView_->scrollContentViewDidEnd();
}

void ZUVSnatchTreasureMainController::scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView == scrollView_ && titleView_) titleView_->scrollContentViewDidEnd();
}
