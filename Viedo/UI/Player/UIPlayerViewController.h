#pragma once
// The base of every screen that plays videos inline in its own rows. It owns
// no player: it moves the one shared player view (ZUVPlayerView) into a host
// view of the screen, starts and stops it, asks before playing on mobile
// data, stops the video when its row scrolls out of the table, and, when
// scrolling settles, picks the video row that shows most of its video image
// and hands it to the subclass (gotoPlayViedoIndexPath) to play.
//
// A screen names the table that drives this with configAutoPlayTableView and
// forwards the table's scroll callbacks here (a subclass that is the table's
// delegate inherits these overrides; one that overrides them calls them
// too). Rows are matched with the playing item by identity. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Geometry.h"
#include "NSIndexPath.h"
#include "NSURL.h"
#include "UIApplication.h"
#include "UIScrollViewDelegate.h"
#include "UITableView.h"
#include "UIView.h"
#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Model/ZUVBaseModel.h"
#include "UI/Player/ZUVPlayerTypes.h"

class UINavigationController;
class ZUVAlert;
class ZUVFollowViedoCell;
class ZUVPlayerView;

class UIPlayerViewController : public ZUVBaseViewController,
                               public ZUVAlertDelegate,
                               public virtual UIScrollViewDelegate {
public:
    // The buttons of the mobile-data alert ("取消", "继续观看").
    static constexpr int64_t kNetWarningCancelIndex = 0;
    static constexpr int64_t kNetWarningGoOnIndex = 1;

    static std::shared_ptr<UIPlayerViewController> create() { return createObject<UIPlayerViewController>(); }
    // Unless ignoreDealloc: stops the shared player and clears its owner.
    ~UIPlayerViewController() override;

    void viewDidLoad() override;
    // Hidden while the shared player is full screen.
    bool prefersStatusBarHidden() const override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleLightContent; }

    // --- Starting and stopping --------------------------------------------

    // The one way a screen starts a video: stores the values, then on mobile
    // data stops what plays and asks first (showNetWaringAlert), else runs
    // the start step at once. A host that is already gone starts nothing.
    void playUrl(const std::optional<NSURL>& url, const UIViewPtr& dependView, CGRect frame, double ignoreHight,
                 const std::string& imageCover, const std::shared_ptr<ZUVBaseModel>& infoPlay, ZUVPlaySource source);
    // Puts the (paused) shared player back into a host and resumes it there.
    void goonPlayDependView(const UIViewPtr& dependView, CGRect frame, double ignoreHight,
                            const std::string& imageCover);
    // Stores the host, frame, offset and cover only.
    void setDependView(const UIViewPtr& dependView, CGRect frame, double ignoreHight, const std::string& imageCover);

    // While this screen has played: forward to the shared player.
    virtual void play();
    virtual void pause();
    // Stops the shared player, takes it out of its host and forgets the item.
    virtual void stop();
    // The scroll logic's stop.
    void pauseRemove();
    // Pauses and hides the player view (a tab that must not show it).
    void pauseAndHidden();
    // Shows the player view again, without resuming.
    void resumeAndShow();

    // The mobile-data alert: title by the mobile generation, this screen as
    // its delegate, the two WWAN hooks around it.
    void showNetWaringAlert();
    // "继续观看" starts the stored video; "取消" leaves nothing playing.
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // --- Autoplay while scrolling ------------------------------------------

    // The table whose scrolling drives autoplay and auto-stop (kept weakly).
    void configAutoPlayTableView(const std::shared_ptr<UITableView>& tableView);
    std::shared_ptr<UITableView> tableViewAutoPlay() const { return tableViewAutoPlay_.lock(); }
    // The reused-row rule: the player view in the row's video host shows only
    // when the row's item is the one playing.
    void changeCellShowPlayView(const std::shared_ptr<ZUVFollowViedoCell>& cell,
                                const std::shared_ptr<ZUVBaseModel>& itemRow);
    // The row choice (the offset is not used): unless the playing item still
    // shows, the video row showing most of its image goes to the hook.
    void compareContentOffset(CGPoint offset);
    // Whether the playing item's row still shows enough of its video image.
    bool lastPlayShoing();

    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidScrollToTop(const std::shared_ptr<UIScrollView>& scrollView) override;

    // --- Hooks of the subclasses -------------------------------------------

    // Plays the row at `indexPath` (the row choice passes autoPlay true).
    virtual void gotoPlayViedoIndexPath(NSIndexPath indexPath, bool autoPlay);
    // How much of a video image cut by the table's top edge must show for
    // its row to count as visible.
    virtual double compareTableViewIgnoreHeight() { return 0; }
    // Just before the mobile-data alert shows and after it is answered.
    virtual void playVideoAlertFromWWANBegin() {}
    virtual void playVideoAlertFromWWANEnd() {}
    // The start step: the shared player into the host with the stored values.
    virtual void playVideoFromNetChange();
    // The player's list mode: no page mode, sound on, resize-aspect.
    virtual void configPlayViewControl();

    // --- State -------------------------------------------------------------

    // Always the process-wide player view.
    std::shared_ptr<ZUVPlayerView> playerView() const;
    // Pushes a play screen on `navigation` from this list: a playing video
    // pauses (the play screen takes the player over), anything else stops;
    // the app's navigation controller pushes without stopping it again.
    void pushPlayScreen(const std::shared_ptr<UINavigationController>& navigation,
                        const std::shared_ptr<UIViewController>& play);

    std::shared_ptr<ZUVBaseModel> currentPlayVideoInfo() const { return currentPlayVideoInfo_.lock(); }
    void setCurrentPlayVideoInfo(const std::shared_ptr<ZUVBaseModel>& info) { currentPlayVideoInfo_ = info; }
    UIViewPtr viewDepend() const { return viewDepend_.lock(); }

    // The destruction leaves the shared player alone (another screen owns it).
    bool ignoreDealloc = false;
    // A drag of the autoplay table is under way.
    bool isScrolling = false;
    // The last drag ended without deceleration and the row choice ran.
    bool isScrollDecelerate = false;
    // A play call came after the last drag began.
    bool isClickedPlayWhenScrolling = false;

    // This screen started the shared player and has not stopped it since.
    bool hasPlayed = false;
    // The values of the last play call.
    std::optional<NSURL> pathVideo;
    CGRect frameVideo = CGRectZero;
    double ignoreHeight = 0;
    std::string coverImageUrl;
    std::shared_ptr<ZUVBaseModel> infoPlay;
    ZUVPlaySource playSource = ZUVPlaySourceListAutoplay;

private:
    // The visible height of a video image inside the table, or none when it
    // does not count (nothing shows, or too little under the top edge).
    std::optional<double> visibleVideoHeight(const std::shared_ptr<UITableView>& tableView, const UIViewPtr& image);
    // The item playing is playing now and a drag began after the user's tap.
    bool userStartedDuringDrag() const;
    bool isAutoPlayTable(const std::shared_ptr<UIScrollView>& scrollView) const;

    std::weak_ptr<UIView> viewDepend_;
    std::weak_ptr<UITableView> tableViewAutoPlay_;
    std::weak_ptr<ZUVBaseModel> currentPlayVideoInfo_;
};
