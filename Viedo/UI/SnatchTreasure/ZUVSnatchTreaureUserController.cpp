/*
 * Builds a person's page from a collapsing header, a tab strip and a horizontal pager with one
 * child controller per tab, and keeps them in step while scrolling. Tapping a tab scrolls the
 * pager, and the pager's offset in turn drives the strip. The outer table's offset drives the
 * bar's fade and is passed on to currentController_, which stays null until the outer table is
 * first dragged. Tabs, pages and conrollersArray_ share one index, so their order has to agree.
 */
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UI/Reward/ZUVRewardRecordController.h"
#include "UI/SnatchTreasure/ZUVSnatchRecordController.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordController.h"

bool ZUVSnatchTreaureUserController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSnatchTreaureUserController> actions{
        {"goBack", &ZUVSnatchTreaureUserController::goBack}};
    return actions.find(this, name, handler) || QnHomeMainBaseController::lookupAction(name, handler);
}

double ZUVSnatchTreaureUserController::pageWidth() const { return UIScreen::mainScreen()->bounds().size.width; }

void ZUVSnatchTreaureUserController::viewDidLoad() {
    // An empty person stands in when none was given, so that setupNavigationBar can read nick
    // without a null check.
    if (!snatchUserInfo_) snatchUserInfo_ = ZUVPrizeWinner::create();
    // The opener's index is forced into the three tabs: -1 becomes 0 and 7 becomes 2. The offset
    // and the strip's selection below both rely on that.
    selectIndex = std::clamp<int64_t>(selectIndex, 0, std::size(kTabTitles) - 1);
    QnHomeMainBaseController::viewDidLoad();
    maxScrollOffsetY = kMaxScrollOffsetY;
    setupHeader();
    setupNavigationBar();
    scrollContainer()->setContentOffset(CGPointMake(static_cast<double>(selectIndex) * pageWidth(), 0));
    segTitleView()->congigSelectItem(selectIndex);
}

void ZUVSnatchTreaureUserController::addChildControllerSubviews() {
    QnHomeMainBaseController::addChildControllerSubviews();
    // Each child gets its uid before the loop below takes its view, since loading the view starts
    // the first request.
    const int64_t uid = snatchUserInfo_ ? snatchUserInfo_->uid : 0;
    auto snatches = ZUVSnatchRecordController::create();
    snatches->uid = uid;
    auto rewards = ZUVRewardRecordController::create();
    rewards->uid = uid;
    auto wins = ZUVWinPrizeRecordController::create();
    wins->uid = uid;
    // Same order as kTabTitles: the position here is both the tab's index and the page's place in
    // the pager.
    conrollersArray_ = {snatches, rewards, wins};
    auto pager = scrollContainer();
    const CGSize size = pager->frame().size;
    for (std::size_t index = 0; index < conrollersArray_.size(); ++index) {
        const auto& child = conrollersArray_[index];
        // Taking the view loads it: the child starts its first page now.
        pager->addSubview(child->view());
        addChildViewController(child);
        child->view()->setFrame(CGRectMake(static_cast<double>(index) * size.width, 0, size.width, size.height));
    }
    // Three pages on a view 375 wide make a content width of 1125; the height is left as it was.
    pager->setContentSize(CGSizeMake(view()->bounds().size.width * static_cast<double>(conrollersArray_.size()),
                                     pager->contentSize().height));
}

void ZUVSnatchTreaureUserController::setupHeader() {
    auto container = tableHeaderViewContainer();
    CGRect frame = container->frame();
    // The container is resized before it is assigned to the table again at the end, because a
    // table view takes up its header's height on assignment. The header fills the upper 160 of the
    // 204 points.
    frame.size.height = kHeaderContainerHeight;
    container->setFrame(frame);
    tableHeaderView_ = ZUVDuobaoHomeHeader::create(CGRectMake(0, 0, pageWidth(), kHeaderHeight));
    tableHeaderView_->setSnatchUserInfo(snatchUserInfo_);
    container->addSubview(tableHeaderView_);
    segmentContainer()->addSubview(segTitleView());
    // The header's new height.
    tableView()->setTableHeaderView(container);
}

void ZUVSnatchTreaureUserController::setupNavigationBar() {
    auto navigationBar = bar();
    // The bar itself stays clear; its colour comes from the mask view, whose alpha starts at 0 and
    // follows the outer offset.
    navigationBar->setBackgroundColor(UIColor::clearColor());
    if (navigationBar->navMaskView) {
        navigationBar->navMaskView->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBarColour));
        navigationBar->navMaskView->setAlpha(0);
    }
    navigationBar->addLeftImage(UIImage::imageNamed(kBackImage), "goBack");
    navigationBar->setTitle(snatchUserInfo_->nick);
    // White at alpha 0 hides the nickname until scrollverticalWithOffsetY recolours the label.
    if (auto label = std::dynamic_pointer_cast<UILabel>(navigationBar->titleView()))
        label->setTextColor(UIColor::colorWithWhite(1, 0));
    addZUVNavigationBar();
}

