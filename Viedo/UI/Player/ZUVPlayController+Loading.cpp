// Loading the play screen's video: the record with its first comments and
// related videos, the screen's ad, the related-screen stack trimming and the
// show event.
#include "App/Ads/ZUVAdInfo.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UINavigationController.h"

// Fetches the video's record and spreads it over the screen. The reply goes either to
// applyGoneReplyForRelatedScreen, which pops a related screen, or to getViedoAndDiscussInfos,
// which replaces infoViedo_ and both comment lists; loadAdinfo follows because it needs that
// record. The choice between header and failed view comes later, in loadVideoInfoHeaderOrFoot,
// after kHeaderLayoutDelay. The request callbacks hold the screen weakly, so a reply that arrives
// after it is gone does nothing.
void ZUVPlayController::beginLoadVideoInfo() {
    setIsLoadinginfo(true);
    viedomaskView_->startAnimate();
    Json parameters = {{"vid", infoViedo_ ? infoViedo_->vid : 0}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetVideoInfoWithFirstPage", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            // Stays 0 when the exchange failed, so a lost connection must be told apart by testing
            // success as well.
            const int64_t errcode = success && result ? result->errcode : 0;
            if (self->pushFromSamePlayController && (!success || errcode == kVideoGoneErrcode)) {
                self->applyGoneReplyForRelatedScreen(success, errcode);
                return;
            }
            self->setIsLoadinginfo(false);
            self->viedomaskView_->stopAnimate();
            // Runs only once this screen is sure to stay. On the early return above, the screen
            // below must still be in the stack to be popped back to.
            self->checkNavigationController();
            self->getViedoAndDiscussInfos(result, success && result && result->success);
            if (success && errcode == kVideoGoneErrcode) {
                self->setNotExistVideo(true);
            } else {
                self->setNotExistVideo(false);
                self->loadAdinfo();
            }
        });
    getVideoRewardInfoLists();
}

// A related screen whose video is gone (or did not load) goes away again,
// leaving the player to the screen below.
void ZUVPlayController::applyGoneReplyForRelatedScreen(bool exchanged, int64_t errcode) {
    // A strong reference, unlike the request callbacks: the screen has to live through the delay
    // to end its loading state and pop itself.
    auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
    const bool gone = exchanged && errcode == kVideoGoneErrcode;
    DispatchQueue::main()->after(kGonePopDelay, [self, gone] {
        self->setIsLoadinginfo(false);
        self->viedomaskView_->stopAnimate();
        ZUVProgressHUD::showErrorMessageWithStatus(gone ? kVideoGoneText : kLoadFailedText);
        self->ignoreDealloc = true;
        // Only while still on top: a screen the user already left stays gone.
        if (self->isTopOfNavigationStack()) self->navigationController()->popViewControllerAnimated(false);
    });
}

// Takes the record whenever the reply's data holds one; success only decides whether the refresh
// footer is reset. Without a new record the one already held is shown again, and with neither the
// method stops before touching the views.
void ZUVPlayController::getViedoAndDiscussInfos(const std::shared_ptr<ZUVResult>& result, bool success) {
    if (success) UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*tableView_);
    auto video = result ? result->data.objectAs<ZUVViedoInfo>() : nullptr;
    if (video) {
        hasLoadInfo = true;
        infoViedo_ = video;
        hotCommentList = video->hotCommentList;
        arrayDiscusses = video->commentList;
        reportShowEvent();
    }
    if (!infoViedo_) return;
    if (notExistVideo_) infoViedo_->mp4Url.clear();
    viedomaskView_->setItem(infoViedo_);
    footInputView_->setItem(infoViedo_);
    tableView_->reloadData();

    // A player that is already playing is left alone, so a repeated load does not start the video
    // over.
    if (playerView()->state() != ZUVPlayerStatePlaying && hasPlayUrl() && ZUVPlayerConfig::isAutoPlay() &&
        infoViedo_->canPlay())
        clickHeaderPlayViedo();

    if (hasPlayUrl() && !arrayDiscusses.empty()) {
        auto footer = UIScrollView_ZUVRefresh::configRefreshFootTarget(*tableView_, shared_from_this(), "refreshFooter");
        if (footer) footer->setBackgroundColor(UIColor::whiteColor());
        // Any count other than a full first page means the server has nothing further, so the
        // footer is marked finished at once instead of after an empty request.
        if (arrayDiscusses.size() != kFirstCommentPage) UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*tableView_);
    } else {
        UIScrollView_ZUVRefresh::removeFooterRefresh(*tableView_);
    }
    footInputView_->setHidden(!hasPlayUrl());

    auto weak = weakSelf();
    DispatchQueue::main()->after(kHeaderLayoutDelay, [weak] {
        if (auto self = weak.lock()) self->loadVideoInfoHeaderOrFoot();
    });
}

// Chooses between the two layouts by hasPlayUrl(): header, mask and input bar, or the failed view
// alone. It can be called repeatedly, and the paging and refetch replies do so to bring the table
// footer in line with arrayDiscusses.
void ZUVPlayController::loadVideoInfoHeaderOrFoot() {
    if (hasPlayUrl()) {
        tableView_->setTableHeaderView(headerView_);
        tableView_->setTableFooterView(arrayDiscusses.empty() ? footerNoDiscussView() : nullptr);
        footInputView_->setHidden(false);
        changeMaskViewSuperView();
        return;
    }
    pauseRemove();
    // The mask may be pinned to the screen's own view rather than the header, so dropping the
    // table header alone could leave it visible.
    viedomaskView_->removeFromSuperview();
    tableView_->setTableHeaderView(nullptr);
    tableView_->setTableFooterView(loadFailedView());
    footInputView_->setHidden(true);
}

// Keeps a chain of related videos from piling up. With [home, A, B] and B on top, size is 3 and
// stack[1] is A, so the stack becomes [home, B]. With [A, B] nothing is removed, and a screen of
// another type below is kept too.
void ZUVPlayController::checkNavigationController() {
    if (!pushFromSamePlayController) return;
    auto navigation = navigationController();
    if (!navigation) return;
    auto stack = navigation->viewControllers();
    if (stack.size() <= 2) return;
    auto below = std::dynamic_pointer_cast<ZUVPlayController>(stack[stack.size() - 2]);
    if (!below) return;
    below->ignoreDealloc = true;
    stack.erase(stack.end() - 2);
    navigation->setViewControllers(std::move(stack), false);
}

void ZUVPlayController::loadAdinfo() {
    if (!infoViedo_) return;
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetAdInfoForVideo", Json{{"vid", infoViedo_->vid}},
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || !self->infoViedo_ || !success || !result || !result->success) return;
            const auto& ads = result->data.list();
            auto ad = ads.empty() ? nullptr : ads.front().objectAs<ZUVAdInfo>();
            if (!ad) return;
            self->infoViedo_->adInfo = ad;
            // The end screen shows the ad only of this video: another video
            // the shared player shows keeps its own.
            auto playing = std::dynamic_pointer_cast<ZUVViedoInfo>(self->playerView()->infoPlay());
            // The player's record is replaced when it has none or when the vid matches. If it
            // shows vid 9 while this screen holds vid 7, only this screen's record gets the ad.
            if (!self->playerView()->infoPlay() || (playing && playing->vid == self->infoViedo_->vid))
                self->playerView()->setInfoPlay(self->infoViedo_);
        });
}

void ZUVPlayController::reportShowEvent() {
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, "A10", JoinStatRoute(route, "A10"),
                                               Json{{"price", infoViedo_ ? infoViedo_->price : 0}});
}
