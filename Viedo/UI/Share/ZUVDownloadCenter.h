#pragma once
// The download centre ("下载中心"): every download of the download manager,
// newest first, read straight from the manager's list. A tap pauses a
// queued or running download and resumes a paused one (asking first on
// mobile data); a finished one previews its file in place over a blurred
// copy of the screen. "编辑" turns on multi-select with "清空全部" and
// "删除下载"; outside it a swipe deletes one download. Deleting takes the
// file and, when every copy is found, the album copies too. A tip row
// ("已下载的视频可以在相册里找到") shows until it is tapped, once per app
// version (Documents/download/"pageInfo"). Leaving the screen clears the
// user centre's new-download dot.
#include <memory>
#include <string>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "UI/Share/WWWDownloader.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

class SimpleVideoPlayer;
class UIButton;
class UIImageView;
class ZUVDownloadCenteCell;

class ZUVDownloadCenter : public ZUVBaseViewController,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public ZUVAlertDelegate {
public:
    static constexpr const char* kTitle = "下载中心";
    static constexpr const char* kPageName = "ZUVDownloadCenter";
    static constexpr const char* kPageInfoFileName = "pageInfo";
    static constexpr const char* kEmptyText = "没有任何下载";
    static constexpr const char* kMobileDataMessage = "当前处在移动网络下，是否继续下载？";
    static constexpr const char* kClearAllMessage = "是否删除全部下载视频";
    // A larger "pageInfo" is no record of ours.
    static constexpr std::size_t kMaximumPageInfoBytes = 64 * 1024;

    static std::shared_ptr<ZUVDownloadCenter> create() { return createObject<ZUVDownloadCenter>(); }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Whether the page's tip is still to be shown in this app version; with
    // `updateState` the tip counts as dismissed from now on.
    static bool isFirstAccessOrAccessAfterUpgrade(const std::string& page, bool updateState);

    // Resumes a paused download, asking first on mobile data.
    void resumeDownload(const WWWDownloaderPtr& task);
    void editToDelete();
    void clearAll();
    void clearVideos();
    void back();
    void cancelPreview();
    void hidePlayerPreview();

    // The task shown in `row`; null for the tip row or past the end.
    WWWDownloaderPtr taskAtRow(int64_t row) const;
    bool first() const { return first_; }
    bool isEditing() const { return isEditing_; }
    bool isAnimation() const { return isAnimation_; }
    const WWWDownloaderPtr& tempDownloader() const { return tempDownloader_; }
    std::shared_ptr<UITableView> tableView() const { return tableView_.lock(); }
    const UIViewPtr& emptyView() const { return emptyView_; }
    std::shared_ptr<UIButton> rightNaviBtn() const { return rightNaviBtn_.lock(); }
    std::shared_ptr<UIView> bottonContainer() const { return bottonContainer_.lock(); }
    std::shared_ptr<UIImageView> maskView() const { return maskView_.lock(); }
    std::shared_ptr<SimpleVideoPlayer> playerImageView() const { return playerImageView_.lock(); }

    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    void willDisplayCell(const std::shared_ptr<UITableView>& tableView, const UITableViewCellPtr& cell,
                         NSIndexPath indexPath) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool canEditRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    UITableViewCellEditingStyle editingStyleForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                              NSIndexPath indexPath) override;
    bool implementsCommitEditingStyle() const override { return true; }
    void commitEditingStyle(const std::shared_ptr<UITableView>& tableView, UITableViewCellEditingStyle editingStyle,
                            NSIndexPath indexPath) override;
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVDownloadCenter> self();
    void configCustomNavigation();
    void buildTable();
    void buildBottomBar();
    CGRect bottomBarFrame(bool editing);
    bool isTipRow(int64_t row) const { return first_ && row == 0; }
    // After a deletion that left no task: the empty footer, no edit button.
    void showEmptyState();
    // Out of edit mode after the last task went.
    void leaveEditModeForEmptyList();
    void buildMaskView();
    void buildPlayerView(const std::shared_ptr<ZUVDownloadCenteCell>& row);

    bool first_ = false;
    bool isEditing_ = false;
    bool isAnimation_ = false;
    bool navigationBarMade_ = false;
    WWWDownloaderPtr tempDownloader_;
    UIViewPtr emptyView_;
    CGRect originalFrame_{};
    std::weak_ptr<UITableView> tableView_;
    std::weak_ptr<UIButton> rightNaviBtn_;
    std::weak_ptr<UIView> bottonContainer_;
    std::weak_ptr<UIImageView> maskView_;
    std::weak_ptr<SimpleVideoPlayer> playerImageView_;
    std::weak_ptr<ZUVDownloadCenteCell> previewCell_;
};
