// The row's one-tap favour, like and follow. The shared requests settle the
// record whatever became of the row; the reply steps here (toasts and the
// owner's redraw) reach the row weakly and run only while it exists.
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/Model/ZUVVideoActionRequests.h"

// --- Favour.

void ZUVFollowViedoCell::changeFavorStatus(BlockChangeStatus block) {
    // Stored before the guards, so a refused tap still replaces the block, and a request already
    // in flight will run this newer one if it fails.
    blockChangeFavorStatus_ = std::move(block);
    if (!item_) return;
    if (item_->favorIng) {
        // The send flips favorFlag at once, so during a request the flag holds the wanted state:
        // true means a favour is pending, false a removal.
        ZUVProgressHUD::showErrorMessageWithStatus(item_->favorFlag ? kFavorBusyText : kUnfavorBusyText);
        return;
    }
    // Read before sendFavor changes the record; the reply text and the toggle below both need the
    // state that was asked for.
    bool toFavor = !item_->favorFlag;
    std::weak_ptr<ZUVFollowViedoCell> weak = std::static_pointer_cast<ZUVFollowViedoCell>(shared_from_this());
    ZUVVideoActionRequests::sendFavor(item_, toFavor, [weak, toFavor](bool succeeded) {
        if (auto self = weak.lock()) self->favorFinished(succeeded, toFavor);
    });
    infoPersonView_->viewCollection()->setVideoCollectionEnabled(toFavor, true);
}

void ZUVFollowViedoCell::favorFinished(bool succeeded, bool toFavor) {
    if (succeeded) {
        ZUVProgressHUD::showSuccessMessageWithStatus(toFavor ? kFavorDoneText : kUnfavorDoneText);
        return;
    }
    // The record has been put back by now, so the owner's block redraws the old state.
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
    bool toLike = !item_->likeFlag;
    std::weak_ptr<ZUVFollowViedoCell> weak = std::static_pointer_cast<ZUVFollowViedoCell>(shared_from_this());
    ZUVVideoActionRequests::sendLike(item_, toLike, [weak](bool succeeded) {
        if (auto self = weak.lock()) self->likeFinished(succeeded);
    });
    // Must follow sendLike: the count and the icon are read from the record, which holds the new
    // like only after the send.
    showLikeButton(true);
    if (toLike) viewActions_->buttonNumberLove()->beginAnimate();
}

// A like shows no toast either way.
void ZUVFollowViedoCell::likeFinished(bool succeeded) {
    // The row already showed the result when the tap came, so success needs no further drawing.
    if (!succeeded && blockChangeLikeStatus_) blockChangeLikeStatus_();
}

// --- Follow.

void ZUVFollowViedoCell::changeFollowStatus(BlockChangeStatus block) {
    blockChangeFollowStatus_ = std::move(block);
    if (!item_) return;
    if (item_->followIng) {
        // One busy text is enough, as sendFollow takes no target state and this path does not
        // unfollow.
        ZUVProgressHUD::showErrorMessageWithStatus(kFollowBusyText);
        return;
    }
    std::weak_ptr<ZUVFollowViedoCell> weak = std::static_pointer_cast<ZUVFollowViedoCell>(shared_from_this());
    ZUVVideoActionRequests::sendFollow(item_, [weak](bool succeeded) {
        if (auto self = weak.lock()) self->followFinished(succeeded);
    });
    // Drawn from the record after the send, so the follow button goes before the server answers.
    showFollowButtons();
}

void ZUVFollowViedoCell::followFinished(bool succeeded) {
    // Success is silent because the buttons have already changed.
    if (succeeded) return;
    ZUVProgressHUD::showErrorMessageWithStatus(kFollowFailedText);
    if (blockChangeFollowStatus_) blockChangeFollowStatus_();
}
