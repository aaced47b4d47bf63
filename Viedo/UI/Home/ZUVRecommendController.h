#pragma once
// The recommend page, the home tab's first page: a collection of the picture
// carousel, the topic strip, today's picks, one section per category, the
// further categories and a load-failed cell.
//
// Content comes from one "GetHomePage" request and four follow-ups counted
// by the page model (ZUVRecommendControllerModel), which shows a whole load
// in one step. A day-and-age check reloads everything on a new server day
// and renews only the carousel's stream addresses when they are over two
// hours old. The carousel plays its video items inline through the shared
// player while the page is the home tab's selected page and the carousel is
// on screen.
//
// Split by purpose: loading and lifecycle (ZUVRecommendController.cpp), the
// collection's sections (+Sections), taps and change-a-batch (+Actions), the
// carousel player (+Carousel). Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSIndexPath.h"
#include "UI/Home/Recommend/ZUVRecommendHeaderCell.h"
#include "UI/Home/ZUVRecommendControllerDelegate.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"

class ZUVHomeSort;
class ZUVHomeTopicModel;
class UIPageCollectionView;
class ZUVRecommendControllerModel;
class ZUVResult;
class ZUVRollModel;
class ZUVViedoInfo;

// Posted (no sender, no user info) as every load starts: the home tab
// checks the network again.
inline constexpr const char* kNetEnviromentChangedNotification = "Net_Enviroment_Changed_Notification";

