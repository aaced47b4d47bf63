#pragma once
// The notification tool, one per process: the 60-second count poll, which
// asks the server how many likes, comments and official notices arrived
// since the newest one held on the device and adds the answers to the
// unread counters, and the screens' way to the counters and the store.
//
// The poll runs while the app is in the foreground: entering the background
// drops the timer, becoming active makes a new one (first firing 60 s
// later). The timer runs in the common modes, so it also fires while a list
// scrolls. Everything runs on the main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "Json.h"
#include "NSObject.h"
#include "NSTimer.h"
#include "UI/Notify/ZUVNotifyModel.h"

class ZUVNotifyTool : public NSObject {
public:
    static constexpr double kPollInterval = 60.0;
    static constexpr const char* kCountApiKey = "GetNewNotifyCount";

    static std::shared_ptr<ZUVNotifyTool> defaultNotifyTool();
    static std::shared_ptr<ZUVNotifyTool> create() { return createObject<ZUVNotifyTool>(); }
    ~ZUVNotifyTool() override;

    // Starts polling (the first poll a full interval later) and follows the
    // app between background and foreground. A second call changes nothing.
    void configNotifyTool();
    // One poll.
    void requestNewNotifyMsg();
    // Reply handling: the reply's "data" (an array of {"type", "cnt"}) and
    // one of its items. A type other than 1 or 2 counts as official, for
    // its counter and for the total; counts are held to 32 bits and the
    // counters saturate.
    void handelUnreadMsgRequestResult(const Json& data);
    void upLoadReadMsgCount(const Json& item);

    void applicationDidEnterBackground();
    void applicationDidBecomeActive();
    // Whether a poll timer exists (polling, not paused).
    bool isPolling() const { return timer_ != nullptr; }

    int64_t unReadMsgCount() const;
    int64_t unReadLikeMsgCount() const;
    int64_t unReadCommentMsgCount() const;
    int64_t unReadOfficialMsgCount() const;
    // Whether the stored total is not zero.
    bool checkNewUnreadMsg() const;
    // The first server time this installation received; 0 before any.
    double getFirstFixServeTimeInterval() const;
    // The time the server is asked from for a newest stored time: the
    // larger of it and the first server time, both in whole seconds.
    int64_t newestRequestTime(double storeTime) const;

    // Forwards to the store (ZUVDbNotifyTool).
    void saveNotifyMsg(const std::shared_ptr<ZUVNotifyModel>& notice, int32_t notifyType);
    std::vector<std::shared_ptr<ZUVNotifyModel>> loadNotifyMsgByType(int32_t notifyType, int64_t from, int64_t cnt,
                                                                     double preLastTs);

private:
    void startTimer();

    std::shared_ptr<NSTimer> timer_;
    bool configured_ = false;
};
