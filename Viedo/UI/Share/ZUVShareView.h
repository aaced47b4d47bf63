#pragma once
// The share and action panel every screen showing a video opens from its
// share button: a bottom sheet over a dimming mask in the key window, with
// a fixed row of five share targets and a row of actions the caller
// chooses. The panel carries nothing out: a tap on an item closes it, and
// once it has left the window the caller's block gets the item's code
// (never for cancel or a tap on the mask). The caller hands the code and
// its video to shareInfo, except for report and delete, which it handles.
//
// The class functions carry out a choice for one video
// (ZUVShareView+Actions.cpp): the shares through the social library,
// copying the signed share link, blocking the video, and the download
// after the server's daily allowance (ZUVShareView+Download.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Json.h"
#include "NSError.h"
#include "SocialPlatform.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImage.h"
#include "UITapGestureRecognizer.h"
#include "UIView.h"

class ZUVViedoInfo;
class ZUVShareItemViewCell;

enum ZUVShareType : int64_t {
    ZUVShareTypeMoments = 0,
    ZUVShareTypeWeChat = 1,
    ZUVShareTypeQQ = 2,
    ZUVShareTypeWeibo = 3,
    ZUVShareTypeQzone = 4,
    ZUVShareTypeCopyLink = 5,
    ZUVShareTypeReport = 6,
    ZUVShareTypeDelete = 7,
    ZUVShareTypeDownload = 8,
    ZUVShareTypeBlock = 9,
};

