// The row's one-tap favour, like and follow. Each reply handler holds the
// record it was sent for and the row weakly: the record's in-flight flag is
// cleared and a refused change taken back on that record whatever became of
// the row (a flag left set would refuse every later request on that video in
// every list); only the toasts and the owner's redraw need the row.
#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"

namespace {

bool feedRowSucceeded(bool exchanged, const std::shared_ptr<ZUVResult>& result) {
    return exchanged && result && result->success;
}

// A favour adds one and sets the flag; an unfavour takes one away (not
// below 0) and clears it. Undoing a change is the opposite change.
void feedRowApplyFavor(ZUVViedoInfo& video, bool toFavor) {
    video.favorCount = toFavor ? video.favorCount + 1 : std::max<int64_t>(video.favorCount - 1, 0);
    video.favorFlag = toFavor;
}

void feedRowApplyLike(ZUVViedoInfo& video, bool toLike) {
    video.likeCount = toLike ? video.likeCount + 1 : std::max<int64_t>(video.likeCount - 1, 0);
    video.likeFlag = toLike;
}

// 0 -> 1 and 2 -> 3; undone 1 -> 0 and 3 -> 2.
void feedRowApplyFollow(ZUVViedoInfo& video) {
    if (video.userRelation == 0) video.userRelation = 1;
    if (video.userRelation == 2) video.userRelation = 3;
    video.followBecauseOneClick = true;
}

void feedRowUndoFollow(ZUVViedoInfo& video) {
    if (video.followFlag()) video.userRelation = video.userRelation == 1 ? 0 : 2;
    video.followBecauseOneClick = false;
}

}  // namespace

// --- Favour.

void ZUVFollowViedoCell::changeFavorStatus(BlockChangeStatus block) {
    blockChangeFavorStatus_ = std::move(block);
    if (!item_) return;
    if (item_->favorIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(item_->favorFlag ? kFavorBusyText : kUnfavorBusyText);
        return;
    }
    Json parameters = {{"vid", item_->vid}};
    AddLoginToken(parameters);
    item_->favorIng = true;
    bool toFavor = !item_->favorFlag;
    feedRowApplyFavor(*item_, toFavor);
    infoPersonView_->viewCollection()->setVideoCollectionEnabled(toFavor, true);

    std::weak_ptr<ZUVFollowViedoCell> weak = std::static_pointer_cast<ZUVFollowViedoCell>(shared_from_this());
    auto sent = item_;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        toFavor ? "VideoFavor" : "VideoUnFavor", parameters,
        [weak, sent, toFavor](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            bool succeeded = feedRowSucceeded(exchanged, result);
            sent->favorIng = false;
            if (succeeded) {
                PostNotification(kCountFavorNotification, {{"KeyInfo_Vid", Value(Json(sent->vid))},
                                                           {"KeyInfo_IsFavor", Value(Json(toFavor))},
                                                           {"video", Value(std::static_pointer_cast<NSObject>(sent))}});
            } else {
                feedRowApplyFavor(*sent, !toFavor);
            }
            if (auto self = weak.lock()) self->favorFinished(succeeded, toFavor);
        });
}

void ZUVFollowViedoCell::favorFinished(bool succeeded, bool toFavor) {
    if (succeeded) {
        ZUVProgressHUD::showSuccessMessageWithStatus(toFavor ? kFavorDoneText : kUnfavorDoneText);
        return;
    }
    ZUVProgressHUD::showErrorMessageWithStatus(toFavor ? kFavorFailedText : kUnfavorFailedText);
    if (blockChangeFavorStatus_) blockChangeFavorStatus_();
}

// --- Like.

void ZUVFollowViedoCell::changeLikeStatus(BlockChangeStatus block) {
    blockChangeLikeStatus_ = std::move(block);
    if (!item_) return;
    if (item_->likeIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(item_->likeFlag ? kLikeBusyText : kUnlikeBusyText);
        return;
    }
    Json parameters = {{"vid", item_->vid}};
    AddLoginToken(parameters);
    auto myself = ZUVPersonInfo::getMyself();
    parameters["myuid"] = myself ? myself->uid : 0;
    item_->likeIng = true;
    bool toLike = !item_->likeFlag;
    feedRowApplyLike(*item_, toLike);
    showLikeButton(true);
    if (toLike) viewActions_->buttonNumberLove()->beginAnimate();

    std::weak_ptr<ZUVFollowViedoCell> weak = std::static_pointer_cast<ZUVFollowViedoCell>(shared_from_this());
    auto sent = item_;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        toLike ? "LikeVideo" : "UnLikeVideo", parameters,
        [weak, sent, toLike](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            bool succeeded = feedRowSucceeded(exchanged, result);
            sent->likeIng = false;
            if (!succeeded) feedRowApplyLike(*sent, !toLike);
            if (auto self = weak.lock()) self->likeFinished(succeeded);
        });
}

// A like shows no toast either way.
void ZUVFollowViedoCell::likeFinished(bool succeeded) {
    if (!succeeded && blockChangeLikeStatus_) blockChangeLikeStatus_();
}

// --- Follow.

void ZUVFollowViedoCell::changeFollowStatus(BlockChangeStatus block) {
    blockChangeFollowStatus_ = std::move(block);
    if (!item_) return;
    if (item_->followIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(kFollowBusyText);
        return;
    }
    item_->followIng = true;
    feedRowApplyFollow(*item_);
    showFollowButtons();
    Json parameters = {{"uid", item_->uid}};
    AddLoginToken(parameters);

    std::weak_ptr<ZUVFollowViedoCell> weak = std::static_pointer_cast<ZUVFollowViedoCell>(shared_from_this());
    auto sent = item_;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "FollowUser", parameters, [weak, sent](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            bool succeeded = feedRowSucceeded(exchanged, result);
            sent->followIng = false;
            if (!succeeded) feedRowUndoFollow(*sent);
            if (auto self = weak.lock()) self->followFinished(succeeded);
        });
}

void ZUVFollowViedoCell::followFinished(bool succeeded) {
    if (succeeded) return;
    ZUVProgressHUD::showErrorMessageWithStatus(kFollowFailedText);
    if (blockChangeFollowStatus_) blockChangeFollowStatus_();
}
