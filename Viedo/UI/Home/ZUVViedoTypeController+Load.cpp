// The category page's requests and how their replies reach the grid.
#include <set>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/DB/ZUVDbVtidRefresh.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "UI/Home/ZUVViedoTypeController.h"

namespace {

// Searches infoFirstTimes, the list that installFirstPage appends to. The type test comes before
// the conversion, so an entry that is not an integer is passed over.
bool categoryLoadedThisRun(int64_t vtid) {
    for (const Json& id : ZUVDataManager::sharedDataManager()->infoFirstTimes)
        if (id.is_number_integer() && id.get<int64_t>() == vtid) return true;
    return false;
}

// The reply's list, when its data is one.
std::optional<Value::List> replyVideos(const ZUVResult& result) {
    // Keeps "no list" (nullopt) apart from "an empty list": installFirstPage leaves the grid's
    // entries alone for the first and clears them for the second.
    if (!result.data.isList()) return std::nullopt;
    return result.data.list();
}

}  // namespace

// Both conditions must hold for 0. A category loaded in this run but last stamped yesterday gives
// 1, and so does one stamped today by an earlier run.
int64_t ZUVViedoTypeController::firstTimeParameter() const {
    const bool sameDay = ZUVDbVtidRefresh::isSameDayFromVtid(static_cast<uint64_t>(vtid()));
    return categoryLoadedThisRun(vtid()) && sameDay ? 0 : 1;
}

void ZUVViedoTypeController::getViedoListDatasFromIsFirstPage(bool firstPage, bool isAgain) {
    Json parameters = {{"vtid", vtid()}, {"cnt", kBatchCount}, {"firstTime", firstTimeParameter()}};
    AddLoginToken(parameters);
    // The reply handler holds the page weakly, so a pending request does not keep a closed page
    // alive.
    std::weak_ptr<ZUVViedoTypeController> weak = sharedSelf();
    // The one retry asks for a first page, whichever page failed.
    const ZUVPageRequests::Ticket ticket = pageRequests_.sent(firstPage || isAgain);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, firstPage, isAgain, ticket](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                           const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->handleReply(exchanged, result, firstPage, isAgain, ticket);
        });
}

// Allows two attempts at most: a failed first one is sent again with isAgain true, and that branch
// never sends another.
void ZUVViedoTypeController::handleReply(bool exchanged, const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                         bool isAgain, ZUVPageRequests::Ticket ticket) {
    // An outdated reply is dropped before anything else, so it neither changes the page nor sets
    // off a retry.
    if (!pageRequests_.isCurrent(ticket)) return;
    const bool answered = exchanged && result && result->success;
    if (!isAgain) {
        // On the first attempt a successful reply whose data is not a list counts as failed and is
        // asked again.
        if (answered && result->data.isList()) {
            hasLoadInfo_ = true;
            getVideoList(result, firstPage, ticket);
        } else {
            // Whichever page failed, the one retry asks for a first page.
            getViedoListDatasFromIsFirstPage(true, true);
        }
        return;
    }
    // Set even when the retry failed; from here on loadInfoIsFirstTime decides by the stored day.
    hasLoadInfo_ = true;
    // A load-more that failed into this retry must not leave its footer
    // spinning.
    if (collectView_) UIScrollView_ZUVRefresh::stopRefreshFooter(*collectView_);
    // Here the list is not checked. Without one, installFirstPage gets nullopt, keeps the current
    // entries and ends the header.
    if (answered) {
        getVideoList(result, true, ticket);
        return;
    }
    if (collectView_) {
        UIScrollView_ZUVRefresh::stopRefreshHeader(*collectView_);
        collectView_->reloadData();
    }
    configFootFailedSUccess(false);
}

