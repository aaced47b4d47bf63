// The pager's buttons (comment, like, share, see more, close), the
// notifications it follows and its answers to the shared player's overlay.
#include "App/Router/ZUVJumpTool.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Pager/UIPageVerticalCollectionView.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/Pager/UIPageVerticalItemView.h"
#include "UI/Follow/Pager/ZUVNewestVideoInfoBottomView.h"
#include "UI/Follow/ZUVNewestPlayController.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerTypes.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UI/Share/ZUVShareView.h"
#include "UIApplication.h"
#include "UINavigationController.h"

namespace {

// A button's parameter as a whole number, when it is one.
std::optional<int64_t> numberParameter(const NSObjectPtr& sender) {
    // A missing sender, a parameter that is not JSON and a JSON value that is not an integer all
    // give nullopt, so a handler has a single failure case to test. A fractional 2.0 is refused
    // too, not rounded.
    if (!sender) return std::nullopt;
    Value parameter = NSObject_prama::parameter(*sender);
    if (!parameter.isJson()) return std::nullopt;
    const Json& json = parameter.json();
    if (!json.is_number_integer()) return std::nullopt;
    return json.get<int64_t>();
}

}  // namespace

// The index was attached to the button when its page was built, so it is checked against the
// current list at the moment of the tap. Callers may then index arrayitems_ without another test.
std::optional<int64_t> ZUVNewestPlayController::validIndexOf(const NSObjectPtr& sender) const {
    auto index = numberParameter(sender);
    if (!index || !isValidIndex(*index)) return std::nullopt;
    return index;
}

// --- The play screen

void ZUVNewestPlayController::openPlayScreen(const std::shared_ptr<ZUVViedoInfo>& video, bool fromComment) {
    // Without a navigation controller nothing happens at all: the player keeps running and
    // indexPlay_ keeps its value.
    auto navigation = navigationController();
    if (!navigation) return;
    auto play = ZUVPlayController::create();
    play->setInfoViedo(video);
    play->popHiddenStatusBar = true;
    if (fromComment) {
        // Only a playing video can be paused and kept at its place; in any other state the player
        // is stopped.
        auto player = ZUVPlayerView::sharedPlayerView();
        if (player->state() == ZUVPlayerStatePlaying) player->pause();
        else player->stop();
    }
    auto base = std::dynamic_pointer_cast<ZUVBaseNavigationController>(navigation);
    if (fromComment && base) base->pushViewControllerAnimatedStopPlay(play, true, false);
    else navigation->pushViewController(play, true);
    // No page counts as playing from here on. Without this reset gotoPlayViedoIndex would return
    // early for the same page after the user comes back, and an end-of-play notification would
    // still move the pager on.
    indexPlay_ = -1;
}

// --- Page buttons

void ZUVNewestPlayController::clickDiscussCommentViedo(const NSObjectPtr& sender) {
    auto index = validIndexOf(sender);
    if (!index) return;
    openPlayScreen(arrayitems_[static_cast<std::size_t>(*index)], true);
}

void ZUVNewestPlayController::clickLikeViedo(const NSObjectPtr& sender) {
    // The index is tested only for its sign, because this handler never reads arrayitems_;
    // itemViewForIndex returns null when no page carries that index.
    auto index = numberParameter(sender);
    if (!index || *index < 0) return;
    auto page = itemViewForIndex(*index);
    if (!page) return;
    // The like may finish after the pager is gone, so the callback holds only a weak pointer and
    // the index, and looks the page up again when it runs.
    std::weak_ptr<ZUVNewestPlayController> weak = sharedSelf();
    const int64_t at = *index;
    page->changeLikeStatus([weak, at] {
        auto self = weak.lock();
        if (!self) return;
        if (auto shown = self->itemViewForIndex(at)) shown->resetStatusShowForLike();
    });
}

void ZUVNewestPlayController::buttonShareClick(const NSObjectPtr& sender) {
    auto index = validIndexOf(sender);
    if (!index) return;
    auto video = arrayitems_[static_cast<std::size_t>(*index)];
    // Any price other than zero refuses the share, whether or not the user could play the video.
    if (video->price != 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPaidShareRefusedText);
        return;
    }
    // Pausing leaves the player in its page and indexPlay_ as it is, which stop() would not do for
    // the player. The sheet's callback holds the video itself, so it needs neither the pager nor
    // the index.
    pause();
    ZUVShareView::create([video](ZUVShareType type) { ZUVShareView::shareInfo(video, type); })->show();
}

// --- See more and close

void ZUVNewestPlayController::clickEventMore() {
    if (!personInfo_) return;
    auto person = ZUVPersonInfo::otherInfoUid(personInfo_->uid, personInfo_->head, personInfo_->nick);
    auto pushed = ZUVJumpTool::shareInstance()->jumpToUserCenter(ZUVJumpTool::getCurrentNaviVc(), person, Value());
    // When the jump pushed nothing the pager stays in front, so the status bar must remain hidden.
    if (!pushed) return;
    UIApplication::sharedApplication()->setStatusBarHidden(false, UIStatusBarAnimationNone);
    if (auto base = std::dynamic_pointer_cast<ZUVBaseViewController>(pushed)) base->popHiddenStatusBar = true;
}