class ZUVShareView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
    using Event = std::function<void(ZUVShareType type)>;
    // A share's end as the social library reported it: the state (1
    // success, 2 failure, others passed on), its user data, the content
    // shared and the error.
    using ShareCompletion =
        std::function<void(int64_t state, const Json& userData,
                           const std::optional<SocialPlatform::ContentEntity>& entity,
                           const std::shared_ptr<NSError>& error)>;

    static constexpr double kBottomHeight = 274;
    static constexpr double kAnimationDuration = 0.25;
    static constexpr double kBehindScale = 0.95;
    static constexpr double kDimmedAlpha = 0.4;
    static constexpr double kSharesRowHeight = 115;
    static constexpr double kEventsRowHeight = 110;
    static constexpr double kCancelHeight = 49;
    static constexpr double kItemWidth = 55;
    static constexpr double kItemHeight = 95;
    static constexpr const char* kCancelTitle = "取 消";

    static constexpr const char* kNoNetworkText = "网络异常，请检查网络！";
    static constexpr const char* kNoWeChatText = "尚未安装微信客户端";
    static constexpr const char* kNoQQText = "尚未安装QQ客户端";
    static constexpr const char* kPaidShareText = "付费视频不支持分享~";
    static constexpr const char* kBlockTitle = "屏蔽视频";
    static constexpr const char* kBlockMessage = "屏蔽后您将看不到这个视频";
    static constexpr const char* kCopiedText = "复制成功";
    static constexpr const char* kSharingText = "分享中..";
    static constexpr const char* kShareSucceededText = "分享成功";
    static constexpr const char* kShareFailedText = "分享失败";
    // Posted with no object once a video was blocked.
    static constexpr const char* kAddBlackNotification = "addBlack";
    // Posted with no object right before a download starts.
    static constexpr const char* kDidStartDownloadNotification = "ZUVNotification_didStartDownload";
    // Posted with {"vid": video id} once a share succeeded and was reported.
    static constexpr const char* kShareVideoSuccessNotification = "KeyNotification_ShareVideoSuccess";
    static constexpr const char* kShareEvent = "e3013";
    static constexpr const char* kRepeatDownloadText = "不要重复下载";
    static constexpr const char* kRequestingText = "正在请求";
    static constexpr const char* kNetworkErrorText = "网络错误";
    static constexpr const char* kSharePath = "/sharepage/share.html";

    // The usual panel: the action row holds copy link only.
    static std::shared_ptr<ZUVShareView> create(Event event);
    // The action row holds `types`, in that order.
    static std::shared_ptr<ZUVShareView> createWithEventTypes(std::vector<ZUVShareType> types, Event event);
    bool initWithEventTypes(std::vector<ZUVShareType> types, Event event);

    // Below 6: a share target or copy link.
    static bool isShareType(int64_t type) { return type >= 0 && type < ZUVShareTypeReport; }
    // The item's title and picture; empty and none outside 0-9.
    static std::string stringForShareType(int64_t type);
    static std::string imageNameForShareType(int64_t type);
    static UIImagePtr imageForShareType(int64_t type);

    // Over the key window (nothing without one).
    void show();
    // Cancel: closes without calling the block.
    void dismiss() { dismissType(-1); }
    // Closes, then dismissClickType(type) once the panel has left the window.
    void dismissType(int64_t type);
    // The block with the code; nothing for a negative code.
    void dismissClickType(int64_t type);

    // Dims the share types to 0.4 (they stay tappable); set before show.
    void setDisEnableShare(bool disEnable);
    bool disEnableShare() const { return disEnableShare_; }
    // Whether a tap on the mask cancels; on from the start.
    void setTapDismiss(bool tapDismiss);
    bool tapDismiss() const { return tapDismiss_; }

    const std::vector<ZUVShareType>& arrayShares() const { return arrayShares_; }
    const std::vector<ZUVShareType>& arrayEvents() const { return arrayEvents_; }
    const std::shared_ptr<UICollectionView>& collectionViewShares() const { return collectionViewShares_; }
    const std::shared_ptr<UICollectionView>& collectionViewEvents() const { return collectionViewEvents_; }
    const UIViewPtr& maskView() const { return maskView_; }
    const UIViewPtr& bottomView() const { return bottomView_; }
    const UIViewPtr& cancelButton() const { return cancelButton_; }
    // The shown item of that code in either row; none when it is not there.
    std::shared_ptr<ZUVShareItemViewCell> itemCellForType(ZUVShareType type);

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

    // --- Carrying out a choice (ZUVShareView+Actions.cpp).

    // The entry of the list and play screens: with no network one toast,
    // otherwise shareInfoCompletion without a completion.
    static void shareInfo(const NSObjectPtr& info, ZUVShareType type);
    // Carries out the choice for a video record. The completion runs with
    // the social library's state of a share, or once with state 2 when
    // `info` is no video; never for copy link, block, download or a
    // refused choice.
    static void shareInfoCompletion(const NSObjectPtr& info, ZUVShareType type, ShareCompletion completion);
    // Builds a share's parameters (types 0-4) with the cover, when it could
    // be had, and hands them to the social library.
    static void shareInfoImage(const NSObjectPtr& info, ZUVShareType type, const UIImagePtr& image,
                               ShareCompletion completion);
    // The signed share link of the video.
    static std::string urlShareForInfo(const ZUVViedoInfo& info);
    // The analytics name of a social platform code; empty for others.
    static std::string getSharePlatform(int64_t platform);

    // The download choice (ZUVShareView+Download.cpp): sign-in, a task for
    // the video already, then the daily allowance; only then a task.
    static void startDownloadOf(const std::shared_ptr<ZUVViedoInfo>& info);
    // Asks "GetDownCountAvailable"; `result` runs only when a download may
    // start ("每天最多下载N个视频" or "网络错误" otherwise).
    static void checkDownload(const std::shared_ptr<ZUVViedoInfo>& info, std::function<void()> result);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UICollectionView> makeRow(CGRect frame, double insetTop);
    const std::vector<ZUVShareType>& typesOf(const std::shared_ptr<UICollectionView>& collectionView) const;
    void cancelAction(const NSObjectPtr& sender);

    Event shareClickEvent_;
    std::vector<ZUVShareType> arrayShares_;
    std::vector<ZUVShareType> arrayEvents_;
    std::shared_ptr<UICollectionView> collectionViewShares_;
    std::shared_ptr<UICollectionView> collectionViewEvents_;
    UIViewPtr maskView_;
    UIViewPtr bottomView_;
    UIViewPtr cancelButton_;
    std::shared_ptr<UITapGestureRecognizer> gestureTap_;
    double heightBottom_ = kBottomHeight;
    bool tapDismiss_ = true;
    bool disEnableShare_ = false;
    bool dismissing_ = false;
};
