/*
 * Lets a screen with a list play videos inside its rows, using the one shared player view. playUrl
 * stores the request and either asks about mobile data or goes on to playVideoFromNetChange, which
 * moves the player into the row and marks the row's item as current. The scroll callbacks use that
 * item to stop a video whose row has left, and once the list rests compareContentOffset picks the
 * next row and hands it to gotoPlayViedoIndexPath. `hasPlayed` keeps play, pause and hide from
 * touching the shared player before this screen has started a video.
 */
#include "UI/Player/UIPlayerViewController.h"

#include <string>

#include "AVPlayerLayer.h"
#include "App/ZUVBaseNavigationController.h"
#include "Reachability.h"
#include "SingletonRegistry.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Feed/ZUVFollowViedoCell.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UI/Player/ZUVPlayerView.h"

namespace {

// What the row logic reads of a shared video row: its item and its video image.
struct InlinePlayVideoRow {
    // The model object is compared by pointer, so a row counts as the playing one only if it holds
    // the very same object.
    std::shared_ptr<ZUVBaseModel> item;
    UIViewPtr image;
};

std::optional<InlinePlayVideoRow> inlinePlayVideoRowAt(const std::shared_ptr<UITableView>& table,
                                                       NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVFollowViedoCell>(table->cellForRowAtIndexPath(indexPath));
    // A row that is off screen gives no cell, and a cell of another kind fails the cast; both end
    // as nullopt and the callers skip them.
    if (!cell || !cell->imageViewViedo()) return std::nullopt;
    return InlinePlayVideoRow{cell->item(), cell->imageViewViedo()};
}

// The host of the player in a video row: the superview of its video image.
UIViewPtr inlinePlayVideoHostOf(const std::shared_ptr<ZUVFollowViedoCell>& cell) {
    if (!cell || !cell->imageViewViedo()) return nullptr;
    return cell->imageViewViedo()->superview();
}

}  // namespace

UIPlayerViewController::~UIPlayerViewController() {
    // Never create the shared player just to stop it.
    if (ignoreDealloc || !SingletonRegistry::exists<ZUVPlayerView>()) return;
    auto player = ZUVPlayerView::sharedPlayerView();
    player->stop();
    player->removeFromSuperview();
    player->setControllerPlay(nullptr);
}

void UIPlayerViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    currentPlayVideoInfo_.reset();
}

bool UIPlayerViewController::prefersStatusBarHidden() const {
    // The existence check comes first so that a mere question about the status bar does not create
    // the player.
    return SingletonRegistry::exists<ZUVPlayerView>() && ZUVPlayerView::sharedPlayerView()->isFullScreen();
}

std::shared_ptr<ZUVPlayerView> UIPlayerViewController::playerView() const { return ZUVPlayerView::sharedPlayerView(); }

// --- Starting and stopping ----------------------------------------------------

void UIPlayerViewController::playUrl(const std::optional<NSURL>& url, const UIViewPtr& dependView, CGRect frame,
                                     double ignoreHight, const std::string& imageCover,
                                     const std::shared_ptr<ZUVBaseModel>& info, ZUVPlaySource source) {
    // scrollViewWillBeginDragging clears this flag, so finding it set later in the drag means a
    // video was started after the finger went down.
    isClickedPlayWhenScrolling = true;
    // The request is stored before any check because the alert's answer comes later, and
    // playVideoFromNetChange works from these fields alone.
    pathVideo = url;
    infoPlay = info;
    playSource = source;
    setDependView(dependView, frame, ignoreHight, imageCover);
    // A host that has gone (its row went away) would play sound and use
    // data with no picture: nothing starts and nothing is asked.
    if (!dependView) return;

    // Either reading being mobile is enough to stop and ask.
    auto reachability = Reachability::sharedReachability();
    if (reachability->currentStatus() == ReachabilityStatusViaWWAN ||
        reachability->localConnectionStatus() == ReachabilityStatusViaWWAN) {
        // Clears the playing state but not the stored request, so going on from the alert can
        // still start it.
        stop();
        showNetWaringAlert();
        return;
    }
    playVideoFromNetChange();
}

