#pragma once
// The play screen of one video. Every list opens it the same way: create(),
// setInfoViedo with the list's record (or one holding only the id, and the
// size where known), the opener's analytics route, optionally setSource and
// setDeleteVideoCompletion, then push. The related strip also sets
// pushFromSamePlayController.
//
// A table under the screen's own bar: its header is the video area (the
// mask view: cover, play button, pay view, and the shared player while it
// plays); section 0 the information row (and the reward strip when there is
// one), section 1 the related videos, section 2 the comment title, section 3
// the comments (three hot ones between two sub-titles, then the latest). The
// foot bar holds the comment input, like, share and gift. Until the first
// reply the table shows one loading row; a video without a play URL shows
// the failed view instead of sections.
//
// Split by purpose: the view tree and lifecycle (ZUVPlayController.cpp), the
// table (+Table), loading and applying the reply (+Loading), the comment
// rows (+Discuss), the comment input with its quick-comment panel (+Input),
// publishing and paging comments (+Publish), the actions on the video and
// the action panel (+VideoActions), the reward strip and tipping (+Rewards),
// the player's place with the small window (+SmallWindow) and buying
// (+Purchase).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "NSIndexPath.h"
#include "UI/Player/Discuss/ZUVDiscussTipsViewDelegate.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"
#include "UI/Player/UIPlayerViewController.h"
#include "UI/Player/Pay/ZUVPaidViewingReply.h"
#include "UI/Player/ZUVPlayControllerModel.h"
#include "UI/Player/ZUVPlayViedoMaskViewDelegate.h"
#include "UI/Player/ZUVPlayerHost.h"
#include "UI/Reward/ZUVRewardVideoView.h"
#include "UI/Share/ZUVShareView.h"
#include "UITableView.h"
#include "UITableViewDataSource.h"
#include "UIGestureRecognizerDelegate.h"
#include "UITableViewDelegate.h"
#include "UITextViewDelegate.h"
#include "UTF16.h"
#include "Value.h"

class UILongPressGestureRecognizer;
class ZUVDiscussTipsView;
class ZUVLoadFailedView;
class ZUVNavigationBar;
class ZUVPlayVideoFootView;
class ZUVPlayViedoMaskView;
class ZUVResult;
class ZUVGiftMode;
class ZUVViedoDiscuss;
class ZUVViedoInfo;

