#include "UI/Notify/ZUVNotifyTool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ApplicationState.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Notify/ZUVDbNotifyTool.h"

namespace {

// Whole seconds toward zero, never below 0, and held far below the 64-bit
// limit (a converted time beyond it would be undefined).
int64_t notifyWholeSeconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<int64_t>(std::trunc(std::min(seconds, 9.0e15)));
}

// The time the server is asked from: the newest notice held, but never
// before the installation's first server time.
int64_t notifyAskFrom(double newest, double firstServerTime) {
    return std::max(notifyWholeSeconds(newest), notifyWholeSeconds(firstServerTime));
}

// A reply's number held to 32 bits rather than cut.
int32_t notifyInt32(const Json& value) {
    return static_cast<int32_t>(std::clamp<int64_t>(JsonValue::integerValue(value), INT32_MIN, INT32_MAX));
}

}  // namespace

std::shared_ptr<ZUVNotifyTool> ZUVNotifyTool::defaultNotifyTool() {
    return SingletonRegistry::shared<ZUVNotifyTool>();
}

ZUVNotifyTool::~ZUVNotifyTool() {
    if (timer_) timer_->invalidate();
    if (configured_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUVNotifyTool::configNotifyTool() {
    if (configured_) return;
    configured_ = true;
    startTimer();
    std::weak_ptr<ZUVNotifyTool> weakSelf = std::static_pointer_cast<ZUVNotifyTool>(shared_from_this());
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(this, UIApplicationDidEnterBackgroundNotification, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock()) self->applicationDidEnterBackground();
    });
    center->addObserver(this, UIApplicationDidBecomeActiveNotification, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock()) self->applicationDidBecomeActive();
    });
}

void ZUVNotifyTool::startTimer() {
    std::weak_ptr<ZUVNotifyTool> weakSelf = std::static_pointer_cast<ZUVNotifyTool>(shared_from_this());
    timer_ = NSTimer::timerWithTimeInterval(
        kPollInterval,
        [weakSelf](const std::shared_ptr<NSTimer>&) {
            if (auto self = weakSelf.lock()) self->requestNewNotifyMsg();
        },
        true);
    timer_->addToRunLoop(RunLoopMode::Common);
}

void ZUVNotifyTool::applicationDidEnterBackground() {
    if (!timer_) return;
    timer_->invalidate();
    timer_ = nullptr;
}

void ZUVNotifyTool::applicationDidBecomeActive() {
    if (!timer_) startTimer();
}

void ZUVNotifyTool::requestNewNotifyMsg() {
    double likes = ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(false, 2);
    double likedComments = ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(false, 1);
    double comments = ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(false);
    double official = ZUVDbNotifyTool::checkNotifyOfficialMaxTimeIntervalByIsGetPage(false);
    double first = getFirstFixServeTimeInterval();
    Json parameters = {
        {"lastTime1", notifyAskFrom(likes, first)},
        {"ltmComment", notifyAskFrom(likedComments, first)},
        {"lastTime2", notifyAskFrom(comments, first)},
        {"lastTime3", notifyAskFrom(official, first)},
    };
    AddLoginToken(parameters);
    std::weak_ptr<ZUVNotifyTool> weakSelf = std::static_pointer_cast<ZUVNotifyTool>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kCountApiKey, parameters, [weakSelf](bool success, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto self = weakSelf.lock();
            if (!self || !success || !result || !result->success) return;
            self->handelUnreadMsgRequestResult(result->dataOriginal());
            // Only a number is a server time: anything else would move the
            // next poll's fallback back to 1970 and count old notices again.
            const Json& time = JsonValue::member(result->dataResponse(), "time");
            if (time.is_number() && std::isfinite(time.get<double>())) SaveLastUnreadPollTime(time.get<double>());
        });
}

void ZUVNotifyTool::handelUnreadMsgRequestResult(const Json& data) {
    // One item a kind is what the service sends; each item counted posts a
    // notification, so a huge list is cut first.
    for (const auto& item : ZUVReplyList::leading(data, ZUVReplyList::kMostPerPage)) upLoadReadMsgCount(item);
}

void ZUVNotifyTool::upLoadReadMsgCount(const Json& item) {
    auto type = notifyInt32(JsonValue::member(item, "type"));
    auto count = notifyInt32(JsonValue::member(item, "cnt"));
    if (count == 0) return;
    int32_t kind = type == ZUVNotifyKindLike || type == ZUVNotifyKindComment ? type : ZUVNotifyKindOfficial;
    switch (kind) {
        case ZUVNotifyKindComment: UpdateUnreadCommentCount(count, true); break;
        case ZUVNotifyKindLike: UpdateUnreadLikeCount(count, true); break;
        default: UpdateUnreadOfficialCount(count, true); break;
    }
    AddUnreadToTotalByType(kind);
}

int64_t ZUVNotifyTool::unReadMsgCount() const {
    return UnreadMessageCount();
}

int64_t ZUVNotifyTool::unReadLikeMsgCount() const {
    return UnreadLikeCount();
}

int64_t ZUVNotifyTool::unReadCommentMsgCount() const {
    return UnreadCommentCount();
}

int64_t ZUVNotifyTool::unReadOfficialMsgCount() const {
    return UnreadOfficialCount();
}

bool ZUVNotifyTool::checkNewUnreadMsg() const {
    return unReadMsgCount() != 0;
}

int64_t ZUVNotifyTool::newestRequestTime(double storeTime) const {
    return notifyAskFrom(storeTime, getFirstFixServeTimeInterval());
}

double ZUVNotifyTool::getFirstFixServeTimeInterval() const {
    return JsonValue::doubleValue(
        NSUserDefaults::standardUserDefaults()->objectForKey(ZUVUnreadCounters::kFirstServerTimeKey));
}

void ZUVNotifyTool::saveNotifyMsg(const std::shared_ptr<ZUVNotifyModel>& notice, int32_t notifyType) {
    ZUVDbNotifyTool::saveNotifyMsg(notice, notifyType);
}

std::vector<std::shared_ptr<ZUVNotifyModel>> ZUVNotifyTool::loadNotifyMsgByType(int32_t notifyType, int64_t from,
                                                                                int64_t cnt, double preLastTs) {
    return ZUVDbNotifyTool::loadNotifyMsgByType(notifyType, from, cnt, preLastTs);
}
