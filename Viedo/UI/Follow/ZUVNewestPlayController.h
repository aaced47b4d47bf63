#pragma once
// The full-screen pager of a suggested person's videos, laid over the whole
// tab bar by the suggested users page. The pages stand one above the
// other, the middle one clear and its neighbours dimmed by their distance;
// the middle page's video plays in place on the shared player, and the end
// of a video moves on to the next page. Each page likes, comments (through
// the play screen) and shares; the see-more button opens the person's
// centre and the close button hands control back to the opener.
//
// Delayed work (the dimming passes, the fade of the description, the
// starts after a move) holds the pager until it runs; closing cancels it
// and nothing starts afterwards. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Pager/UIPageVerticalCollectionViewDataSource.h"
#include "UI/Player/ZUVPlayerHost.h"
#include "UIScrollViewDelegate.h"

class UIPageVerticalCollectionView;
class UIPageVerticalItemView;
class ZUVNewestPersonInfo;
class ZUVViedoInfo;

class ZUVNewestPlayController : public ZUVBaseViewController,
                                public ZUVAlertDelegate,
                                public ZUVPlayerHost,
                                public UIPageVerticalCollectionViewDataSource,
                                public virtual UIScrollViewDelegate {
public:
    static constexpr const char* kPageCode = "A24";
    static constexpr int64_t kStatPositionBase = 501;
    static constexpr int64_t kContainerTagBase = 1000;
    static constexpr int64_t kPageViewTag = 10;
    static constexpr uint32_t kBackgroundColor = 0x1A1A1A;
    static constexpr double kCloseButtonSide = 44;
    static constexpr double kDescriptionFadeDelay = 3.0;
    static constexpr double kDescriptionFadeDuration = 0.5;
    static constexpr double kDescriptionToggleDuration = 0.3;
    static constexpr double kStartAfterMoveDelay = 0.3;
    static constexpr double kStartAfterOpenDelay = 0.2;
    static constexpr const char* kPaidShareRefusedText = "付费视频不支持分享~";
    static constexpr int64_t kNetWarningGoOnIndex = 1;

    static std::shared_ptr<ZUVNewestPlayController> create() { return createObject<ZUVNewestPlayController>(); }
    ~ZUVNewestPlayController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    // --- Opening
    void setPersonInfo(std::shared_ptr<ZUVNewestPersonInfo> info) { personInfo_ = std::move(info); }
    const std::shared_ptr<ZUVNewestPersonInfo>& personInfo() const { return personInfo_; }
    void setRoute(const std::string& value) { route = value; }
    // The videos to page through and the one to open on (none: the first,
    // started as if tapped).
    void configItems(std::vector<std::shared_ptr<ZUVViedoInfo>> items, std::shared_ptr<ZUVViedoInfo> selectItem);
    const std::vector<std::shared_ptr<ZUVViedoInfo>>& items() const { return arrayitems_; }
    // Run when the user closes the pager; the opener removes it.
    void setClickClosePlayAction(std::function<void()> action) { clickClosePlayAction_ = std::move(action); }

    // --- Pages
    void configCollectionView(const UIViewPtr& page, const std::shared_ptr<ZUVViedoInfo>& info) override;
    void collectionViewDidClickIndex(int64_t index) override;
    // The page view at `index`, or null.
    std::shared_ptr<UIPageVerticalItemView> itemViewForIndex(int64_t index) const;
    // Every page's dimming from its place against the centre band.
    void configVisibleViewsShow();
    const std::shared_ptr<UIPageVerticalCollectionView>& pageView() const { return pageView_; }
    const std::shared_ptr<UIButton>& buttonClose() const { return buttonClose_; }

    // --- Playing
    void scrollViewEnd();
    void gotoPlayViedoIndex(int64_t index, bool autoPlay);
    void showNetWaringAlert();
    void playVideoFromNetChange();
    void stop();
    void pause();
    int64_t indexPlay() const { return indexPlay_; }
    bool isAutoPlay() const { return isAutoPlay_; }
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

    // --- Buttons (the sender carries its page's index)
    void clickDiscussCommentViedo(const NSObjectPtr& sender);
    void clickLikeViedo(const NSObjectPtr& sender);
    void buttonShareClick(const NSObjectPtr& sender);
    void clickEventMore();
    void closeDismissViewController();

    // --- Notifications and the description's fade
    void notification_PlayBeginRepeat(const NSObjectPtr& notification);
    void notification_PlayEnd(const NSObjectPtr& notification);
    void notification_ShareVideoSuccess(const NSObjectPtr& notification);
    void animateToDismissVideoDesc();

    // --- The shared player's overlay
    bool keepStatusBarWithNoAnimation() const override { return true; }
    void changeControlViewFullScreen(bool fullScreen, uint64_t bottomType) override;
    std::optional<double> alphaControlViewBottomProgress(bool fullScreen) override;
    std::optional<double> alphaControlViewFullScreen(bool fullScreen, bool bottomClose, uint64_t hudType) override;

    // --- Scrolling of the pages
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVNewestPlayController> sharedSelf();
    void reloadDataShow();
    bool isPageScrollView(const std::shared_ptr<UIScrollView>& scrollView) const;
    // A button's page index, when it is a number inside the list.
    std::optional<int64_t> validIndexOf(const NSObjectPtr& sender) const;
    bool isValidIndex(int64_t index) const;
    // Runs `step` after `seconds` on the main queue unless the pager was
    // closed meanwhile; the pager lives until then.
    void afterDelay(double seconds, std::function<void(ZUVNewestPlayController&)> step);
    void recordPlayStart(int64_t index);
    // Pushes the play screen of `video`. From the comment button the shared
    // player is paused (or stopped) and kept for the play screen.
    void openPlayScreen(const std::shared_ptr<ZUVViedoInfo>& video, bool fromComment);

    std::vector<std::shared_ptr<ZUVViedoInfo>> arrayitems_;
    std::shared_ptr<ZUVViedoInfo> itemClickSelected_;
    int64_t indexPlay_ = -1;
    bool isAutoPlay_ = false;
    bool closed_ = false;
    std::shared_ptr<ZUVNewestPersonInfo> personInfo_;
    std::function<void()> clickClosePlayAction_;
    std::shared_ptr<UIPageVerticalCollectionView> pageView_;
    std::shared_ptr<UIButton> buttonClose_;
};
