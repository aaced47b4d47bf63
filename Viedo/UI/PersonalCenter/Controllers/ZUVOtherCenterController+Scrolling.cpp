// Another user's centre: the outer table, the hand-off of the vertical drag
// between it and the selected page, the bar's fade, the tabs and where the
// reward row sits.
#include <algorithm>
#include <cmath>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Follow/RewardWinView.h"
#include "UI/Follow/ZUVFavorCollectionViewController.h"
#include "UI/Follow/ZUVNestedScroll.h"
#include "UI/Follow/ZUVQnTabView.h"
#include "UI/Follow/ZUVUserVideoViewController.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/PersonalCenter/Views/ZUVPersonalHeaderView.h"
#include "UI/SnatchTreasure/ZUVSnatchTreaureUserController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr const char* kTabCellIdentifier = "ZUVOtherCenterTabCell";

// Turns the data manager's hide flag round, and asks for it afresh on each call, so a changed flag
// counts from the next scroll event.
bool centreRewardRowShown() { return !ZUVDataManager::sharedDataManager()->hideDuobaoBtn(); }

double centreScreenHeight() { return UIScreen::mainScreen()->bounds().size.height; }

}  // namespace

// The outer offset at which the tab row's top edge meets the bottom of the bar. It is read from
// the table's layout, so it follows the header's height: with a header of 300 and a bar of 64 it
// would be 236.
double ZUVOtherCenterController::pinOffset() const {
    return tableView_->rectForSection(0).origin.y - kBarHeight;
}

// --- The outer table: one row holding the tab view

int64_t ZUVOtherCenterController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) { return 1; }

UITableViewCellPtr ZUVOtherCenterController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                   NSIndexPath) {
    auto cell = tableView->dequeueReusableCellWithIdentifier(kTabCellIdentifier);
    if (!cell) {
        cell = UITableViewCell::create(UITableViewCellStyleDefault, kTabCellIdentifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
    }
    // The cell only hosts tabView_, which the controller keeps. addSubview takes a view away from
    // its former parent, so a fresh cell can claim it, and the test spares a re-parenting when the
    // same cell comes back.
    if (tabView_->superview() != cell->contentView()) cell->contentView()->addSubview(tabView_);
    return cell;
}

// Fills the screen below the bar exactly. Header plus this row, less one screen height, gives
// header minus bar, so the table's furthest resting offset is pinOffset().
double ZUVOtherCenterController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return view()->frame().size.height - kBarHeight;
}

// Decides on each event whether the header may move. With a pin of 236, a drag to 240 is set back
// to 236 and the page is told to take over. A later 233 is put back to 236 while canScroll_ is
// false; once leaveTop has set it, 233 stands and the header comes down.
void ZUVOtherCenterController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    if (scrollView != tableView_) return;
    // Setting the offset below reports a scroll event at once; the outer
    // call decides.
    if (adjustingOffset_) return;
    adjustingOffset_ = true;
    // A page scrolling back towards its own top clears canRefresh_; the outer table is then held
    // at zero, so one drag does not move both.
    if (!canRefresh_) tableView_->setContentOffset(CGPointZero);
    const double y = tableView_->contentOffset().y;
    const double pin = pinOffset();
    isTopIsCanNotMoveTabViewPre_ = isTopIsCanNotMoveTabView_;
    isTopIsCanNotMoveTabView_ = y >= pin;
    if (isTopIsCanNotMoveTabView_) tableView_->setContentOffset(CGPointMake(0, pin));
    // True only on the event that reaches the pin, so the page gets one notification and not one
    // per event. Being put back below does not count, since the offset was under the pin there.
    const bool justPinned = isTopIsCanNotMoveTabView_ && !isTopIsCanNotMoveTabViewPre_;
    if (!isTopIsCanNotMoveTabView_ && isTopIsCanNotMoveTabViewPre_ && !canScroll_) {
        // Pinned until a page hands the drag back with "leaveTop".
        tableView_->setContentOffset(CGPointMake(0, pin));
        isTopIsCanNotMoveTabView_ = true;
    }
    adjustingOffset_ = false;
    if (justPinned) {
        // Cleared before the post: a leaveTop arriving while the observers run would otherwise be
        // overwritten.
        canScroll_ = false;
        ZUVNestedScroll::postCanScroll(ZUVNestedScroll::kGoTopNotification, tabView_);
    }
    applyBarEffects(y);
    if (centreRewardRowShown()) changeMaskViewSuperView();
}