class ZUVPlayController : public UIPlayerViewController,
                          public UITableViewDataSource,
                          public UITableViewDelegate,
                          public UITextViewDelegate,
                          public UIGestureRecognizerDelegate,
                          public ZUVDiscussTipsViewDelegate,
                          public ZUVPlayViedoMaskViewDelegate,
                          public ZUVPlayerHost,
                          public ZUVRewardVideoViewDelegate {
public:
    using DeleteVideoBlock = std::function<void(int64_t vid)>;

    static constexpr const char* kVideoGoneText = "视频不存在";
    static constexpr const char* kLoadFailedText = "获取视频信息失败";
    static constexpr const char* kNoNetworkText = "找不到网络呢(T＿T)";
    static constexpr const char* kNoCommentText = "还没有评论,快来抢沙发~";
    static constexpr const char* kBlackListedText = "您已经拉黑这个视频";
    static constexpr int64_t kVideoGoneErrcode = -5;
    // A related screen answered with an error pops itself after this long.
    static constexpr double kGonePopDelay = 0.5;
    static constexpr double kHeaderLayoutDelay = 0.3;
    static constexpr double kFootHeight = 44;
    static constexpr double kLoadingRowHeight = 115;
    static constexpr double kRewardRowHeight = 55;
    static constexpr double kRewardScrollInterval = 1.5;
    static constexpr double kDiscussTitleHeight = 35;
    static constexpr double kDiscussSubtitleHeight = 20;
    // The hot layout shows exactly this many hot comments.
    static constexpr std::size_t kHotCommentCount = 3;
    static constexpr std::size_t kFirstCommentPage = 10;
    static constexpr int64_t kCommentPageSize = 20;
    // Comments whose escaped text reaches this many UTF-16 units are refused.
    static constexpr std::size_t kCommentLengthLimit = 400;
    static constexpr double kTipsPanelDesignHeight = 250;
    static constexpr double kInputCloseDuration = 0.3;
    static constexpr double kTextViewMinimumHeight = 30;
    static constexpr int kTextViewMaximumLines = 4;
    static constexpr const char* kMutedEditingText = "禁言中，如有问题，请联系官方人员。";
    static constexpr const char* kMutedSendingText = "你已经被禁言，如有问题，请联系官方人员。";
    static constexpr const char* kEmptyCommentText = "请输入有效的内容";
    static constexpr const char* kLongCommentText = "评论太长了";
    static constexpr const char* kIllegalCommentText = "您输入包含敏感词";
    static constexpr const char* kPublishingText = "评论中...";
    static constexpr const char* kPublishedText = "评论成功";
    static constexpr const char* kPublishFailedText = "评论失败";
    enum Section : int64_t { SectionInfo = 0, SectionRelated = 1, SectionDiscussTitle = 2, SectionDiscuss = 3 };

    static std::shared_ptr<ZUVPlayController> create() { return createObject<ZUVPlayController>(); }
    ~ZUVPlayController() override;

    // --- Opening -------------------------------------------------------------

    // Keeps the record and sizes the video area from it (once: a later
    // reply replaces the record, not the height).
    void setInfoViedo(std::shared_ptr<ZUVViedoInfo> video);
    const std::shared_ptr<ZUVViedoInfo>& infoViedo() const { return infoViedo_; }
    void setSource(const std::shared_ptr<UIViewController>& source) { source_ = source; }
    std::shared_ptr<UIViewController> source() const { return source_.lock(); }
    DeleteVideoBlock DeleteVideoCompletion;
    bool pushFromSamePlayController = false;

    // --- The screen ----------------------------------------------------------

    bool customNavigationBar() const override { return true; }
    bool keepStatusBarWithNoAnimation() const override { return true; }
    bool prefersStatusBarHidden() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void backAction() override;
    // Reloads the table (the reward flow calls it after a reward).
    void reloadUIData();

    const std::shared_ptr<UITableView>& tableView() const { return tableView_; }
    const UIViewPtr& headerView() const { return headerView_; }
    const std::shared_ptr<ZUVPlayViedoMaskView>& viedomaskView() const { return viedomaskView_; }
    const std::shared_ptr<ZUVPlayVideoFootView>& footInputView() const { return footInputView_; }
    const std::shared_ptr<ZUVNavigationBar>& navBar() const { return navBar_; }
    const std::shared_ptr<ZUVRewardVideoView>& rewardVideoView() const { return rewardVideoView_; }
    // Made on first use.
    const UIViewPtr& footerNoDiscussView();
    const std::shared_ptr<ZUVLoadFailedView>& loadFailedView();
    double heightPlayView() const { return heightPlayView_; }

    // --- State ---------------------------------------------------------------

    bool hasLoadInfo = false;
    bool isLoadinginfo() const { return isLoadinginfo_; }
    // A change puts the header back and reloads the table.
    void setIsLoadinginfo(bool loading);
    bool notExistVideo() const { return notExistVideo_; }
    // Gone: no report button on the bar; else the button is there.
    void setNotExistVideo(bool gone);
    std::vector<std::shared_ptr<ZUVViedoDiscuss>> arrayDiscusses;
    std::vector<std::shared_ptr<ZUVViedoDiscuss>> hotCommentList;
    // The reward strip's pages (first a list page, then single entries).
    Value::List rewardInfos;
    bool isNeedBackGoOnPaly = false;
    std::shared_ptr<ZUVViedoDiscuss> itemGesturePress;
    std::shared_ptr<ZUVViedoDiscuss> itemDiscussReply;
    const std::shared_ptr<ZUVPlayControllerModel>& modelController() const { return modelController_; }

    // --- Loading -------------------------------------------------------------

    // The first appearance and the failed view's retry.
    void beginLoadVideoInfo();
    void getViedoAndDiscussInfos(const std::shared_ptr<ZUVResult>& result, bool success);
    void loadVideoInfoHeaderOrFoot();
    // Only for a screen opened from the related strip: the play screen just
    // below the top leaves the stack (without stopping the player).
    void checkNavigationController();
    void loadAdinfo();
    void reportShowEvent();

    // --- Table ---------------------------------------------------------------

    int64_t numberOfSectionsInTableView(const std::shared_ptr<UITableView>& tableView) override;
    int64_t numberOfRowsInSection(const std::shared_ptr<UITableView>& tableView, int64_t section) override;
    UITableViewCellPtr cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                             NSIndexPath indexPath) override;
    double heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    bool implementsHeightForRowAtIndexPath() const override { return true; }
    // The blacklist alert's button pops the screen; any other alert is the
    // base's (the mobile-data question).
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override;
    void didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewWillBeginDragging(const std::shared_ptr<UIScrollView>& scrollView) override;
    // The comment a row of section 3 shows (none for the sub-titles).
    std::shared_ptr<ZUVViedoDiscuss> discussForRow(int64_t row) const;
    // The row of section 3 showing `discuss`, when it shows.
    std::optional<int64_t> rowForDiscuss(const std::shared_ptr<ZUVViedoDiscuss>& discuss) const;
    void configureDiscussCell(const std::shared_ptr<ZUVPlayDiscussCell>& cell, NSIndexPath indexPath);
    // A related video: a new play screen for it, pushed without stopping
    // the player.
    void openRelatedVideo(const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath indexPath);

    // --- Comments ------------------------------------------------------------

    void clickLikeViedoDiscuss(const NSObjectPtr& sender);
    void replyDiscussContent(const std::shared_ptr<ZUVViedoDiscuss>& discuss);
    void deleteDiscussContentSuccess(const std::shared_ptr<ZUVViedoDiscuss>& discuss);
    void notificationHideMenu();
    void gestureLong(const NSObjectPtr& sender);
    // Avatar or nickname of a comment: the commenter's centre.
    void gotoDiscussPersonInfo(const NSObjectPtr& sender);
    // The load-more footer: the next page of latest comments.
    void refreshFooter();
    // Every recogniser here may run together with the others.
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>& gestureRecognizer,
        const std::shared_ptr<UIGestureRecognizer>& otherGestureRecognizer) override;

    // --- Comment input -------------------------------------------------------

    // The selected range of the text view when the quick-comment panel
    // opened; a picked phrase replaces it.
    NSRange rangeInput;
    bool showingTipView = false;
    bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidEndEditing(const std::shared_ptr<UITextView>& textView) override;
    void textViewDidChange(const std::shared_ptr<UITextView>& textView) override;
    void keyboardWillShowHeight(double height, double duration) override;
    void keyboardWillHidden() override;
    // The tap-dismiss view's tap and pan, and sending: the input closes.
    void tapViewToDismissInput();
    void discussTipsViewSelected(const std::string& text) override;
    // Made on first use.
    const std::shared_ptr<ZUVDiscussTipsView>& tipDiscussView();
    const UIViewPtr& viewTapDismiss();
    // After "PublishComment" succeeded: the new comment first, then the
    // video again with its first comments.
    void publishDiscussSuccess(const std::string& content);

    // --- Actions on the video (+VideoActions) -------------------------------

    static constexpr const char* kLikeNoNetworkText = "网络异常，点赞失败！";
    static constexpr const char* kFavorNoNetworkText = "网络异常，收藏失败！";
    static constexpr const char* kFollowNoNetworkText = "网络异常，关注失败！";
    static constexpr const char* kPaidShareText = "付费视频不支持分享~";
    static constexpr const char* kDeleteSheetTitle = "是否删除该视频";
    static constexpr const char* kDeletingText = "正在删除...";
    static constexpr const char* kDeleteSuccessText = "删除成功";
    static constexpr const char* kDeleteFailedText = "删除失败";
    static constexpr const char* kRepeatDownloadText = "不要重复下载";
    static constexpr const char* kDownloadAddedText = "已添加下载";
    static constexpr const char* kDownloadMobileDataText = "当前处在移动网络下，是否继续下载？";
    static constexpr const char* kDownloadNoticeText = "下载完成的文件可以到     下载中心找到";
    static constexpr const char* kAddToBlackListNotification = "addToBlackList";
    static constexpr double kDownloadHudDuration = 2;
    static constexpr double kDownloadPermissionDelay = 1;
    static constexpr double kDownloadNoticeHeight = 45;
    static constexpr double kDownloadNoticeSlide = 0.3;
    static constexpr double kDownloadNoticeStay = 2;

    void clickLikeViedo(const NSObjectPtr& sender);
    void clickLoveViedo();
    // The information row's follow button; its parameter is the row's index path.
    void buttonAddFollowClick(const NSObjectPtr& sender);
    void gotoVideoPersonInfo();
    void buttonShareClick(const NSObjectPtr& sender);
    // The navigation bar's right button: the action panel.
    void reportViedo();
    // The panel's action items for this video and viewer, in order.
    std::vector<ZUVShareType> reportPanelTypes() const;
    void gotoReportController();
    void deleteVideo();
    void deleteVideoSureClick();
    // "ZUVNotification_didStartDownload": the notice of a download just added.
    void downloadNotify();
    void showHud(const std::string& text, const std::string& imageName);
    void showNotify();
    // The bottom notice while it shows.
    const UIViewPtr& downloadNoticeView() const { return downloadNoticeView_; }
    void notification_loginsuccess();

    // --- Rewards (+Rewards) --------------------------------------------------

    // The video's rewarders for the reward strip (with every video load).
    void getVideoRewardInfoLists();
    void tapRewardVideoView(const std::shared_ptr<ZUVRewardVideoView>& view) override;
    // The foot bar's gift button: the tipping flow for this video.
    void buttonGiftList(const NSObjectPtr& sender);
    // After a tip of `gift` went through: the strip shows the viewer's part.
    void rewardSuccessHandle(const std::shared_ptr<ZUVGiftMode>& gift);
    // The tipping flow's server refusal.
    void rewWardFailReportToServe(int64_t errcode);

    // --- Player placement and small window (+SmallWindow) -------------------

    // The small window's side: 0.4 of the screen width.
    static double smallWindowSide();
    static constexpr double kSmallWindowTop = 64;
    static constexpr double kPlacementAnimation = 0.3;
    // The mask's play button, and autoplay.
    void clickHeaderPlayViedo();
    void changeMaskViewSuperView();
    void gotoPlaySmall();
    void gotoPlayNormal();
    void notification_playEndVideo();
    void changeControlViewFullScreen(bool fullScreen, uint64_t bottomType) override;

    // --- Paid viewing (+Purchase) -------------------------------------------

    static constexpr int64_t kAlreadyBoughtErrcode = ZUVPaidViewingReply::kAlreadyBoughtErrcode;
    static constexpr int64_t kBecameFreeErrcode = ZUVPaidViewingReply::kBecameFreeErrcode;
    // While the paying overlay is up the screen neither scrolls to the top
    // nor lets a swipe take it back.
    void payingViewEventAppear(bool appear) override;
    // The purchase: "BuyVideo" (ZUVPaidViewingReply settles the record).
    void payingViewEventBeginLoad() override;
    void payingViewEventRequestSuccess(bool success, const std::shared_ptr<ZUVResult>& result);

    // --- Comment input -------------------------------------------------------

    void buttonSendDiscuss();
    void buttonTipIconClick(const NSObjectPtr& sender);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildTableView();
    void buildHeaderView();
    void buildFootView();
    void buildNavigationBar();
    void buildRewardVideoView();
    void addObservers();
    // The mask view back in the header, left, right and top, heightPlayView high.
    void placeMaskInHeader();
    bool hasPlayUrl() const;
    void applyGoneReplyForRelatedScreen(bool exchanged, int64_t errcode);
    // The rows of the comment section with three hot comments.
    bool usesHotLayout() const;
    UITableViewCellPtr infoSectionCell(NSIndexPath indexPath);
    double discussRowHeight(NSIndexPath indexPath);
    // Refuses with `text` when the reachability monitor reports no network.
    bool refuseWithoutNetwork(const char* text) const;
    // Opens the sign-in pop-up unless signed in (true then).
    static bool askSignInUnlessSignedIn();
    void chooseReportPanelType(ZUVShareType type);
    void notificationShareSuccess(const Value& userInfo);
    void notificationAddBlack();
    void askDownloadOverMobileData();
    // The download of this video the mobile-data alert refused.
    void cancelOwnDownload();
    // After a purchase: the mask shows the record again, and autoplay.
    void showPurchasedVideo();
    // The screen's view is in a window (not covered by a pushed screen).
    bool isOnScreen() const;
    std::weak_ptr<ZUVPlayController> weakSelf();
    // The input's helpers (+Input, +Publish).
    void addTapDismissView();
    void placeTipsPanel(bool up);
    void placeFootBottom(double offset);
    void refetchAfterPublish();

    std::shared_ptr<ZUVViedoInfo> infoViedo_;
    std::weak_ptr<UIViewController> source_;
    bool isLoadinginfo_ = true;
    bool notExistVideo_ = false;
    double heightPlayView_ = 0;
    std::shared_ptr<ZUVPlayControllerModel> modelController_;
    std::shared_ptr<ZUVNavigationBar> navBar_;
    std::shared_ptr<UITableView> tableView_;
    UIViewPtr headerView_;
    std::shared_ptr<ZUVPlayViedoMaskView> viedomaskView_;
    std::shared_ptr<ZUVPlayVideoFootView> footInputView_;
    UIViewPtr footerNoDiscussView_;
    std::shared_ptr<ZUVLoadFailedView> loadFailedView_;
    std::shared_ptr<ZUVRewardVideoView> rewardVideoView_;
    std::shared_ptr<UILongPressGestureRecognizer> gestureLong_;
    std::shared_ptr<ZUVDiscussTipsView> tipDiscussView_;
    UIViewPtr viewTapDismiss_;
    UIViewPtr downloadNoticeView_;
};
