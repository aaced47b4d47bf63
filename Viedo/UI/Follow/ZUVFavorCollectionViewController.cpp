/*
 * Fills a grid of videos page by page and keeps it in step with deletions made on the play screen.
 * A request's reply goes through applyPage, which merges it into dataArray() and reloads the grid
 * only on a change. The cell, size and tap methods look their video up in that same list, so a
 * change to it must be followed by a reload. The owner is reached through the weak
 * collectDelegate, which hears of ended refreshes and removed videos.
 */
#include "UI/Follow/ZUVFavorCollectionViewController.h"

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "UI/Follow/ZUVVideoGridItems.h"
#include "UI/Player/ZUVPlayController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

std::shared_ptr<ZUVFavorCollectionViewController> ZUVFavorCollectionViewController::sharedSelf() {
    return std::static_pointer_cast<ZUVFavorCollectionViewController>(shared_from_this());
}

const UIViewPtr& ZUVFavorCollectionViewController::headerContianer() {
    // Made once and kept, so later calls return the same view and whatever was added to it. Its
    // width is the screen's at first use.
    if (!headerContianer_)
        headerContianer_ = UIView::create(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, kHeaderHeight));
    return headerContianer_;
}

std::shared_ptr<ZUVViedoInfo> ZUVFavorCollectionViewController::videoAt(int64_t index) const {
    return ZUVVideoGridItems::videoAt(dataArray(), index);
}

// --- Loading

void ZUVFavorCollectionViewController::getFavorVideosForUser(int64_t uid, bool isRefresh, int64_t favorpage) {
    // The reply may come after the page is gone; the weak pointer lets it be dropped then instead
    // of keeping the page alive.
    std::weak_ptr<ZUVFavorCollectionViewController> weak = sharedSelf();
    ZUVUserListPage::request(kApiKey, uid, favorpage,
                             [weak, isRefresh](ZUVUserListPage::Outcome outcome, Value::List records) {
                                 if (auto page = weak.lock()) page->applyPage(outcome, std::move(records), isRefresh);
                             });
}

void ZUVFavorCollectionViewController::applyPage(ZUVUserListPage::Outcome outcome, Value::List records,
                                                 bool refresh) {
    if (!collectionView()) return;
    // The list is moved out for the merge and moved back right after. Between the two moves
    // dataArray() has no dependable content, so the reload has to wait until the list is back.
    Value::List list = std::move(dataArray());
    const bool changed = ZUVUserListPage::apply(outcome, std::move(records), refresh, list, *collectionView());
    dataArray() = std::move(list);
    if (changed) reloadDataByResults(dataArray());
    // Depends only on the request being a refresh, not on its outcome, so the owner's refresh
    // state also ends when nothing changed.
    if (refresh) endRefresh();
}

void ZUVFavorCollectionViewController::reloadDataByResults(const Value::List& results) {
    // Callers here pass dataArray() itself after editing it in place; comparing addresses avoids
    // assigning the list to itself. A different list replaces the whole content.
    if (&results != &dataArray()) dataArray() = results;
    if (collectionView()) collectionView()->reloadData();
}

void ZUVFavorCollectionViewController::endRefresh() {
    if (auto listener = collectDelegate.lock()) listener->collectEndRefresh();
}

void ZUVFavorCollectionViewController::deleteFavorVideoByVid(int64_t vid) {
    Value::List& list = dataArray();
    // An id that is not in the grid stops here, so the delegate does not lower its count for a
    // video that was never listed.
    if (!ZUVVideoGridItems::removeFirstVideo(list, vid)) return;
    reloadDataByResults(list);
    // Taking out the last video leaves an empty list, and the empty view has to follow without
    // another request.
    if (collectionView()) ZUVUserListPage::showEmptyView(*collectionView(), list.empty());
    if (auto listener = collectDelegate.lock())
        listener->collectItemRefreshLocalUserInfoByDic(Json{{"favor_count", "cut"}});
}

// --- Grid

int64_t ZUVFavorCollectionViewController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(dataArray().size());
}

UICollectionViewCellPtr ZUVFavorCollectionViewController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    // The cell keeps this closure and the page's grid keeps the cell; a strong pointer would close
    // a cycle.
    std::weak_ptr<ZUVFavorCollectionViewController> weak = sharedSelf();
    return ZUVVideoGridItems::cellForVideo(collectionView, indexPath, videoAt(indexPath.item()),
                                           [weak](const std::shared_ptr<ZUVViedoInfo>& video) {
                                               if (auto page = weak.lock()) page->gotoScanPerson(video);
                                           });
}

std::optional<CGSize> ZUVFavorCollectionViewController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                               NSIndexPath indexPath) {
    return ZUVVideoGridItems::itemSize(videoAt(indexPath.item()), kSpacing);
}

std::optional<CGSize> ZUVFavorCollectionViewController::sizeForHeaderCollectionView(const Collection&, const Layout&) {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    // The same switch decides the view in viewForHeaderCollectionView, and the two must agree:
    // 0.01 goes with no view, 48 with headerContianer().
    const bool hidden = ZUVDataManager::sharedDataManager()->hideDuobaoBtn();
    return CGSizeMake(width, hidden ? kNoHeaderHeight : kHeaderHeight);
}

UIViewPtr ZUVFavorCollectionViewController::viewForHeaderCollectionView(const Collection&, const Layout&) {
    if (ZUVDataManager::sharedDataManager()->hideDuobaoBtn()) return nullptr;
    return headerContianer();
}

void ZUVFavorCollectionViewController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&,
                                                                NSIndexPath indexPath) {
    auto video = videoAt(indexPath.item());
    auto navigation = navigationController();
    // Nothing opens for an index without a video or while the page is outside a navigation stack.
    if (!video || !navigation) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    std::weak_ptr<ZUVFavorCollectionViewController> weak = sharedSelf();
    // Ties the play screen's deletion back to this grid. It holds the page weakly, as the play
    // screen must not own the page that opened it.
    play->DeleteVideoCompletion = [weak](int64_t vid) {
        if (auto page = weak.lock()) page->deleteFavorVideoByVid(vid);
    };
    navigation->pushViewController(play, true);
}

void ZUVFavorCollectionViewController::gotoScanPerson(const std::shared_ptr<ZUVViedoInfo>& video) {
    ZUVVideoGridItems::gotoScanPerson(navigationController(), video);
}