class ZUVRecommendController : public UIPlayerViewController,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegateFlowLayout,
                               public ZUVRecommendHeaderCellDelegate {
public:
    // Posted by the play screen after the user blocked its video, with the
    // screen that opened it as object.
    static constexpr const char* kAddToBlackListNotification = "addToBlackList";
    static constexpr const char* kLoadFailedText = "更新内容失败";
    static constexpr const char* kNoNetworkText = "网络有问题";
    static constexpr const char* kLiveLookupStatus = " 查询房间信息中... ";
    static constexpr const char* kLiveLookupFailed = " 查询房间信息失败 ";
    static constexpr const char* kLiveLookupBroken = " 查询房间信息异常 ";
    // Carousel addresses older than this are renewed at the next check.
    static constexpr double kPageUrlsMaximumAge = 7200;
    static constexpr double kTabBarHeight = 49;
    static constexpr double kSpacing = 6;
    // After a load is shown, the carousel's first page may play this late.
    static constexpr double kCarouselStartDelay = 0.3;
    // A change-a-batch reply is applied this long after it arrives.
    static constexpr double kBatchApplyDelay = 0.5;
    // The carousel's paging interval while nothing plays, and the pause
    // after a failed or stopped play.
    static constexpr double kPagingInterval = 4;
    static constexpr double kOverlayFadeDuration = 2;
    static constexpr int64_t kMoreButtonTagBase = 100;
    // Sections: carousel, topics, then one per category entry (today's
    // picks first), the further categories and the load-failed cell.
    static constexpr int64_t kSectionCarousel = 0;
    static constexpr int64_t kSectionTopics = 1;
    static constexpr int64_t kFirstSortSection = 2;
    // Up to this many further categories are chips in a footer; more are cells.
    static constexpr std::size_t kMaximumFooterChips = 3;
    static constexpr double kMoreTypeCellHeight = 40;
    static constexpr double kMoreTypeHeaderHeight = 45;

    static std::shared_ptr<ZUVRecommendController> create() { return createObject<ZUVRecommendController>(); }
    ~ZUVRecommendController() override;

    void viewDidLoad() override;

    // The home tab, told of the home page's categories.
    std::weak_ptr<ZUVRecommendControllerDelegate> delegate;
    const std::shared_ptr<ZUVRecommendControllerModel>& modelController() const { return model_; }
    const std::shared_ptr<UICollectionView>& collectView() const { return collectView_; }
    bool hasRequestData() const { return hasRequestData_; }
    bool requestPageUrls() const { return requestPageUrls_; }
    bool needAutoPlay() const { return needAutoPlay_; }
    const std::optional<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }

    // --- Loading (called by the home tab) ---------------------------------

    // The pull-down refresh's action: a full load, or only the carousel
    // addresses when the day-and-age check asked for that.
    void refreshHeader();
    // Starts the pull-down refresh, which runs refreshHeader.
    void beginHeaderRefresh();
    // The page became the selected one: the day-and-age check.
    void loadInfoIsFirstTime();
    // A new server day reloads everything; carousel addresses older than
    // kPageUrlsMaximumAge are renewed; otherwise nothing happens.
    void refreshScrollPageVideoUrls();
    // Loads again when nothing is shown.
    void loginSuccess();
    // The home tab was tapped again on this page.
    void changeToolBarAgainSelect();
    // The app was opened on a push message's page over this one: no
    // autoplay until the page shows again.
    void hasGotoPushController();
    bool isGotoPushController() const { return isInitWithPushNotification_; }
    // The play screen opened from this page blocked its video.
    void handleAddingBlackList(const NSObjectPtr& sender);

    // --- The collection ---------------------------------------------------

    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) override;
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(
        const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind,
        NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<UIEdgeInsets> insetForSectionAtIndex(const Collection& collectionView, const Layout& layout,
                                                       int64_t section) override;
    std::optional<CGSize> referenceSizeForHeaderInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;
    std::optional<CGSize> referenceSizeForFooterInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    // The section of the further categories; the load-failed cell's follows.
    int64_t moreSection() const;
    // The category entry shown in `section`, or null.
    std::shared_ptr<ZUVHomeSort> sortAt(int64_t section) const;
    // Whether the load-failed cell shows.
    bool showsLoadFailedCell() const;

    // --- Taps -------------------------------------------------------------

    // The more button of a category header (tag kMoreButtonTagBase + section).
    void viedoMoreClick(const NSObjectPtr& sender);
    // The change button of a category header (its `parameter` is the
    // section's index path).
    void buttonChangeMoreClick(const NSObjectPtr& sender);
    // Loads a new batch of videos for the section of `indexPath`.
    void changeMoreInSection(NSIndexPath indexPath);
    void gotoThemeRemomend(const std::shared_ptr<ZUVHomeTopicModel>& topic);
    void clickPerson(const std::shared_ptr<ZUVViedoInfo>& video);
    // Opens a carousel item by its type.
    void gotoThemeCarousel(const std::shared_ptr<ZUVRollModel>& item);
    // The live room of an anchor: looked up, then entered, or an alert.
    void lookUpLiveRoom(const std::string& memberid, const std::string& route);

    // --- The carousel player ----------------------------------------------

    void scrollPageDidSelectItemInfo(const std::shared_ptr<ZUVRollModel>& info,
                                     const std::shared_ptr<ZUVRecommendHeaderCell>& cell) override;
    void scrollPageToInfo(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView,
                          const std::shared_ptr<ZUVRecommendHeaderCell>& cell) override;
    void scrollPageToInfoIgnoring(const std::shared_ptr<ZUVRollModel>& info, const UIViewPtr& pageItemView,
                                  bool ignoreSame, bool ignoreAutoPlay);
    // Plays the carousel's current page when the rules allow.
    void configScrollViewPageInfo();
    // Recomputes the data centre's isShowControllerRecommend.
    void changeStatusForPageScroll();
    // Resumes autoplay after a push-opened start.
    void changeStatusForPageNotification();
    // Unless opened on a push message, the shared player stops; the play
    // notifications are no longer observed either way.
    void stop() override;
    void configPlayViewControl() override;
    void playVideoAlertFromWWANBegin() override;
    void playVideoAlertFromWWANEnd() override;
    // The carousel cell while it is on screen, else null.
    std::shared_ptr<ZUVRecommendHeaderCell> carouselCell() const;

    // Reactions to the shared player's notifications during a carousel play.
    void playBeginNotification();
    void playEndNotification();
    void playLoadFailedNotification();
    void playStopNotification();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRecommendControllerModel> model_;
    std::shared_ptr<UICollectionView> collectView_;
    bool hasRequestData_ = false;
    bool requestPageUrls_ = false;
    bool needAutoPlay_ = false;
    bool isInitWithPushNotification_ = false;
    bool observesPlay_ = false;
    std::optional<NSIndexPath> selectedIndexPath_;
    // The category of the section a video was last opened from: a removal
    // reported later loads a new batch only while the section still shows it.
    int64_t selectedVtid_ = -1;
    std::weak_ptr<ZUVRollModel> infoPagePrevious_;
    std::weak_ptr<ZUVRollModel> infoPagePreviousForPlay_;

    std::shared_ptr<ZUVRecommendController> self();
    void buildCollection();
    void loadHomePage();
    void showLoaded(std::size_t cachedCount, bool fullLoad);
    // Ends the pull-down refresh with the text a load of `count` items earns.
    void endRefresh(bool failed);
    void getScrollPageVideoUrls();
    void checkWinInfo();
    // Starts the carousel after a load is shown.
    void configScrollViewPagePlay();
    void observePlayNotifications(bool observe);
    // The removed video's section gets a new batch if it still shows the
    // same category.
    void reloadSectionAfterRemoval();
    UICollectionViewCellPtr videoCard(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath);
    void openPlayScreen(const std::shared_ptr<ZUVViedoInfo>& video, const std::string& route);
    // A batch's reply belongs to the section record it was asked for, which
    // a reload meanwhile may have moved or dropped.
    void applyBatch(const std::weak_ptr<ZUVHomeSort>& requested, bool success, const std::shared_ptr<ZUVResult>& result);
    // The section that shows `sort` now, if any.
    std::optional<int64_t> sectionOf(const std::shared_ptr<ZUVHomeSort>& sort) const;
    // The carousel's page view in the centre, or null.
    std::shared_ptr<UIPageCollectionView> carouselPages() const;
};