void UIPlayerViewController::pushPlayScreen(const std::shared_ptr<UINavigationController>& navigation,
                                            const std::shared_ptr<UIViewController>& play) {
    // A playing video is only paused, so the player still holds it and goonPlayDependView can
    // resume it on return. In any other state the player is stopped. This calls the player
    // directly, so this screen's `hasPlayed` and current item are left alone.
    auto player = playerView();
    if (player->state() == ZUVPlayerStatePlaying)
        player->pause();
    else
        player->stop();
    if (auto base = std::dynamic_pointer_cast<ZUVBaseNavigationController>(navigation))
        base->pushViewControllerAnimatedStopPlay(play, true, false);
    else
        navigation->pushViewController(play, true);
}

// Gives the stored video a new place. The address, item and source stay those of the last playUrl,
// and the connection is not checked again.
void UIPlayerViewController::goonPlayDependView(const UIViewPtr& dependView, CGRect frame, double ignoreHight,
                                                const std::string& imageCover) {
    setDependView(dependView, frame, ignoreHight, imageCover);
    playVideoFromNetChange();
}

void UIPlayerViewController::setDependView(const UIViewPtr& dependView, CGRect frame, double ignoreHight,
                                           const std::string& imageCover) {
    viewDepend_ = dependView;
    // In the host's coordinates, since the player becomes the host's subview with this frame.
    frameVideo = frame;
    ignoreHeight = ignoreHight;
    coverImageUrl = imageCover;
}

void UIPlayerViewController::play() {
    if (hasPlayed) playerView()->play();
}

void UIPlayerViewController::pause() {
    if (hasPlayed) playerView()->pause();
}

void UIPlayerViewController::stop() {
    auto player = playerView();
    // Stopping alone would leave the player view lying over the row, so it is taken out as well.
    // With the current item and `hasPlayed` cleared, later calls to play() or pause() do nothing
    // until the next start.
    player->stop();
    player->removeFromSuperview();
    currentPlayVideoInfo_.reset();
    hasPlayed = false;
}

void UIPlayerViewController::pauseRemove() { stop(); }

void UIPlayerViewController::pauseAndHidden() {
    pause();
    if (hasPlayed) playerView()->setHidden(true);
}

// Shows the view only; a video paused by pauseAndHidden stays paused until play() is called.
void UIPlayerViewController::resumeAndShow() {
    if (hasPlayed) playerView()->setHidden(false);
}

void UIPlayerViewController::showNetWaringAlert() {
    auto delegate = std::dynamic_pointer_cast<ZUVAlertDelegate>(shared_from_this());
    // The order of the titles decides the index that clickedButtonAtIndex receives, so it has to
    // agree with kNetWarningGoOnIndex.
    auto alert = ZUVAlert::create(std::string(ZUVPlayerConfig::mobileDataAlertTitle()),
                                  std::string(ZUVPlayerView::kResumeOnMobileMessage), delegate,
                                  {ZUVPlayerView::kCancelTitle, ZUVPlayerView::kGoOnWatchingTitle});
    playVideoAlertFromWWANBegin();
    alert->show();
}

void UIPlayerViewController::clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) {
    (void)alertView;
    if (index == kNetWarningGoOnIndex) {
        playVideoFromNetChange();
        // The player's own watch of the connection must not ask again.
        playerView()->currentNetStatus = Reachability::sharedReachability()->currentStatus();
    }
    // Runs after either button, as the counterpart of the Begin call made before the alert was
    // shown.
    playVideoAlertFromWWANEnd();
}

