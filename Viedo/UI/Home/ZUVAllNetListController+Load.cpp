// The rank list page's requests and how their replies reach the table.
#include "App/Ads/ZUVAdInfo.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/Home/Model/ZUVBangItem.h"
#include "UI/Home/Rows/ZUVVideoRowsAds.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Home/ZUVAllNetListController.h"
#include "UI/Player/ZUVPlayerConfig.h"

namespace {

// A reply whose "data" is there but is no list.
bool rankListDataNotAList(const ZUVResult& result) {
    return !result.data.isList() && !result.dataOriginal().is_null();
}

}  // namespace

void ZUVAllNetListController::refreshHeader() {
    if (isNetFail || isBanglistFail) {
        if (tableView_) UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        configTableFootView();
        if (auto tab = delegate.lock()) {
            tab->allNetListHasNotLoadInfoRetry();
            return;
        }
    }
    if (tableView_) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    requestPage(true, false);
}

void ZUVAllNetListController::refreshFooter() { requestPage(false, false); }

void ZUVAllNetListController::requestPage(bool firstPage, bool retry) {
    // Ads never shift the offset: only videos count.
    Json parameters = {
        {"bid", bid()}, {"from", firstPage ? 0 : ZUVVideoRowsSync::videoCount(arrayViedos_)}, {"cnt", kPageCount}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVAllNetListController> weak = sharedSelf();
    const ZUVPageRequests::Ticket ticket = pageRequests_.sent(firstPage);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [weak, firstPage, retry, ticket](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                         const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->handleReply(exchanged, result, firstPage, retry, ticket);
        });
}

void ZUVAllNetListController::handleReply(bool exchanged, const std::shared_ptr<ZUVResult>& result, bool firstPage,
                                          bool retry, ZUVPageRequests::Ticket ticket) {
    if (!pageRequests_.isCurrent(ticket)) return;
    if (exchanged && result && result->success) {
        applyReply(result, firstPage, retry, ticket);
        return;
    }
    if (firstPage && !retry) {
        requestPage(true, true);
        return;
    }
    if (tableView_) {
        if (firstPage)
            UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        else
            UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
    }
    configTableFootView();
}

void ZUVAllNetListController::applyReply(const std::shared_ptr<ZUVResult>& result, bool firstPage, bool retry,
                                         ZUVPageRequests::Ticket ticket) {
    if (rankListDataNotAList(*result)) {
        if (!retry) {
            // A load-more that turns into this first-page retry must not
            // leave its footer spinning.
            if (!firstPage && tableView_) UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
            requestPage(true, true);
            return;
        }
        hasLoadInfo_ = true;
        Common::updateAppLastEnterBackgroundTsByBid(bid());
        if (tableView_) UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        finishFirstPage();
        return;
    }
    ZUVVideoRowsAds::mixAdsIntoPage(result, ZUVAdAreaRankList, std::weak_ptr(sharedSelf()),
                                    &ZUVAllNetListController::installPage, firstPage, ticket);
}

void ZUVAllNetListController::installPage(Value::List rows, bool firstPage, bool replyHadVideos,
                                          ZUVPageRequests::Ticket ticket) {
    if (!pageRequests_.isCurrent(ticket)) return;
    hasLoadInfo_ = true;
    Common::updateAppLastEnterBackgroundTsByBid(bid());
    if (!tableView_) return;
    if (firstPage) {
        pageRequests_.firstPageShown();
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
        arrayViedos_ = std::move(rows);
        if (!arrayViedos_.empty()) {
            pauseRemove();
            UIScrollView_ZUVRefresh::configFooterRefreshTarget(*tableView_, shared_from_this(), "refreshFooter");
        }
        UIScrollView_ZUVRefresh::stopRefreshHeader(*tableView_);
        tableView_->reloadData();
        finishFirstPage();
        return;
    }
    arrayViedos_.insert(arrayViedos_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // Only an empty page ends paging, whatever the length of the others.
    if (replyHadVideos)
        UIScrollView_ZUVRefresh::stopRefreshFooter(*tableView_);
    else
        UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
    tableView_->reloadData();
    configTableFootView();
}

void ZUVAllNetListController::finishFirstPage() {
    if (ZUVPlayerConfig::isAutoPlay()) compareContentOffset(CGPointZero);
    configTableFootView();
}