void ZUVOtherCenterController::applyBarEffects(double y) {
    tableHeader_->headerViewForScrollViewOffset(tableView_->contentOffset());
    // Fades as the reciprocal of the offset: full up to 1 and while pulled down, 0.5 at 2, 0.1 at
    // 10. The test also keeps zero and negative offsets out of the division.
    const double iconAlpha = y > 1 ? 1 / y : 1;
    tableHeader_->userIcon()->setAlpha(iconAlpha);
    tableHeader_->imageViewVip()->setAlpha(iconAlpha);
    if (!navBarView_) return;
    // The mask starts to show at 99 and stops at 0.2 from 231 on. The picture below it goes from
    // clear at 40.5 to full at 55.5.
    if (navBarView_->navMaskView) navBarView_->navMaskView->setAlpha(std::min(std::max(y / 660 - 0.15, 0.0), 0.2));
    if (navBarView_->backgroundImageView)
        navBarView_->backgroundImageView->setAlpha(y <= 40 ? 0 : std::min(std::max(y / 15 - 2.7, 0.0), 1.0));
    if (auto title = std::dynamic_pointer_cast<UILabel>(navBarView_->middleView())) {
        const double alpha = y <= 118 ? 0 : (y / 132 > 1 ? 1 : y / 660);
        title->setTextColor(UIColor::colorWithWhite(1, alpha));
    }
}

void ZUVOtherCenterController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                        bool decelerate) {
    // The table's delegate is set before the refresh header exists, hence the null test.
    if (scrollView == tableView_ && refreshView_) refreshView_->scrollViewDidEndDragging(scrollView, decelerate);
}

void ZUVOtherCenterController::leaveTop(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note || !ZUVNestedScroll::allowsScroll(*note)) return;
    // Both flags are needed: canScroll_ lets the table leave the pin, and a false canRefresh_
    // would throw it straight to zero.
    canScroll_ = true;
    canRefresh_ = true;
}

void ZUVOtherCenterController::horizonSliping(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    const Value state = note->userInfoValue(ZUVNestedScroll::kSlippingStateKey);
    // A missing or non-numeric state counts as 0 and stops the outer table from scrolling.
    const bool enabled = state.isJson() && state.json().is_number() && state.json().get<double>() != 0;
    tableView_->setScrollEnabled(enabled);
}

// --- Pages scrolling and settling

void ZUVOtherCenterController::pageDidScroll(UIScrollView& page, int64_t& lastOffset) {
    // With the header partly scrolled away the outer table must stay free; holding it would snap
    // the header back into view.
    if (tableView_->contentOffset().y > 0) {
        canRefresh_ = true;
        return;
    }
    const double height = page.frame().size.height;
    const double offset = page.contentOffset().y;
    const double rest = page.contentSize().height - offset;
    const double delta = offset - static_cast<double>(lastOffset);
    lastOffset = static_cast<int64_t>(offset);
    // Upward movement frees the outer table. Downward movement holds it, but only with more than a
    // page height left: at height 600 and content 2000, going from 300 to 250 holds it, while the
    // bounce from 1450 to 1420 leaves 580 and changes nothing.
    if (offset > 0 && delta > 0)
        canRefresh_ = true;
    else if (rest > height && delta < 0)
        canRefresh_ = false;
}

void ZUVOtherCenterController::tablViewDidScroll(const std::shared_ptr<UITableView>& tableView) {
    if (tableView) pageDidScroll(*tableView, videoViewLastcontentOffset_);
}

void ZUVOtherCenterController::collectDidScroll(const std::shared_ptr<UICollectionView>& collectionView) {
    if (collectionView) pageDidScroll(*collectionView, collectViewLastcontentOffset_);
}

void ZUVOtherCenterController::tablViewScrollDidEnd(const std::shared_ptr<UITableView>& tableView) {
    if (!tableView) return;
    if (tableView_->contentOffset().y == 0 && tableView->contentOffset().y == 0) canRefresh_ = true;
    // Exact equality works because scrollViewDidScroll sets the pinned offset from the same
    // pinOffset().
    if (centreRewardRowShown() && tableView_->contentOffset().y == pinOffset() &&
        tableView->contentSize().height < centreScreenHeight() - kBarHeight)
        putRewardRowInTabView();
}

void ZUVOtherCenterController::colllectScrollDidEnd(const std::shared_ptr<UICollectionView>& collectionView) {
    if (!collectionView) return;
    if (tableView_->contentOffset().y == 0 && collectionView->contentOffset().y == 0) canRefresh_ = true;
    if (centreRewardRowShown() && tableView_->contentOffset().y == pinOffset() &&
        collectionView->contentSize().height < centreScreenHeight() - kBarHeight - RewardWinView::kHeight)
        putRewardRowInTabView();
}

void ZUVOtherCenterController::tabViewScrollHorizen(const std::shared_ptr<UIScrollView>&) {
    UIScrollView* page = selectedPageList();
    // A page scrolled by less than the row's height still shows part of the row in its header.
    // Moving it to the tab view keeps it from sliding sideways with that page.
    if (tableView_->contentOffset().y == pinOffset() && page && page->contentOffset().y < RewardWinView::kHeight)
        putRewardRowInTabView();
}

