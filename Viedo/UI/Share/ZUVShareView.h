#pragma once
// The share panel: a row of share targets and a row of actions (copy link
// alone, or the types a caller gives); the event block receives the tapped
// ZUVShareType. shareInfo carries out a choice for a video. For now the
// panel records that it was shown and draws nothing; of the choices only
// the entry checks (no network, a paid video's share refused) and the
// block confirmation are carried out, the shares, copy link and download
// come with the share panel's own work.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "NSObject.h"

class ZUVViedoInfo;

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

class ZUVShareView : public NSObject {
public:
    using Event = std::function<void(ZUVShareType type)>;

    static constexpr const char* kNoNetworkText = "网络异常，请检查网络！";
    static constexpr const char* kPaidShareText = "付费视频不支持分享~";
    static constexpr const char* kBlockTitle = "屏蔽视频";
    static constexpr const char* kBlockMessage = "屏蔽后您将看不到这个视频";
    // Posted with no object once a video was blocked.
    static constexpr const char* kAddBlackNotification = "addBlack";
    // Posted with no object right before a download starts.
    static constexpr const char* kDidStartDownloadNotification = "ZUVNotification_didStartDownload";
    static constexpr const char* kRepeatDownloadText = "不要重复下载";
    static constexpr const char* kRequestingText = "正在请求";
    static constexpr const char* kNetworkErrorText = "网络错误";

    // The usual panel: the action row holds copy link only.
    static std::shared_ptr<ZUVShareView> create(Event event);
    // The action row holds `types`, in that order.
    static std::shared_ptr<ZUVShareView> createWithEventTypes(std::vector<ZUVShareType> types, Event event);
    // Below 6: a share target or copy link.
    static bool isShareType(int64_t type) { return type >= 0 && type < ZUVShareTypeReport; }

    const std::vector<ZUVShareType>& arrayEvents() const { return arrayEvents_; }
    // Dims the share types (set before show).
    void setDisEnableShare(bool disEnable) { disEnableShare_ = disEnable; }
    bool disEnableShare() const { return disEnableShare_; }

    // Over the key window.
    void show();
    static void shareInfo(const std::shared_ptr<ZUVViedoInfo>& info, ZUVShareType type);
    // shareInfo for a share target, then `completion` on the main queue once
    // the share was handed over. A share refused on entry (no network, no
    // video, a paid video) reports nothing.
    static void shareInfoCompletion(const std::shared_ptr<ZUVViedoInfo>& info, ZUVShareType type,
                                    std::function<void()> completion);
    // The download choice (ZUVShareView+Download.cpp): sign-in, a task for
    // the video already, then the daily allowance; only then a task.
    static void startDownloadOf(const std::shared_ptr<ZUVViedoInfo>& info);
    // Asks "GetDownCountAvailable"; `result` runs only when a download may
    // start ("每天最多下载N个视频" or "网络错误" otherwise).
    static void checkDownload(const std::shared_ptr<ZUVViedoInfo>& info, std::function<void()> result);
    // The share types handed over through shareInfoCompletion in this run,
    // in order (until the real panel exists).
    static std::vector<ZUVShareType> sharesHandedOver();

    // How many panels were shown in this run, and the last one (until the
    // real panel exists).
    static int64_t shownCount();
    static std::shared_ptr<ZUVShareView> lastShown();
    // Hands `type` to the panel's block as a tap would.
    void choose(ZUVShareType type);

private:
    Event event_;
    std::vector<ZUVShareType> arrayEvents_;
    bool disEnableShare_ = false;
};