// The one place where a video starts in a row; playUrl, goonPlayDependView and the alert all end
// here. It reads only stored fields, so setDependView and the request must come first. The player
// is placed and shown before it gets its video, and the row is marked as current last.
void UIPlayerViewController::playVideoFromNetChange() {
    auto host = viewDepend_.lock();
    if (!host) return;  // the row went away: nothing to play in
    auto player = playerView();
    // changeCellShowPlayView finds the player inside a row by this tag.
    player->setTag(ZUVPlayerView::kHostTag);
    player->setFrame(frameVideo);
    if (player->superview() != host) host->addSubview(player);
    // A view hidden by the reused-row rule or a tab switch shows again
    // wherever a video starts.
    player->setHidden(false);
    player->imgUrlCover = coverImageUrl;
    // A paused player resumes only when it holds the stored video (the play
    // screen coming back); another row's paused video is replaced.
    if (player->state() == ZUVPlayerStatePaused && player->urlViedo() == pathVideo) {
        play();
    } else {
        player->setUrlViedo(pathVideo);
    }
    player->imgUrlCover = coverImageUrl;
    player->ignoreTopHeight = ignoreHeight;
    player->dependOldView = host;
    player->frameDepend = frameVideo;
    player->setInfoPlay(infoPlay);
    player->setControllerPlay(std::dynamic_pointer_cast<UIViewController>(shared_from_this()));
    player->sourceVideo = playSource;

    // From here on lastPlayShoing and changeCellShowPlayView recognise the row by this object.
    currentPlayVideoInfo_ = infoPlay;
    configPlayViewControl();
    hasPlayed = true;
}

// The player is shared and keeps what another screen set on it, so these settings are applied
// again at every start.
void UIPlayerViewController::configPlayViewControl() {
    auto player = playerView();
    player->setIsPagePlay(false);
    player->setIsCloseVolume(false);
    player->setVideoGravity(AVLayerVideoGravityResizeAspect);
}

// Empty at this level: compareContentOffset only chooses the row and passes it here with autoPlay
// true.
void UIPlayerViewController::gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay) {
    (void)indexPath;
    (void)autoPlay;
}

// --- Autoplay while scrolling ----------------------------------------------

void UIPlayerViewController::configAutoPlayTableView(const std::shared_ptr<UITableView>& tableView) {
    tableViewAutoPlay_ = tableView;
}

// Table cells are reused, so a cell may still contain the player while it now stands for another
// item. The player is then hidden, not removed, and shows again when the cell gets the playing
// item back. With no current item it is hidden too.
void UIPlayerViewController::changeCellShowPlayView(const std::shared_ptr<ZUVFollowViedoCell>& cell,
                                                    const std::shared_ptr<ZUVBaseModel>& itemRow) {
    auto host = inlinePlayVideoHostOf(cell);
    if (!host) return;
    auto playerInRow = host->viewWithTag(ZUVPlayerView::kHostTag);
    if (!playerInRow) return;
    auto current = currentPlayVideoInfo();
    playerInRow->setHidden(!current || itemRow != current);
}

std::optional<double> UIPlayerViewController::visibleVideoHeight(const std::shared_ptr<UITableView>& tableView,
                                                                 const UIViewPtr& image) {
    // The table's frame is given in its superview's coordinates, so the image has to be converted
    // to the same space before the two are compared.
    auto container = tableView->superview();
    if (!container) container = view();
    CGRect inTable = image->convertRectToView(image->bounds(), tableView);
    CGRect inContainer = tableView->convertRectToView(inTable, container);
    CGRect tableFrame = tableView->frame();
    // Say the table spans 64 to 564 and the ignore height is 80. A video from -36 to 164 shows 100
    // and is cut at the top; 100 is more than 80, so the result is 100. One from -86 to 114 shows
    // 50 and gives nullopt. One from 500 to 700 is cut only at the bottom, needs more than 0 and
    // gives 64.
    CGRect shown = CGRectIntersection(inContainer, tableFrame);
    double height = CGRectIsNull(shown) ? 0 : shown.size.height;
    // A video cut by the table's top edge must show more than the screen's
    // ignore height to count.
    double needed = CGRectGetMinY(inContainer) < CGRectGetMinY(tableFrame) ? compareTableViewIgnoreHeight() : 0;
    if (height <= needed) return std::nullopt;
    return height;
}