void ZUVOtherCenterController::tabViewScrollHorizen_End(const std::shared_ptr<UIScrollView>&) {
    // Frees the outer table after a change of page; a hold left by the former page would otherwise
    // carry over.
    if (tableView_->contentOffset().y <= 0.1) canRefresh_ = true;
}

// --- The reward row

UIViewPtr ZUVOtherCenterController::selectedPageHeader() const {
    if (contentType_ == 1) {
        auto favours = tabView_->userFavorViewVc();
        return favours ? favours->headerContianer() : nullptr;
    }
    auto videos = tabView_->userVideoViewVc();
    return videos ? videos->headerContianer() : nullptr;
}

// Borrowed pointer, null when the page is absent: use it at once and do not store it.
UIScrollView* ZUVOtherCenterController::selectedPageList() const {
    if (contentType_ == 1) {
        auto favours = tabView_->userFavorViewVc();
        return favours ? favours->collectionView().get() : nullptr;
    }
    auto videos = tabView_->userVideoViewVc();
    return videos ? videos->tableView().get() : nullptr;
}

void ZUVOtherCenterController::putRewardRowInTabView() {
    auto row = tabView_->rewardWinView();
    // Directly under the segment control, in the tab view's own coordinates.
    const CGRect frame = CGRectMake(0, tabView_->segmentView()->frame().size.height, tabView_->frame().size.width,
                                    RewardWinView::kHeight);
    if (row->superview() != tabView_) tabView_->addSubview(row);
    row->setFrame(frame);
}

void ZUVOtherCenterController::changeMaskViewSuperView() {
    // Below the pin the row belongs to the tab view; from the pin on it joins the selected page's
    // header and scrolls with that list. The parent tests matter because this runs on every outer
    // scroll event.
    if (tableView_->contentOffset().y < tableHeader_->frame().size.height - kBarHeight) {
        if (tabView_->rewardWinView()->superview() != tabView_) putRewardRowInTabView();
        return;
    }
    auto header = selectedPageHeader();
    auto row = tabView_->rewardWinView();
    if (!header || row->superview() == header) return;
    header->addSubview(row);
    row->setFrame(CGRectMake(0, 0, header->frame().size.width, RewardWinView::kHeight));
}

// --- Tabs and paging

void ZUVOtherCenterController::selectIndex(ZUVSegment&, int64_t index) {
    // Set first, because the helpers that find the selected page read it, and moving the content
    // below may report scrolling.
    contentType_ = index;
    if (auto videos = tabView_->userVideoViewVc()) {
        if (index == 0)
            videos->resumeAndShow();
        else
            videos->pauseAndHidden();
    }
    // Favourites are fetched on their first selection. The flag goes up before the request, so
    // tapping the tab again sends no second one.
    if (index == 1 && !isFavorLoaded_) {
        isFavorLoaded_ = true;
        if (auto favours = tabView_->userFavorViewVc())
            favours->getFavorVideosForUser(userInfo_ ? userInfo_->uid : 0, false, favorPage_);
    }
    const double width = UIScreen::mainScreen()->bounds().size.width;
    tabView_->tabContentView()->setContentOffsetAnimated(CGPointMake(static_cast<double>(index) * width, 0), false);
}

void ZUVOtherCenterController::loadMoreDataByTabView(ZUVQnTabView&) {
    const int64_t uid = userInfo_ ? userInfo_->uid : 0;
    if (contentType_ == 1) {
        auto favours = tabView_->userFavorViewVc();
        if (!favours) return;
        // The "page" sent is the number of items already loaded: 20 loaded items ask with 20,
        // whereas a refresh asks with 0.
        favorPage_ = static_cast<int64_t>(favours->dataArray().size());
        favours->getFavorVideosForUser(uid, false, favorPage_);
        return;
    }
    auto videos = tabView_->userVideoViewVc();
    if (!videos) return;
    videoPage_ = static_cast<int64_t>(videos->dataArray().size());
    videos->getVideosForUser(uid, false, videoPage_);
}

void ZUVOtherCenterController::tabItemEndRefresh() {
    if (refreshView_) refreshView_->stopAnimation();
}

void ZUVOtherCenterController::collectEndRefresh() {
    if (refreshView_) refreshView_->stopAnimation();
}

void ZUVOtherCenterController::collectItemRefreshLocalUserInfoByDic(const Json& counters) {
    // The object test must come first, as value() throws on other JSON types. A count of 0 stays
    // 0.
    if (userInfo_ && counters.is_object() && counters.value("favor_count", Json()) == "cut")
        userInfo_->favorCount = std::max<int64_t>(0, userInfo_->favorCount - 1);
    showCounts();
}

void ZUVOtherCenterController::clickedGotoDuobaoHome() {
    auto screen = ZUVSnatchTreaureUserController::create();
    screen->setSnatchUserInfo(ZUVPrizeWinner::objectWithPersonInfo(userInfo_));
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}
