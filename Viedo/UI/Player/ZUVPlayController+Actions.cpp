// The actions on the play screen's video: the header play button, the mask's
// place while the table scrolls, the foot bar's and the information row's
// buttons. The action panel, sharing, rewards, the small window and buying
// come with their own work; their hooks are here.
#include "Common/Helpers/NSURL+Encode.h"
#include "ConstraintMaker.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UsageAnalytics.h"

void ZUVPlayController::clickHeaderPlayViedo() {
    if (!hasPlayUrl()) return;
    playUrl(NSURL_Encode::URLWithEncodeString(infoViedo_->mp4Url), viedomaskView_,
            viedomaskView_->imageViewViedo()->frame(), 0, infoViedo_->imgUrl, infoViedo_, ZUVPlaySourceUser);
    const std::string position = "A10:103";
    ZUVStatisticData::defaltStat()->trackEvent("e3007", std::to_string(infoViedo_->vid), position,
                                               JoinStatRoute(route, position), nullptr);
    UsageAnalytics::shared()->event("UMe3007");
}

// The mask stays at the top of the screen while the table is pulled down,
// and rides in the header otherwise.
void ZUVPlayController::changeMaskViewSuperView() {
    if (!hasPlayUrl() || !tableView_) return;
    if (tableView_->contentOffset().y < 0) {
        if (viedomaskView_->superview() != view()) {
            view()->addSubview(viedomaskView_);
            viedomaskView_->mas_remakeConstraints([&](ConstraintMaker& make) {
                (make.left | make.right | make.top).equalTo(view());
                make.height.equalTo(heightPlayView_);
            });
        }
        view()->bringSubviewToFront(navBar_);
        return;
    }
    if (viedomaskView_->superview() != headerView_) placeMaskInHeader();
}

void ZUVPlayController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    UIPlayerViewController::scrollViewDidScroll(scrollView);
    if (scrollView != tableView_ || isLoadinginfo_) return;
    if (viedomaskView_->imageViewViedo()->frame().size.height < scrollView->contentOffset().y)
        gotoPlaySmall();
    else
        gotoPlayNormal();
    changeMaskViewSuperView();
}

// The small window and the play-end return come with the player placement's
// own work: until then a video scrolled away is paused where it is.
void ZUVPlayController::gotoPlaySmall() {
    auto player = playerView();
    if (player->superview() == viedomaskView_ && player->isPlaying()) player->pause();
}

void ZUVPlayController::gotoPlayNormal() {}

void ZUVPlayController::notification_playEndVideo() {
    if (auto left = navBar_->leftView()) left->setAlpha(1);
    if (auto right = navBar_->rightView()) right->setAlpha(1);
}

void ZUVPlayController::clickReportButton() {}
void ZUVPlayController::clickShareButton() {}
void ZUVPlayController::clickGiftButton() {}
void ZUVPlayController::loadRewardInfo() {}

void ZUVPlayController::clickLikeVideo() {
    std::weak_ptr<ZUVPlayVideoFootView> weakFoot = footInputView_;
    footInputView_->changeLikeStatus([weakFoot] {
        auto foot = weakFoot.lock();
        if (foot && foot->item()) foot->setItem(foot->item());
    });
}

void ZUVPlayController::askSignInThen(void (ZUVPlayController::*action)()) {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    (this->*action)();
}

namespace {

std::shared_ptr<ZUVPlayViedoInfoCell> playInfoCell(const std::shared_ptr<UITableView>& tableView) {
    return std::dynamic_pointer_cast<ZUVPlayViedoInfoCell>(
        tableView->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, ZUVPlayController::SectionInfo)));
}

}  // namespace

void ZUVPlayController::clickFollowButton() {
    askSignInThen(&ZUVPlayController::followUploader);
}

void ZUVPlayController::clickFavorButton() {
    askSignInThen(&ZUVPlayController::favorVideo);
}

void ZUVPlayController::followUploader() {
    auto cell = playInfoCell(tableView_);
    if (!cell) return;
    auto weak = weakSelf();
    cell->changeFollowStatus([weak] {
        if (auto self = weak.lock()) self->tableView_->reloadData();
    });
    tableView_->reloadData();
}

void ZUVPlayController::favorVideo() {
    auto cell = playInfoCell(tableView_);
    if (!cell) return;
    auto weak = weakSelf();
    cell->changeFavorStatus([weak] {
        if (auto self = weak.lock()) self->tableView_->reloadData();
    });
}

void ZUVPlayController::payingViewEventAppear(bool appear) { tableView_->scrollsToTop = !appear; }

// Buying comes with paid viewing's own work.
void ZUVPlayController::payingViewEventBeginLoad() {}
