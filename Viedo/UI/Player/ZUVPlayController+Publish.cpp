// Comments to and from the server: the next page of latest comments,
// publishing what was typed (checked here first), the new comment shown at
// once and the video fetched again with its first comments.
#include <algorithm>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UITextView.h"

namespace {

// Keeps arrayDiscusses in step with the server. refreshFooter appends pages to it, while
// buttonSendDiscuss leads on success to publishDiscussSuccess, which puts a local comment in
// front, and then to refetchAfterPublish, which replaces the whole list with the server's first
// page. The list's size doubles as the offset of the next page, so each change to it also moves
// where paging goes on. itemDiscussReply holds the comment being answered until a publish
// succeeds.
constexpr const char* kPublishCountCommentNotification = "KeyNotification_CountComment";
constexpr const char* kPublishVidKey = "KeyInfo_Vid";

}  // namespace

void ZUVPlayController::refreshFooter() {
    if (!infoViedo_) return;
    // The offset is the number of comments held: with 20 in the list, the next page is asked for
    // from 20.
    Json parameters = {{"from", arrayDiscusses.size()}, {"cnt", kCommentPageSize}, {"vid", infoViedo_->vid}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetVideoCommentList", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            if (!success || !result) {
                // The list is untouched after a failure, so the next pull asks for the same offset
                // again.
                UIScrollView_ZUVRefresh::stopRefreshFooter(*self->tableView_);
            } else if (result->data.isList() && !result->data.list().empty()) {
                for (const Value& entry : result->data.list())
                    if (auto discuss = entry.objectAs<ZUVViedoDiscuss>()) self->arrayDiscusses.push_back(discuss);
                self->tableView_->reloadData();
                UIScrollView_ZUVRefresh::stopRefreshFooter(*self->tableView_);
            } else {
                // An empty page says there is no more, as a missing list does.
                UIScrollView_ZUVRefresh::stopRefreshFooterNoData(*self->tableView_);
            }
            self->loadVideoInfoHeaderOrFoot();
        });
}

// Checks run from mute to empty text, length and forbidden words, and the first that fails ends
// the method before a request is made. The typed text stays in the field until
// publishDiscussSuccess clears it, so a refused or failed comment can be sent again.
void ZUVPlayController::buttonSendDiscuss() {
    if (ZUVDataManager::isLimitDiscuss()) {
        ZUVAlert::create(std::nullopt, kMutedSendingText, std::weak_ptr<ZUVAlertDelegate>(), {"确定"})->show();
        return;
    }
    tapViewToDismissInput();
    if (!infoViedo_) return;
    const std::string text = ZUVPlayControllerModel::textPublishRemoveWhiteSpace(footInputView_->textViewInput()->text());
    const std::string escaped = NSString_Extension::encoderEmoji(text);
    if (text.empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kEmptyCommentText);
        return;
    }
    // Measured in UTF-16 units on the encoded text, which is what gets sent, not on the text as
    // typed. A length equal to the limit is already refused.
    if (UTF16::length(escaped) >= kCommentLengthLimit) {
        ZUVProgressHUD::showErrorMessageWithStatus(kLongCommentText);
        return;
    }
    // The word check reads the text before encoding, so it sees what the user typed.
    if (!Common::checkIllegalWords(text)) {
        ZUVProgressHUD::showErrorMessageWithStatus(kIllegalCommentText);
        return;
    }
    // Copied now because infoViedo_ may be replaced before the reply; the event below must name
    // the video that was commented on.
    const int64_t vid = infoViedo_->vid;
    Json parameters = {{"vid", vid}, {"content", escaped}};
    // Sent only for a reply; a comment on the video itself carries no pid.
    if (itemDiscussReply) parameters["pid"] = itemDiscussReply->cid;
    parameters["videoProgress"] = static_cast<int64_t>(playerView()->currentPlayTimeProgressFromVid(vid));
    AddLoginToken(parameters);
    ZUVProgressHUD::showProgressWithStatus(kPublishingText);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "PublishComment", parameters,
        [weak, vid, escaped](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The progress display, the messages and the event do not depend on the screen, so
            // they run even if it has closed meanwhile. Only the list update needs it alive.
            ZUVProgressHUD::dismissProgress();
            const bool published = success && result && result->success;
            if (published) {
                ZUVProgressHUD::showSuccessMessageWithStatus(kPublishedText);
                if (auto self = weak.lock()) self->publishDiscussSuccess(escaped);
            } else {
                ZUVProgressHUD::showErrorMessageWithStatus(kPublishFailedText);
            }
            ZUVStatisticData::defaltStat()->trackEvent("e3012", published ? "1" : "2",
                                                       Json{{"s0004", vid}});
        });
}

void ZUVPlayController::publishDiscussSuccess(const std::string& content) {
    if (!infoViedo_) return;
    auto discuss = ZUVViedoDiscuss::create();
    discuss->content = content;
    // Must be read before itemDiscussReply is cleared below, or the new comment would lose the one
    // it answers.
    discuss->parentDiscuss = itemDiscussReply;
    discuss->uid = ZUVLoginToken::getAccountId();
    if (auto myself = ZUVPersonInfo::getMyself()) {
        discuss->nick = myself->nick;
        discuss->head = myself->head;
    }
    itemDiscussReply = nullptr;
    footInputView_->setPlaceHolder(std::nullopt);
    auto textView = footInputView_->textViewInput();
    textView->setText("");
    // Setting the text from code does not trigger the text view's delegate callback, so it is
    // called by hand.
    textViewDidChange(textView);

    PostNotification(kPublishCountCommentNotification, {{kPublishVidKey, Value(Json(infoViedo_->vid))}});
    ++infoViedo_->commentCount;
    // Goes to the front so the viewer sees it without waiting for the refetch.
    arrayDiscusses.insert(arrayDiscusses.begin(), discuss);
    tableView_->reloadData();
    // Takes away the no-comments footer that loadVideoInfoHeaderOrFoot sets for an empty list, as
    // there is now at least one comment.
    tableView_->setTableFooterView(nullptr);
    refetchAfterPublish();
}

// Replaces the locally built comment with the server's list. The caller has already made sure that
// infoViedo_ is set. If the reply brings no record, the local comment simply stays.
void ZUVPlayController::refetchAfterPublish() {
    Json parameters = {{"vid", infoViedo_->vid}, {"size", kFirstCommentPage}, {"closeRV", 1}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetVideoInfoWithFirstPage", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || !self->infoViedo_) return;
            auto video = success && result ? result->data.objectAs<ZUVViedoInfo>() : nullptr;
            if (self->notExistVideo_) {
                self->infoViedo_->mp4Url.clear();
                self->tableView_->reloadData();
                UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*self->tableView_);
                UIScrollView_ZUVRefresh::removeFooterRefresh(*self->tableView_);
            } else if (video) {
                // The record is replaced as a whole, so related videos already on screen are
                // carried over to the new one first.
                if (!self->infoViedo_->relatedVideos.empty()) video->relatedVideos = self->infoViedo_->relatedVideos;
                self->infoViedo_ = video;
                self->hotCommentList = video->hotCommentList;
                // Pages loaded earlier are dropped here. If 41 comments were held, only those in
                // the reply remain, and refreshFooter goes on from the new, smaller size.
                self->arrayDiscusses = video->commentList;
                self->tableView_->reloadData();
                UIScrollView_ZUVRefresh::stopRefreshFooterResetNoData(*self->tableView_);
                self->viedomaskView_->setItem(video);
            }
            self->loadVideoInfoHeaderOrFoot();
            self->setNotExistVideo(success && result && result->errcode == kVideoGoneErrcode);
        });
}