// The order matters. closed_ is set before the opener's callback, because steps queued through
// afterDelay are not cancelled below and rely on that flag to do nothing. The callback comes last,
// since the opener removes the pager in it.
void ZUVNewestPlayController::closeDismissViewController() {
    stop();
    closed_ = true;
    indexPlay_ = -1;
    // Every delayed pass and fade goes with the pager.
    cancelPreviousPerformRequestsWithTarget(this);
    if (clickClosePlayAction_) clickClosePlayAction_();
}

// --- Notifications

void ZUVNewestPlayController::notification_PlayBeginRepeat(const NSObjectPtr&) {
    // A notification arriving after the close would otherwise queue a new fade behind the
    // cancellation.
    if (closed_) return;
    performSelectorAfterDelay("animateToDismissVideoDesc", nullptr, kDescriptionFadeDelay);
}

void ZUVNewestPlayController::animateToDismissVideoDesc() {
    // indexPlay_ is read when the delay ends, not when it began. If playing was given up meanwhile
    // it is -1, no page is found and nothing fades.
    auto page = itemViewForIndex(indexPlay_);
    if (!page || !isValidIndex(indexPlay_)) return;
    // This flag tells changeControlViewFullScreen that the description has faded and may now
    // follow the player's controls. gotoPlayViedoIndex clears it when the pager leaves the video.
    arrayitems_[static_cast<std::size_t>(indexPlay_)]->newestAlphaVideoDesc = true;
    auto mask = page->imageViewMaskDesc();
    UIView::animateWithDuration(kDescriptionFadeDuration, [mask] { mask->setAlpha(0); });
}

void ZUVNewestPlayController::notification_PlayEnd(const NSObjectPtr&) {
    if (closed_ || ZUVPlayerView::sharedPlayerView()->isFullScreen()) return;
    // The test for a negative index is needed: from -1 the next index would be 0, a valid page,
    // and the first video would start by itself. On the last page, say 4 of 5 videos, index 5 is
    // invalid and the pager stays put.
    if (indexPlay_ < 0 || !isValidIndex(indexPlay_ + 1)) return;
    const int64_t next = indexPlay_ + 1;
    pageView_->scrollToIndex(next, true);
    afterDelay(kStartAfterMoveDelay, [next](ZUVNewestPlayController& self) { self.gotoPlayViedoIndex(next, true); });
}

void ZUVNewestPlayController::notification_ShareVideoSuccess(const NSObjectPtr& notification) {
    auto note = std::dynamic_pointer_cast<NSNotification>(notification);
    if (!note) return;
    // The block keeps the notification alive but not the pager, which may be gone by the time it
    // runs.
    ZUVVideoRowsSync::onMainQueue([weak = std::weak_ptr<ZUVNewestPlayController>(sharedSelf()), note] {
        auto self = weak.lock();
        if (!self) return;
        const Value sent = note->userInfoValue("vid");
        // A missing or unreadable id becomes 0 and is dropped by the next test.
        const int64_t vid = sent.isJson() ? JsonValue::integerValue(sent.json()) : 0;
        if (vid <= 0 || !self->isValidIndex(self->indexPlay_)) return;
        const auto& video = self->arrayitems_[static_cast<std::size_t>(self->indexPlay_)];
        auto page = self->itemViewForIndex(self->indexPlay_);
        if (video->vid != vid || !page) return;
        // The suggested users page counts the share on the same record
        // before this runs; alone, the pager counts it itself. Either way
        // the button goes up by exactly one.
        auto bar = page->bottomView();
        // With 5 on the button and 5 in the record, the record becomes 6. If the other page
        // already raised it to 6, the test fails and 6 is shown as it is.
        if (video->shareCount <= bar->shareCountShown()) video->shareCount = bar->shareCountShown() + 1;
        bar->showShareCount(video->shareCount);
    });
}

// --- The shared player's overlay

std::optional<double> ZUVNewestPlayController::alphaControlViewBottomProgress(bool) { return 0.0; }

std::optional<double> ZUVNewestPlayController::alphaControlViewFullScreen(bool fullScreen, bool bottomClose,
                                                                          uint64_t hudType) {
    // Open controls give 1.0. Closed ones give 0.0 in full screen or after the end of the video,
    // and 0.4 otherwise.
    if (!bottomClose) return 1.0;
    return fullScreen || hudType == ZUVPlayHudTypeEnded ? 0.0 : 0.4;
}

void ZUVNewestPlayController::changeControlViewFullScreen(bool fullScreen, uint64_t bottomType) {
    if (fullScreen || !isValidIndex(indexPlay_)) return;
    auto page = itemViewForIndex(indexPlay_);
    // Until the first fade has run the description is still on show, so the controls opening or
    // closing must not touch it.
    if (!page || !arrayitems_[static_cast<std::size_t>(indexPlay_)]->newestAlphaVideoDesc) return;
    auto mask = page->imageViewMaskDesc();
    const double alpha = bottomType == ZUVPlayBottomTypeOpen ? 1 : 0;
    UIView::animateWithDuration(kDescriptionToggleDuration, [mask, alpha] { mask->setAlpha(alpha); });
}
