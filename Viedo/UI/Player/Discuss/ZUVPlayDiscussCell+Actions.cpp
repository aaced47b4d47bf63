// The comment row's requests and menus: like and unlike (optimistic, taken
// back on failure), the copy / reply / delete menu, delete, and the taps on
// the level badge and the answered nickname.
#include <algorithm>

#include "App/Router/ZUVJumpTool.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"
#include "UI/Player/ZUVImagePopAnimation.h"
#include "UIImage.h"
#include "UIMenuController.h"
#include "UINavigationController.h"
#include "UIPasteboard.h"
#include "UIViewController.h"

namespace {

// A replied-to comment of this type gets no jump to a user page in didSelectLink.
constexpr uint64_t kDiscussActionVisitorType = 7;

// Liking adds one; unliking (and taking a like back) never goes below 0.
void discussApplyLike(ZUVViedoDiscuss& discuss, bool like) {
    // A like on 4 gives 5, and taking it back gives 4 again. An unlike on 1 gives 0, and on 0 it
    // stays 0.
    discuss.likeCount = like ? discuss.likeCount + 1 : std::max<int64_t>(discuss.likeCount - 1, 0);
    discuss.likeFlag = like;
}

}  // namespace

// --- Like and unlike.

void ZUVPlayDiscussCell::changeLikeStatus(BlockChangeLikeStatus block) {
    // Stored before the early returns, so a request already in flight will report its failure to
    // this newest block.
    blockChangeLikeStatus_ = std::move(block);
    if (!item_) return;
    // The busy mark lives on the comment, not on the row, so it still holds after the row is
    // reused. The flag was flipped when the pending request started, so a true likeFlag means that
    // a like is under way.
    if (item_->likeIng) {
        ZUVProgressHUD::showErrorMessageWithStatus(item_->likeFlag ? kLikeBusyText : kUnlikeBusyText);
        return;
    }
    Json parameters = {{"cid", item_->cid}};
    AddLoginToken(parameters);
    auto myself = ZUVPersonInfo::getMyself();
    parameters["myuid"] = myself ? myself->uid : 0;
    item_->likeIng = true;

    // The direction is read before discussApplyLike flips the flag. It then picks the request name
    // and tells the reply handler which change to undo.
    const bool toLike = !item_->likeFlag;
    discussApplyLike(*item_, toLike);
    showLikeLook(toLike, "videolike_nor");
    configLikeCount();
    if (toLike) beginAnimateLikeEvent();

    auto weak = std::weak_ptr<ZUVPlayDiscussCell>(std::static_pointer_cast<ZUVPlayDiscussCell>(shared_from_this()));
    // The row may show another comment by the time the reply arrives, so the handler keeps the
    // comment it was sent for and does not read item_.
    auto sent = item_;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        toLike ? "LikeComment" : "UnLikeComment", parameters,
        [weak, sent, toLike](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The transport and the server's own result both have to report success; a missing
            // result counts as failure.
            const bool succeeded = success && result && result->success;
            // The comment is what counts: it is ended (and taken back) even
            // when the row went away; the owner redraws through the block.
            if (auto self = weak.lock()) {
                self->likeRequestFinished(sent, toLike, succeeded);
            } else {
                sent->likeIng = false;
                if (!succeeded) discussApplyLike(*sent, !toLike);
            }
        });
}

void ZUVPlayDiscussCell::likeRequestFinished(const std::shared_ptr<ZUVViedoDiscuss>& discuss, bool toLike,
                                             bool succeeded) {
    // Works on the comment passed in, which need not be the one now on display. The busy mark is
    // cleared before the block runs, so code called from there can start a new request. Success
    // changes nothing more, since the row already shows the new state.
    discuss->likeIng = false;
    if (succeeded) return;
    discussApplyLike(*discuss, !toLike);
    if (blockChangeLikeStatus_) blockChangeLikeStatus_();
}

void ZUVPlayDiscussCell::beginAnimateLikeEvent() {
    // The heart is a direct subview of the content view, so its frame is already in the
    // coordinates of the view passed along.
    ZUVImagePopAnimation::popImage(UIImage::imageNamed("videolike_sel"), *contentView(), imageViewLike_->frame());
}

// --- The menu.

bool ZUVPlayDiscussCell::canPerformAction(const std::string& action, const NSObjectPtr& sender) {
    // UIKit leaves out menu items whose action is refused here. Delete is accepted without an
    // ownership check because showMenuItems decides whether to offer it.
    if (action == kMenuCopyAction || action == kMenuReplyAction || action == kMenuDeleteAction) return true;
    return ZUVBaseCell::canPerformAction(action, sender);
}