// Tells whether the current video still shows enough by the rule of visibleVideoHeight. It is
// false without a current item or a table, so callers that mean to stop a video check for the item
// first.
bool UIPlayerViewController::lastPlayShoing() {
    auto current = currentPlayVideoInfo();
    auto table = tableViewAutoPlay();
    if (!current || !table) return false;
    for (const auto& indexPath : table->indexPathsForVisibleRows()) {
        auto row = inlinePlayVideoRowAt(table, indexPath);
        if (!row || row->item != current) continue;
        if (visibleVideoHeight(table, row->image)) return true;
    }
    return false;
}

void UIPlayerViewController::compareContentOffset(CGPoint offset) {
    (void)offset;
    // A video still in view is kept, even if another row now shows more of its own.
    if (lastPlayShoing()) return;
    auto table = tableViewAutoPlay();
    if (!table) return;
    std::optional<NSIndexPath> best;
    // Rows showing 120, 200 and 200 give the second one. If no row shows enough, `best` stays
    // empty and nothing is started.
    double bestHeight = 0;
    for (const auto& indexPath : table->indexPathsForVisibleRows()) {
        auto row = inlinePlayVideoRowAt(table, indexPath);
        if (!row) continue;  // ads, headers, strips are never chosen
        auto height = visibleVideoHeight(table, row->image);
        // Strictly greater: of two rows showing as much, the upper one wins.
        if (height && *height > bestHeight) {
            best = indexPath;
            bestHeight = *height;
        }
    }
    if (best) gotoPlayViedoIndexPath(*best, true);
}

bool UIPlayerViewController::isAutoPlayTable(const std::shared_ptr<UIScrollView>& scrollView) const {
    auto table = tableViewAutoPlay();
    return table && scrollView == table;
}

// True when a video was started after this drag began and is still current. If its row has
// scrolled away, scrollViewDidScroll has cleared the item, and autoplay may choose again.
bool UIPlayerViewController::userStartedDuringDrag() const {
    return isScrolling && isClickedPlayWhenScrolling && currentPlayVideoInfo();
}

void UIPlayerViewController::scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!isAutoPlayTable(scrollView)) return;
    // A new drag starts with clean flags; the two end callbacks rely on this to tell its events
    // from those of the drag before.
    isScrolling = true;
    isClickedPlayWhenScrolling = false;
    isScrollDecelerate = false;
}

void UIPlayerViewController::scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) {
    // Stopping clears the current item, so the following scroll events skip the row search until
    // another video starts.
    if (!isAutoPlayTable(scrollView)) return;
    // Whatever the autoplay setting: a video whose row leaves always stops.
    if (currentPlayVideoInfo() && !lastPlayShoing()) pauseRemove();
}

void UIPlayerViewController::scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView,
                                                      bool decelerate) {
    // If the list is still gliding, the choice is left to scrollViewDidEndDecelerating, when the
    // rows have come to rest.
    if (!isAutoPlayTable(scrollView) || decelerate) return;
    if (!ZUVPlayerConfig::isAutoPlay()) return;
    if (userStartedDuringDrag()) return;
    isScrolling = false;
    // Marks this drag as dealt with, so scrollViewDidEndDecelerating returns early until the next
    // drag clears the flag.
    isScrollDecelerate = true;
    compareContentOffset(scrollView->contentOffset());
}

void UIPlayerViewController::scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!isAutoPlayTable(scrollView)) return;
    if (!ZUVPlayerConfig::isAutoPlay() || isScrollDecelerate) return;
    if (userStartedDuringDrag()) return;
    isScrolling = false;
    isScrollDecelerate = false;
    compareContentOffset(scrollView->contentOffset());
}

// A tap on the status bar scrolls the list without a drag, so neither end callback would make the
// choice.
void UIPlayerViewController::scrollViewDidScrollToTop(const std::shared_ptr<UIScrollView>& scrollView) {
    if (!isAutoPlayTable(scrollView)) return;
    if (ZUVPlayerConfig::isAutoPlay()) compareContentOffset(scrollView->contentOffset());
}
