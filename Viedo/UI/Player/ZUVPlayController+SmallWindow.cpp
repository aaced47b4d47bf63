// Where the play screen's video plays: over the mask's video image in the
// table's header; in a small window at the top right once the image has
// scrolled away while the video plays; back over the image when it shows
// again or the video ends. The mask stays pinned while the table is pulled
// down, and the bar's buttons fade with the player's controls.
#include "Common/Base/ZUVNavigationBar.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/ZUVPlayControlView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIScreen.h"
#include "UsageAnalytics.h"

namespace {

double placementScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

void setBarButtonsAlpha(const std::shared_ptr<ZUVNavigationBar>& bar, double alpha) {
    if (!bar) return;
    if (auto left = bar->leftView()) left->setAlpha(alpha);
    if (auto right = bar->rightView()) right->setAlpha(alpha);
}

}  // namespace

double ZUVPlayController::smallWindowSide() { return 0.4 * placementScreenWidth(); }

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
    const double offsetY = scrollView->contentOffset().y;
    if (viedomaskView_->imageViewViedo()->frame().size.height < offsetY)
        gotoPlaySmall();
    else
        gotoPlayNormal();
    changeMaskViewSuperView();
    // While the video plays with its image in view the bar's buttons give
    // way to the picture; the controls bring them back.
    const bool showButtons = offsetY > headerView_->frame().size.height || playerView()->state() != ZUVPlayerStatePlaying;
    setBarButtonsAlpha(navBar_, showButtons ? 1 : 0);
}

void ZUVPlayController::gotoPlaySmall() {
    auto player = playerView();
    // Only this screen's player: one another screen left stopped stays so.
    const bool ours = player->superview() == viedomaskView_ || player->superview() == view();
    if (!ours) return;
    if (!player->isPlaying()) {
        // A paused or loading video is not carried along.
        player->pause();
        return;
    }
    if (player->isSmallScreen()) return;
    const double width = placementScreenWidth();
    const double side = smallWindowSide();
    const CGRect small = CGRectMake(width - side, kSmallWindowTop, side, side);
    view()->addSubview(player);
    player->dependOldView = view();
    player->frameDepend = small;
    player->setFrame(CGRectMake(0, -heightPlayView_, width, heightPlayView_));
    auto control = player->controlView();
    UIView::animateWithDuration(kPlacementAnimation, [player, control, small, side] {
        player->setFrame(small);
        control->setFrame(CGRectMake(0, 0, side, side));
        player->layoutIfNeeded();
    });
    player->setIsSmallScreen(true);
}

void ZUVPlayController::gotoPlayNormal() {
    auto player = playerView();
    const CGRect image = viedomaskView_->imageViewViedo()->frame();
    if (player->isFullScreen()) {
        // Full screen returns to the header.
        player->frameDepend = image;
        player->dependOldView = viedomaskView_;
        player->setIsSmallScreen(false);
        return;
    }
    if (!player->isSmallScreen()) return;
    viedomaskView_->addSubview(player);
    player->setFrame(image);
    player->controlView()->setFrame(CGRectMake(0, 0, placementScreenWidth(), heightPlayView_));
    player->dependOldView = viedomaskView_;
    player->frameDepend = image;
    player->setIsSmallScreen(false);
}

void ZUVPlayController::notification_playEndVideo() {
    setBarButtonsAlpha(navBar_, 1);
    auto player = playerView();
    if (player->superview() == viedomaskView_) return;
    const CGRect image = viedomaskView_->imageViewViedo()->frame();
    if (player->isFullScreen()) {
        player->dependOldView = viedomaskView_;
        player->frameDepend = image;
        player->setIsSmallScreen(false);
        return;
    }
    if (!player->isSmallScreen()) return;
    // Slides from its place on screen back over the image.
    const CGRect start = view()->convertRectToView(player->frame(), viedomaskView_);
    viedomaskView_->addSubview(player);
    player->setFrame(start);
    auto control = player->controlView();
    const CGRect controlFrame = CGRectMake(0, 0, placementScreenWidth(), heightPlayView_);
    UIView::animateWithDuration(kPlacementAnimation, [player, control, image, controlFrame] {
        player->setFrame(image);
        control->setFrame(controlFrame);
        player->frameDepend = image;
    });
    player->dependOldView = viedomaskView_;
    player->setIsSmallScreen(false);
    if (hasPlayUrl()) placeMaskInHeader();
}

void ZUVPlayController::changeControlViewFullScreen(bool fullScreen, uint64_t bottomType) {
    if (fullScreen) return;
    const double alpha = bottomType == 1 ? 1 : 0;
    std::weak_ptr<ZUVNavigationBar> weakBar = navBar_;
    UIView::animateWithDuration(kPlacementAnimation, [weakBar, alpha] { setBarButtonsAlpha(weakBar.lock(), alpha); });
}