void ZUVPlayDiscussCell::showMenuItems(BlockCompletionSuccess block) {
    blockCompletionSuccess_ = std::move(block);
    auto menu = UIMenuController::sharedMenuController();
    menu->menuItems = {UIMenuItem::create(kMenuCopyTitle, kMenuCopyAction),
                       UIMenuItem::create(kMenuReplyTitle, kMenuReplyAction)};
    // The account id survives a sign-out, so the sign-in state is asked
    // too: deleting needs the account's token.
    const int64_t account = ZUVLoginToken::getAccountId();
    // Excluding uid 0 keeps a comment without an account from matching an account id of 0.
    if (item_ && item_->uid != 0 && item_->uid == account && ZUVLoginToken::getLoginState())
        menu->menuItems.push_back(UIMenuItem::create(kMenuDeleteTitle, kMenuDeleteAction));
    menu->setTargetRectInView(labelDiscussContent_->frame(), contentView());
    // The menu sends its actions to the first responder, so the row has to take that role before
    // the menu appears.
    becomeFirstResponder();
    menu->setMenuVisibleAnimated(true, true);
}

void ZUVPlayDiscussCell::menuItemCopy() {
    // The content is decoded first, so the pasteboard gets the text as the row displays it.
    // Without a comment the pasteboard receives an empty string.
    UIPasteboard::generalPasteboard()->setString(item_ ? NSString_Extension::decoderEmoji(item_->content)
                                                       : std::string());
}

void ZUVPlayDiscussCell::menuItemDiscussAgain() {
    // The flag tells the block what happened: true here asks for a reply, false in menuItemDelete
    // reports a finished deletion.
    if (blockCompletionSuccess_ && item_) blockCompletionSuccess_(item_, true);
}

void ZUVPlayDiscussCell::menuItemDelete() {
    if (!item_) return;
    Json parameters = {{"myuid", ZUVLoginToken::getAccountId()}, {"cid", item_->cid}};
    AddLoginToken(parameters);
    ZUVProgressHUD::showProgressWithStatus(kDeletingText);
    auto weak = std::weak_ptr<ZUVPlayDiscussCell>(std::static_pointer_cast<ZUVPlayDiscussCell>(shared_from_this()));
    auto sent = item_;
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "DeleteVideoComment", parameters,
        [weak, sent](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Runs before the weak row is examined, so the progress display closes even if the row
            // no longer exists.
            ZUVProgressHUD::dismissProgress();
            if (success && result && result->success) {
                auto self = weak.lock();
                if (self && self->blockCompletionSuccess_) self->blockCompletionSuccess_(sent, false);
                return;
            }
            // The type is checked because reading a JSON value of another type as a string would
            // throw. A missing, non-string or empty message ends in the fixed failure text.
            const std::string message =
                result && result->errmsg.is_string() ? result->errmsg.get<std::string>() : std::string();
            ZUVProgressHUD::showErrorMessageWithStatus(message.empty() ? kDeleteFailedText : message);
        });
}

// --- Taps.

std::shared_ptr<UINavigationController> ZUVPlayDiscussCell::hostNavigationController() const {
    // Climbs the responder chain to the nearest view controller and stops there, even if that
    // controller has no navigation controller. The result can therefore be null in either case.
    for (auto responder = nextResponder(); responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<UIViewController>(responder))
            return controller->navigationController();
    return nullptr;
}

void ZUVPlayDiscussCell::event_tapImageViewUserVip() {
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, "A05:111", std::nullopt, nullptr);
    // The tap is counted above even when the row holds no comment; only the jump needs one.
    if (item_) ZUVBaseModel::gotoImageUserVipLevel(item_->changeToPersonInfo(), hostNavigationController());
}

void ZUVPlayDiscussCell::didSelectLink(const std::shared_ptr<LinkLabel>&, const TextLink&) {
    // The link itself is ignored, since the label carries at most one, on the answered nickname.
    // The target is read from the current comment's parent.
    if (!item_ || !item_->hasParentDiscuss()) return;
    const auto& parent = item_->parentDiscuss;
    if (!parent || parent->type == kDiscussActionVisitorType) return;
    ZUVJumpTool::shareInstance()->jumpToUserCenter(
        ZUVJumpTool::getCurrentNaviVc(), ZUVPersonInfo::otherInfoUid(parent->uid, parent->head, parent->nick), Value());
}
