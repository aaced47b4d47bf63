#pragma once
// The live page of the home tab: a two-column grid of the partner's rooms
// under a header with the carousel of roll items and the strip of followed
// anchors.
//
// A refresh asks for the rooms, the carousel and (signed in) the followed
// anchors at once and shows them together when all three are in; the
// footer pages the rooms. The page opens rooms through the jump tool,
// follows anchors from the grid and, as the partner kit's host while it
// lives, from inside a room; it opens the carousel's topics, videos, web
// pages and rooms, the followed-anchors page and the gold-coin exchange.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "LivePartnerHost.h"
#include "NSIndexPath.h"
#include "UI/Live/Model/ZUVOneLiveControllerModel.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"

class LivePartnerRoomController;
class ZUVLiveHeaderView;
class ZUVLiveRollPageInfo;
class ZUVLoadFailedView;
class ZUVResult;

class ZUVOneLiveController : public ZUVBaseViewController,
                             public UICollectionViewDataSource,
                             public UICollectionViewDelegateEqualLayout,
                             public LivePartnerHost {
public:
    static constexpr const char* kTitle = "直播";
    static constexpr const char* kRoomsKey = "GetHotLiveVideo";
    static constexpr const char* kFollowsKey = "YzbFollowList";
    static constexpr const char* kRollKey = "GetLiveRollList";
    // The carousel pages every this many seconds while it has items.
    static constexpr double kCarouselDuration = 5.0;
    static constexpr double kSpacing = 6;
    // The grid keeps clear of the tab bar.
    static constexpr double kTabBarHeight = 49;

    static std::shared_ptr<ZUVOneLiveController> create() { return createObject<ZUVOneLiveController>(); }
    bool init() override;
    ~ZUVOneLiveController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The page became the current one: a page that never showed rooms
    // refreshes; otherwise only when the live list is older than 3 minutes.
    virtual void loadInfoIsFirstTime();
    // The home tab was tapped again on this page: a pull-to-refresh.
    virtual void changeToolBarAgainSelect();

    // The partner kit's callbacks.
    void yx_liveKitGoRechargeByThirdPartyCoinAtNav(const std::shared_ptr<UINavigationController>& navigation) override;
    // Follows or unfollows the anchor `memberID` (the grid's first room of
    // it, else the room screen's own anchor) and settles the room screen's
    // button with the answer; always answers yes.
    bool yx_isFollowInLiveRoomVC(const std::shared_ptr<UIViewController>& room, const std::string& memberID) override;

    const std::shared_ptr<ZUVOneLiveControllerModel>& modelController() const { return modelController_; }
    const std::shared_ptr<UICollectionView>& collectView() const { return collectView_; }
    // Made on first use.
    const std::shared_ptr<ZUVLiveHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZUVLoadFailedView>& loadFailedView() const { return loadFailedView_; }

    // Grid.
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForHeaderCollectionView(const Collection& collectionView, const Layout& layout) override;
    UIViewPtr viewForHeaderCollectionView(const Collection& collectionView, const Layout& layout) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

    // A carousel item's tap: its topic, video, web page or room.
    void clickLiveRollPageInfo(const std::shared_ptr<ZUVLiveRollPageInfo>& item);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVOneLiveControllerModel> modelController_;
    std::shared_ptr<UICollectionView> collectView_;
    std::shared_ptr<ZUVLiveHeaderView> headerView_;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView_;
    // A first refresh was asked for before the grid existed.
    bool needLoadInfo_ = false;
    // Anchors followed from rooms the grid does not hold, by member id: their
    // in-flight guard outlives the room screen.
    std::map<std::string, std::shared_ptr<ZUVLiveInfo>> roomsOutsideGrid_;

    std::shared_ptr<ZUVOneLiveController> sharedSelf();
    void buildGrid();
    void beginHeaderRefresh();

    // Header and footer actions.
    void refreshHeader(const NSObjectPtr& sender);
    void refreshFooter(const NSObjectPtr& sender);
    void reloadDataShow();
    void showLoadFailedView(bool shown);
    void loadFollows(std::function<void(std::optional<ZUVOneLiveControllerModel::Follows>)> done);
    // The strip's anchors read again, sorted, without a full refresh.
    void reloadFollows();
    std::shared_ptr<ZUVLiveInfo> followRecordFor(const LivePartnerRoomController* screen, const std::string& memberID);

    // Sign-in and sign-out.
    void loginSuccess(const NSObjectPtr& notification);
    void loginOut(const NSObjectPtr& notification);

    // Taps.
    void buttonAddFollowClick(const NSObjectPtr& sender);
    void gestureTapFollow(const NSObjectPtr& sender);
    void openLiveRollRoom(const std::shared_ptr<ZUVLiveRollPageInfo>& item, const std::string& position);
    void pushFollowedAnchors(const std::string& position);
    void changeFollowStatusSuccess(const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow);
    void changeFollowStatusFailed(const std::shared_ptr<ZUVLiveInfo>& room, bool toFollow);
};
