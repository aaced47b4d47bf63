#pragma once
// "播放历史": the watched videos and visited live rooms kept on the device,
// newest first, ten table rows a page, each page completed from the server
// (video records; the anchors' follow and on-air states) before it shows,
// in a two-column grid. A video opens its play screen, a live room is
// looked up and entered through the router, and an edit mode deletes
// selected entries or the whole history from the device.
//
// One load runs at a time: a refresh supersedes a running load (its late
// replies are ignored) and a load-more while a load runs is refused. The
// offset of the next page counts table rows, lowered by the rows deleted.
// The grid's selection and the selected set are cleared together whenever
// the shown entries change and on leaving edit mode, so a deletion only
// names entries the grid shows as selected.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Layout/UICollectionViewDelegateEqualLayout.h"
#include "Json.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "Value.h"

class UICollectionViewEqualLayout;
class ZUVLiveHistory;
class ZUVLoadNothingView;
class ZUVViedoInfo;

class ZUVPlayHistoryController : public ZUVBaseViewController,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegateEqualLayout {
public:
    static constexpr const char* kTitle = "播放历史";
    static constexpr const char* kEmptyText = "暂无播放历史";
    static constexpr const char* kEditTitle = "编辑";
    static constexpr const char* kDoneTitle = "完成";
    static constexpr const char* kClearAllTitle = "清空全部";
    static constexpr const char* kDeleteTitle = "删除选择";
    static constexpr const char* kNothingSelected = "你还没有选择任何视频";
    static constexpr const char* kDeleteFailed = "删除历史记录失败";
    static constexpr const char* kDeleteDone = "删除历史记录成功";
    static constexpr const char* kDeleting = "正在删除";
    static constexpr const char* kClearing = "正在清空历史记录";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kDeleteQuestion = "确定要删除选中视频吗？";
    static constexpr const char* kClearQuestion = "是否清空全部播放历史？";
    static constexpr const char* kVideoDetailsKey = "GetVideoDetailsMore";
    static constexpr const char* kLiveDetailsKey = "GetBatchDataOfYzb";
    // The analytics source of a live room entered from here, and the number
    // of the grid's first entry in it.
    static constexpr const char* kLiveRouteSource = "A41";
    static constexpr int64_t kLiveRouteFirstNumber = 501;
    static constexpr double kSpacing = 6;
    static constexpr double kEditBarHeight = 44;

    static std::shared_ptr<ZUVPlayHistoryController> create() { return createObject<ZUVPlayHistoryController>(); }
    ~ZUVPlayHistoryController() override;

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void refreshHeader();
    void refreshFooter();
    void getPlayHistoryListDatasFromIsFirstPage(bool firstPage);

    void editPlayHistory(const NSObjectPtr& sender);
    void cleanAllHistory(const NSObjectPtr& sender);
    void deleteHistory(const NSObjectPtr& sender);
    void buttonAddFollowClick(const NSObjectPtr& sender);
    void clickPerson(const std::shared_ptr<ZUVViedoInfo>& video);
    // The play screen's delete callback: the first video entry with the id
    // leaves the grid (its table row stays).
    void deleteFavorVideoByVid(int64_t vid);

    const std::vector<std::shared_ptr<ZUVLiveHistory>>& dataArray() const { return dataArray_; }
    const std::set<int64_t>& selectedIndexSet() const { return selectedIndexSet_; }
    int64_t pageIdCount() const { return pageIdCount_; }
    bool isAllowEdit() const { return isAllowEdit_; }
    bool isLoading() const { return loading_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ZUVLoadNothingView>& loadNothingView() const { return loadNothingView_; }
    const std::shared_ptr<UIButton>& selectAllBtn() const { return selectAllBtn_; }
    const std::shared_ptr<UIButton>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<UIButton>& editButton() const { return editButton_; }
    const UIViewPtr& editView() const { return editView_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;
    void didDeselectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                    NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVPlayHistoryController> sharedSelf();
    void configCollectionView();
    void configEditView();
    void showEmptyViewIfNeeded();
    void clearSelection();

    // Loading (ZUVPlayHistoryController+Loading.cpp).
    void requestDetails(uint64_t generation, bool firstPage, std::vector<std::shared_ptr<ZUVLiveHistory>> rows);
    void requestEndVideos(uint64_t generation, const Value& videos);
    void requestEndLives(uint64_t generation, const Json& lives);
    void getDataEndFirstPage(bool firstPage);
    void endLoad(bool firstPage);

    // Deleting (ZUVPlayHistoryController+Editing.cpp).
    std::vector<std::shared_ptr<ZUVLiveHistory>> selectedContacts() const;
    bool allEnabledContactsSelected() const;
    void deleteHistoryIds();
    void executeDeleteLocal();
    void deleteAllPlayHistory();
    void reloadAfterDeletion(bool reloadFirstPage);
    void openLiveRoom(NSIndexPath indexPath);

    std::shared_ptr<UICollectionViewEqualLayout> layout_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<ZUVLoadNothingView> loadNothingView_;
    std::shared_ptr<UIButton> editButton_;
    std::shared_ptr<UIButton> selectAllBtn_;
    std::shared_ptr<UIButton> deleteBtn_;
    UIViewPtr editView_;

    std::vector<std::shared_ptr<ZUVLiveHistory>> dataArray_;
    std::set<int64_t> selectedIndexSet_;
    int64_t pageIdCount_ = 0;
    bool isAllowEdit_ = false;

    // The running load: its number (replies of an older one are ignored),
    // its rows, and the two detail replies as they arrive.
    bool loading_ = false;
    bool loadingFirstPage_ = false;
    uint64_t generation_ = 0;
    std::vector<std::shared_ptr<ZUVLiveHistory>> arrayInfosPage_;
    bool endRequestVideos_ = false;
    bool endRequestLives_ = false;
    Value arrayCacheVideos_;
    Json arrayCacheLives_;
};
