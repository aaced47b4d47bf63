// Pages of the play history: ten table rows, their two detail requests
// joined, the merge into the grid. One load runs at a time (see the header).
#include <algorithm>

#include "Common/Base/ZUVLoadNothingView.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/PersonalCenter/Controllers/ZUVPlayHistoryController.h"
#include "UI/PersonalCenter/Model/ZUVPlayHistoryPage.h"

void ZUVPlayHistoryController::refreshHeader() { getPlayHistoryListDatasFromIsFirstPage(true); }

void ZUVPlayHistoryController::refreshFooter() { getPlayHistoryListDatasFromIsFirstPage(false); }

// Starts one load. A next-page call gives way to a running load, while a first-page call overtakes
// it: the new generation number makes the older replies count for nothing.
void ZUVPlayHistoryController::getPlayHistoryListDatasFromIsFirstPage(bool firstPage) {
    if (!collectionView_) return;
    if (!firstPage && loading_) {
        // The running load decides what the next page is.
        UIScrollView_ZUVRefresh::stopRefreshFooter(*collectionView_);
        return;
    }
    const uint64_t generation = ++generation_;
    loading_ = true;
    // Kept for the replies, which arrive later and have to know whether to replace the grid or add
    // to it.
    loadingFirstPage_ = firstPage;
    // pageIdCount_ is an offset in table rows. At 20, the next page asks for ten rows from row 20
    // on; a first page starts at 0 whatever the offset is.
    auto rows = ZUVDbPlayHistory::getHistoryInfosFrom(firstPage ? 0 : pageIdCount_, ZUVPlayHistoryPage::kPageSize);
    // No rows means no request, so the load ends here. For a first page the footer's end mark is
    // reset and the header stops; for a later page the footer is told that there is no more data.
    if (rows.empty()) {
        loading_ = false;
        if (firstPage) {
            UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*collectionView_);
            UIScrollView_ZUVRefresh::stopRefreshHeader(*collectionView_);
        } else {
            UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*collectionView_);
        }
        showEmptyViewIfNeeded();
        return;
    }
    requestDetails(generation, firstPage, std::move(rows));
}

// Splits the rows into video ids and live ids and asks for the details of each kind. The rows wait
// in arrayInfosPage_ until both answers are in.
void ZUVPlayHistoryController::requestDetails(uint64_t generation, bool firstPage,
                                              std::vector<std::shared_ptr<ZUVLiveHistory>> rows) {
    const auto ids = ZUVPlayHistoryPage::idsOf(rows);
    arrayInfosPage_ = std::move(rows);
    arrayCacheVideos_ = Value();
    arrayCacheLives_ = Json();
    // A kind without ids counts as answered from the start, so the other reply alone completes the
    // page. Both flags are set before either request goes out; otherwise an early reply could join
    // on an old value.
    endRequestVideos_ = ids.videos.empty();
    endRequestLives_ = ids.lives.empty();
    if (endRequestVideos_ && endRequestLives_) {
        getDataEndFirstPage(firstPage);
        return;
    }
    std::weak_ptr<ZUVPlayHistoryController> weak = sharedSelf();
    auto manager = ZUVDataManager::sharedDataManager();
    if (!ids.videos.empty()) {
        Json parameters = {{"vids", ZUVPlayHistoryPage::idListText(ids.videos)}};
        AddLoginToken(parameters);
        manager->getDataFromKey(kVideoDetailsKey, parameters,
                                [weak, generation](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                   const auto&) {
                                    auto page = weak.lock();
                                    if (!page) return;
                                    // A failed exchange passes on an empty value instead of
                                    // stopping, so the join still completes and the refresh views
                                    // are released.
                                    const bool done = exchanged && result && result->success;
                                    page->requestEndVideos(generation, done ? result->data : Value());
                                });
    }
    if (!ids.lives.empty()) {
        Json parameters = {{"memberids", ZUVPlayHistoryPage::idListText(ids.lives)}};
        AddLoginToken(parameters);
        manager->getDataFromKey(kLiveDetailsKey, parameters,
                                [weak, generation](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                   const auto&) {
                                    auto page = weak.lock();
                                    if (!page) return;
                                    const bool done = exchanged && result && result->success;
                                    page->requestEndLives(generation, done ? result->dataOriginal() : Json());
                                });
    }
}

void ZUVPlayHistoryController::requestEndVideos(uint64_t generation, const Value& videos) {
    // Drops a reply of an overtaken load, or one that comes when no load is running. Without this,
    // old details could be merged with the rows of a newer page.
    if (generation != generation_ || !loading_) return;
    endRequestVideos_ = true;
    arrayCacheVideos_ = videos.isList() ? videos : Value();
    // Whichever reply comes second finds the other flag set and finishes the page, so the order of
    // arrival does not matter.
    if (endRequestLives_) getDataEndFirstPage(loadingFirstPage_);
}

void ZUVPlayHistoryController::requestEndLives(uint64_t generation, const Json& lives) {
    if (generation != generation_ || !loading_) return;
    endRequestLives_ = true;
    // Anything but an array is stored as empty, so the merge sees either a list or nothing.
    arrayCacheLives_ = lives.is_array() ? lives : Json();
    if (endRequestVideos_) getDataEndFirstPage(loadingFirstPage_);
}

// Joins rows and details, then replaces the grid's entries or appends to them. Flags and caches
// are emptied here so that nothing carries over into the next load.
void ZUVPlayHistoryController::getDataEndFirstPage(bool firstPage) {
    endRequestVideos_ = false;
    endRequestLives_ = false;
    auto kept = ZUVPlayHistoryPage::merge(arrayInfosPage_, arrayCacheVideos_, arrayCacheLives_);
    arrayInfosPage_.clear();
    arrayCacheVideos_ = Value();
    arrayCacheLives_ = Json();
    if (firstPage) {
        // Selected positions refer to the list being replaced. Appending leaves the existing
        // positions as they are, so the other branch keeps the selection.
        clearSelection();
        dataArray_ = std::move(kept);
        pageIdCount_ = ZUVPlayHistoryPage::kPageSize;
    } else {
        dataArray_.insert(dataArray_.end(), kept.begin(), kept.end());
        // Moves on by the rows asked for, not by the entries kept. If merge returned seven entries
        // for ten rows, the grid grows by seven and the offset by ten; counting entries would read
        // rows twice.
        pageIdCount_ += ZUVPlayHistoryPage::kPageSize;
    }
    collectionView_->reloadData();
    endLoad(firstPage);
    showEmptyViewIfNeeded();
}

// Frees the page for the next load once the offset has been moved. The footer is attached after a
// first page, so loading more becomes possible only when there is something to follow.
void ZUVPlayHistoryController::endLoad(bool firstPage) {
    loading_ = false;
    if (firstPage) {
        UIScrollView_ZUVRefresh::stopRefreshHeader(*collectionView_);
        UIScrollView_ZUVRefresh::configRefreshFootTarget(*collectionView_, shared_from_this(), "refreshFooter");
    } else {
        UIScrollView_ZUVRefresh::stopRefreshFooter(*collectionView_);
    }
}