void ZUVViedoTypeController::getVideoList(const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                          ZUVPageRequests::Ticket ticket) {
    std::weak_ptr<ZUVViedoTypeController> weak = sharedSelf();
    if (firstPage) {
        // The block shares ownership of the result but not of the page, which is looked up again
        // only on the main queue.
        DispatchQueue::global()->async([weak, result, ticket] {
            std::optional<Value::List> entries;
            if (auto videos = replyVideos(*result))
                entries = ZUVResult_Ads::getAdinfoVideoTypeFromList(*result, *videos, ZUVAdAreaCategoryGrid);
            DispatchQueue::main()->async([weak, entries = std::move(entries), ticket]() mutable {
                if (auto self = weak.lock()) self->installFirstPage(std::move(entries), ticket);
            });
        });
        return;
    }
    // The filter works on the videos shown when the reply arrived.
    std::set<int64_t> shown;
    // The ids are copied here, so the global queue never reads arrayViedos_. Ads are not
    // ZUVViedoInfo and add nothing to the set.
    for (const Value& entry : arrayViedos_)
        if (auto video = entry.objectAs<ZUVViedoInfo>()) shown.insert(video->vid);
    DispatchQueue::global()->async([weak, result, shown = std::move(shown), ticket] {
        Value::List fresh;
        if (auto videos = replyVideos(*result)) {
            for (const Value& entry : *videos) {
                auto video = entry.objectAs<ZUVViedoInfo>();
                // With 5 and 7 on the grid, a reply of 7 and 9 leaves 9. Entries that are not
                // videos are dropped too.
                if (video && !shown.count(video->vid)) fresh.push_back(entry);
            }
        }
        // Ads are mixed in after the filter, which would otherwise discard them as non-videos.
        Value::List entries = ZUVResult_Ads::getAdinfoVideoTypeFromList(*result, fresh, ZUVAdAreaCategoryGrid);
        DispatchQueue::main()->async([weak, entries = std::move(entries), ticket]() mutable {
            if (auto self = weak.lock()) self->installFurtherPage(std::move(entries), ticket);
        });
    });
}

void ZUVViedoTypeController::installFirstPage(std::optional<Value::List> entries, ZUVPageRequests::Ticket ticket) {
    if (!collectView_) return;
    // Checked a second time because the ticket can go out of date while the list is being prepared
    // on the global queue.
    if (!pageRequests_.isCurrent(ticket)) return;
    if (entries) {
        pageRequests_.firstPageShown();
        UIScrollView_ZUVRefresh::stopRefreshFooter(*collectView_);
        arrayViedos_ = std::move(*entries);
        collectView_->reloadData();
        // Only a page with entries gets a footer and counts as loaded. After an empty one neither
        // the run list nor the stored day is updated.
        if (!arrayViedos_.empty()) {
            UIScrollView_ZUVRefresh::configRefreshFootTarget(*collectView_, shared_from_this(), "loadMorePage");
            UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*collectView_);
            auto& loaded = ZUVDataManager::sharedDataManager()->infoFirstTimes;
            // Refreshing a category repeatedly in one run keeps a single entry for its id.
            if (!categoryLoadedThisRun(vtid())) loaded.push_back(vtid());
            ZUVDbVtidRefresh::updateVideoRequestTimeFromVtid(static_cast<uint64_t>(vtid()));
        }
    }
    // Outside the test above, so the header also stops when the reply had no list.
    UIScrollView_ZUVRefresh::stopRefreshHeader(*collectView_);
    configFootFailedSUccess(true);
}

void ZUVViedoTypeController::installFurtherPage(Value::List entries, ZUVPageRequests::Ticket ticket) {
    if (!collectView_) return;
    if (!pageRequests_.isCurrent(ticket)) return;
    // Nothing new to add: the grid stays as it is and the footer switches to its no-data state.
    if (entries.empty()) {
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*collectView_);
        return;
    }
    // The list must grow before reloadData, which makes the grid ask for the new count.
    arrayViedos_.insert(arrayViedos_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    collectView_->reloadData();
    UIScrollView_ZUVRefresh::stopRefreshFooter(*collectView_);
}