const std::shared_ptr<ZUVTitleView>& ZUVSnatchTreaureUserController::segTitleView() {
    if (segTitleView_) return segTitleView_;
    const double width = pageWidth();
    // The fitting step centres the titles within the appearance's
    // superMaxWidth, the screen's width: the row and the hairline under it
    // are measured from the strip's left edge, so a narrower width would
    // pull both off centre and leave the hairline short of the right edge.
    segTitleView_ = ZUVTitleView::create(CGRectMake(25, 0, width - 50, ZUVTitleView::kHeight));
    auto appearance = segTitleView_->appearance();
    appearance->titleFont = MakeSystemFont(14);
    appearance->colorNormal = UIColor_Extend::colorWithRGBHex(kTabTitleColour);
    appearance->isShowBottomLine = true;
    appearance->isShowSeperateLine = true;
    segTitleView_->setItems(std::vector<std::string>(std::begin(kTabTitles), std::end(kTabTitles)));
    // The page owns the strip and the strip owns this callback, so a strong capture would form a
    // cycle and keep the page alive after it is popped.
    std::weak_ptr<ZUVSnatchTreaureUserController> weak =
        std::static_pointer_cast<ZUVSnatchTreaureUserController>(shared_from_this());
    segTitleView_->clickCompletion = [weak](int64_t index, bool alreadySelected) {
        if (alreadySelected) return;
        if (auto page = weak.lock()) page->scrollToPageIndex(index);
    };
    return segTitleView_;
}

// The index must be a valid tab, as it is not checked here. On a screen 375 wide, index 2 scrolls
// to x 750.
void ZUVSnatchTreaureUserController::scrollToPageIndex(int64_t index) {
    scrollContainer()->setContentOffsetAnimated(CGPointMake(static_cast<double>(index) * pageWidth(), 0), true);
}

void ZUVSnatchTreaureUserController::goBack() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// --- Coupling

void ZUVSnatchTreaureUserController::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    // The first drag of the outer table picks the child that will receive its offset; later drags
    // keep it. Drags of other scroll views go to the base class.
    if (scrollView == tableView()) {
        if (!currentController_) followSelectedTab();
        return;
    }
    QnHomeMainBaseController::scrollViewWillBeginDragging(scrollView);
}

void ZUVSnatchTreaureUserController::followSelectedTab() {
    // A negative selection counts as the first tab, and an index past the children, as before they
    // are added, changes nothing.
    const auto index = static_cast<std::size_t>(std::max<int64_t>(segTitleView()->selectIndex(), 0));
    if (index >= conrollersArray_.size()) return;
    currentController_ = conrollersArray_[index];
    for (const auto& child : conrollersArray_)
        if (child != currentController_) child->canRefresh = false;
    currentController_->scrollDidScroll(tableView()->contentOffset().y);
}

void ZUVSnatchTreaureUserController::scrollHorizenWithOffsetX(double offsetX) {
    QnHomeMainBaseController::scrollHorizenWithOffsetX(offsetX);
    auto titles = segTitleView();
    titles->scrollContentView(scrollContainer(), offsetX);
    // The move counts as finished only when the offset is exactly that of the selected page, 375
    // for index 1 on a screen 375 wide; offsets in between only move the strip. The child is
    // switched only if an outer drag has already chosen one.
    if (offsetX == static_cast<double>(titles->selectIndex()) * pageWidth()) {
        titles->scrollContentViewDidEnd();
        if (currentController_) followSelectedTab();
    }
}

void ZUVSnatchTreaureUserController::scrollverticalWithOffsetY(double offsetY) {
    QnHomeMainBaseController::scrollverticalWithOffsetY(offsetY);
    if (currentController_) currentController_->scrollDidScroll(offsetY);
    auto navigationBar = bar();
    if (navigationBar->navMaskView) navigationBar->navMaskView->setAlpha(maskAlphaForOffset(offsetY));
    if (auto label = std::dynamic_pointer_cast<UILabel>(navigationBar->titleView()))
        label->setTextColor(UIColor::colorWithWhite(1, titleAlphaForOffset(offsetY)));
}

double ZUVSnatchTreaureUserController::maskAlphaForOffset(double offsetY) const {
    // A limit of zero or less cannot be divided by and gives a full mask. With 96, an offset of 48
    // gives 0.5, and pulling down below zero gives 0.
    if (maxScrollOffsetY <= 0) return 1;
    return std::clamp(offsetY / static_cast<double>(maxScrollOffsetY), 0.0, 1.0);
}

double ZUVSnatchTreaureUserController::titleAlphaForOffset(double offsetY) const {
    // The nickname stays hidden up to and including 90. With the limit at 96 the span is 6, so 93
    // gives 15.5 - 1.95 = 13.55, which is clamped to 1.
    if (offsetY <= kTitleFadeStart) return 0;
    const double span = static_cast<double>(maxScrollOffsetY) - kTitleFadeStart;
    if (span <= 0) return 1;
    return std::clamp(offsetY / span - 1.95, 0.0, 1.0);
}
