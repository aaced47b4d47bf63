#pragma once
// A category page of the home tab: a two-column waterfall of videos the
// server draws at random from one category, with the grid's ads (area 8)
// mixed in. Pulling down asks for a fresh batch; the footer asks for
// another and adds only the videos not shown yet. The page loads when it
// is first shown and again when it is shown on a later day than its last
// load. A tap opens the play screen or the ad's target.
//
// Every request goes out with the same parameters; a failed one (transport,
// server error or no list) is asked once more at once, as a first page.
// Entries live on the main queue only; a reply's list is made ready on the
// global queue (the duplicate filter and the ad mixing) and installed back
// on the main queue.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "NSIndexPath.h"
#include "UI/Home/Model/ZUVHomeSort.h"
#include "UI/Home/Rows/ZUVPageRequests.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "Value.h"

class NSNotification;
class ZUVLoadFailedView;
class ZUVLoadNothingView;
class ZUVResult;
class ZUVViedoInfo;

class ZUVViedoTypeController : public ZUVBaseViewController,
                               public UICollectionViewDataSource,
                               public UICollectionViewDelegateEqualLayout {
public:
    static constexpr const char* kApiKey = "GetRandomVideoListOfType";
    static constexpr int64_t kBatchCount = 20;
    // Posted by the play screen after the user blocked its video, with the
    // screen that opened it as object.
    static constexpr const char* kAddToBlackListNotification = "addToBlackList";
    // The grid keeps clear of the tab bar.
    static constexpr double kTabBarHeight = 49;
    static constexpr double kSpacing = 6;

    static std::shared_ptr<ZUVViedoTypeController> create() { return createObject<ZUVViedoTypeController>(); }
    ~ZUVViedoTypeController() override;

    void viewDidLoad() override;

    // The page became the current one: the first time it loads; later it
    // loads again only when its last load was on an earlier day.
    virtual void loadInfoIsFirstTime();
    // The category was chosen again while shown: a fresh first page.
    virtual void changeToolBarAgainSelect();

    // The category; only vtid and name are used.
    std::shared_ptr<ZUVHomeSort> itemSort;

    // The grid's entries in order: ZUVViedoInfo videos and ZUVAdInfo ads.
    const Value::List& arrayViedos() const { return arrayViedos_; }
    const std::shared_ptr<UICollectionView>& collectView() const { return collectView_; }
    // A load of this page has been answered.
    bool hasLoadInfo() const { return hasLoadInfo_; }
    // Made on first use; on the grid only while they apply.
    const std::shared_ptr<ZUVLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView() const { return loadNothingView_; }
    // The entry last opened from this page.
    const std::optional<NSIndexPath>& selectedIndexPath() const { return selectedIndexPath_; }

    // The request's "firstTime": 0 when the category was loaded in this
    // run and today, else 1.
    int64_t firstTimeParameter() const;
    // Sends the request; a failed first attempt is asked again as a first
    // page (isAgain).
    void getViedoListDatasFromIsFirstPage(bool firstPage, bool isAgain);

    // The play screen deleted a video.
    void deleteVideoByVid(int64_t vid);
    // The play screen blocked its video (only when this page opened it).
    void handleAddingBlackList(const NSObjectPtr& notification);

    // Grid.
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    Value::List arrayViedos_;
    std::shared_ptr<UICollectionView> collectView_;
    bool hasLoadInfo_ = false;
    // Asked to load before the view was built: building it starts the load.
    bool needLoadInfo_ = false;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView_;
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;
    std::optional<NSIndexPath> selectedIndexPath_;
    // The record handed to the play screen from selectedIndexPath_.
    std::weak_ptr<ZUVViedoInfo> selectedVideo_;
    int64_t selectedVid_ = 0;
    ZUVPageRequests pageRequests_;

    int64_t vtid() const { return itemSort ? itemSort->vtid : 0; }
    std::shared_ptr<ZUVViedoTypeController> sharedSelf();
    void buildGrid();

    // Header and footer actions.
    void refreshFirstPage(const NSObjectPtr& sender);
    void loadMorePage(const NSObjectPtr& sender);
    void beginHeaderRefresh();
    void handleReply(bool exchanged, const std::shared_ptr<ZUVResult>& result, bool firstPage, bool isAgain,
                     ZUVPageRequests::Ticket ticket);
    // Makes the reply's entries ready on the global queue and installs them.
    void getVideoList(const std::shared_ptr<ZUVResult>& result, bool firstPage, ZUVPageRequests::Ticket ticket);
    void installFirstPage(std::optional<Value::List> entries, ZUVPageRequests::Ticket ticket);
    void installFurtherPage(Value::List entries, ZUVPageRequests::Ticket ticket);
    // The empty-page placeholder after a success or a failure.
    void configFootFailedSUccess(bool success);

    void openVideo(const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath indexPath);
    void clickPerson(const std::shared_ptr<ZUVViedoInfo>& video);
    // Removes the opened video: the remembered entry when it still is that
    // video, else the first entry with its id, else nothing.
    void removeOpenedVideo(const std::shared_ptr<ZUVViedoInfo>& record, int64_t vid, bool animated);
};
