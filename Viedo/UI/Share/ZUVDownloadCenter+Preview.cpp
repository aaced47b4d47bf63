// The download centre's preview of a finished video: the row's cover grows
// into a full-width square that plays the file, over a blurred copy of the
// screen; a tap on the blur shrinks it back onto the cover.
#include "Common/Helpers/UIView+Screenshot.h"
#include "NSURL.h"
#include "UI/Player/SimpleVideoPlayer.h"
#include "UI/Share/ZUVDownloadCenteCell.h"
#include "UI/Share/ZUVDownloadCenter.h"
#include "UIColor.h"
#include "UIImage+ImageEffects.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIViewAnimationOptions.h"

namespace {

constexpr double kFadeDuration = 0.3;
constexpr double kSpringDuration = 0.5;
constexpr double kSpringVelocity = 20;
constexpr double kOpenDamping = 20;
constexpr double kCloseDamping = 1000;
constexpr double kBlurRadius = 2;

}  // namespace

// The mask is built once and kept. Closing only fades it to alpha 0, and UIKit sends no touches to
// so transparent a view, so the table can be used again.
void ZUVDownloadCenter::buildMaskView() {
    auto mask = maskView_.lock();
    if (!mask) {
        mask = UIImageView::create(view()->bounds());
        // Image views ignore touches by default, and the tap would not arrive without this.
        mask->setUserInteractionEnabled(true);
        mask->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "cancelPreview:"));
        view()->addSubview(mask);
        maskView_ = mask;
    }
    // Done before the screenshot, so that an earlier blur is not part of the new picture.
    mask->setAlpha(0);
    mask->setImage(UIImage_ImageEffects::applyBlurWithRadius(UIView_Screenshot::screenshot(view()), kBlurRadius,
                                                             UIColor::clearColor(), 1));
    // Over everything, the own navigation bar included.
    view()->bringSubviewToFront(mask);
    UIView::animateWithDuration(kFadeDuration, [mask] { mask->setAlpha(1); });
}

// Runs after buildMaskView, so that bringing the player to the front puts it above the blur. It
// starts from originalFrame_, which didSelectRowAtIndexPath sets first. If it returns early, the
// mask stays up alone until it is tapped.
void ZUVDownloadCenter::buildPlayerView(const std::shared_ptr<ZUVDownloadCenteCell>& row) {
    const auto task = row ? row->videoEntity() : nullptr;
    if (!task) return;
    const UIImagePtr cover = row->videoCover() ? row->videoCover()->image() : nullptr;
    auto player = playerImageView_.lock();
    if (!player) {
        // The file follows from the task's identifier; a missing or
        // unreadable one plays as a black square.
        const std::string path = WWWDownloader::filePathForIdentifier(task->identifier);
        player = SimpleVideoPlayer::create(NSURL::fileURLWithPath(path), UIImage::imageNamed("play_hud"), cover);
        if (!player) return;
        player->setBackgroundColor(UIColor::blackColor());
        view()->addSubview(player);
        playerImageView_ = player;
    }
    view()->bringSubviewToFront(player);
    player->setImage(nullptr);
    player->setFrame(originalFrame_);
    player->play();

    isAnimation_ = false;
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // Full width and centred in height: a screen of 375 by 667 gives y = 146 and a side of 375.
    const CGRect square = CGRectMake(0, (screen.height - screen.width) / 2, screen.width, screen.width);
    // The page can be popped before the animation ends, so the completion holds it weakly and does
    // nothing once it has gone.
    std::weak_ptr<ZUVDownloadCenter> weakSelf = std::static_pointer_cast<ZUVDownloadCenter>(shared_from_this());
    std::weak_ptr<SimpleVideoPlayer> weakPlayer = player;
    UIView::animateWithDurationUsingSpringWithDamping(
        kSpringDuration, 0, kOpenDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseIn,
        [player, square] { player->setFrame(square); },
        [weakSelf, weakPlayer](bool) {
            auto page = weakSelf.lock();
            if (!page) return;
            if (auto shown = weakPlayer.lock()) shown->setImage(nullptr);
            // From here until the closing animation has ended, didSelectRowAtIndexPath opens no
            // other preview.
            page->isAnimation_ = true;
        });
}

void ZUVDownloadCenter::cancelPreview() { hidePlayerPreview(); }

void ZUVDownloadCenter::hidePlayerPreview() {
    auto player = playerImageView_.lock();
    auto mask = maskView_.lock();
    // The mask can be up without a player when none could be created; it is then hidden at once,
    // with no animation.
    if (!player) {
        if (mask) mask->setAlpha(0);
        return;
    }
    if (auto icon = player->playIconView()) icon->setHidden(true);
    player->pause();
    auto row = previewCell_.lock();
    // Puts the cover's picture on the paused player, so that what shrinks back matches the row. If
    // the row has gone, the player's image is left alone.
    if (row && row->videoCover()) player->setImage(row->videoCover()->image());
    isAnimation_ = true;
    const CGRect home = originalFrame_;
    std::weak_ptr<ZUVDownloadCenter> weakSelf = std::static_pointer_cast<ZUVDownloadCenter>(shared_from_this());
    UIView::animateWithDurationUsingSpringWithDamping(
        kSpringDuration, 0, kCloseDamping, kSpringVelocity, UIViewAnimationOptionCurveEaseIn,
        [player, mask, home] {
            player->setFrame(home);
            if (mask) mask->setAlpha(0);
        },
        [weakSelf, player](bool) {
            // The closure's own strong pointer keeps the player alive until now, and the removal
            // comes before the page check so that it happens even when the page has gone.
            player->removeFromSuperview();
            auto page = weakSelf.lock();
            if (!page) return;
            page->isAnimation_ = false;
            // The closure still holds the player, so the weak pointer has not expired by itself.
            // Resetting it makes the next buildPlayerView create a player for its own file. The
            // comparison spares a different player.
            if (page->playerImageView_.lock() == player) page->playerImageView_.reset();
        });
}
