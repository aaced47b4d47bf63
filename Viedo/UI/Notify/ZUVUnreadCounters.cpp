#include "UI/Notify/ZUVUnreadCounters.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "NSNotificationCenter.h"
#include "NSUserDefaults.h"
#include "UI/Notify/ZUVNotifyModel.h"

namespace {

using namespace ZUVUnreadCounters;

std::shared_ptr<NSUserDefaults> unreadDefaults() {
    return NSUserDefaults::standardUserDefaults();
}

// Counters stop at the ends of their range rather than wrap.
int64_t saturatingSum(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT64_MAX : INT64_MIN;
}

void updateKindCounter(const char* key, int64_t count, bool add) {
    auto defaults = unreadDefaults();
    int64_t value = add ? saturatingSum(defaults->integerForKey(key), count) : 0;
    defaults->setInteger(std::max<int64_t>(0, value), key);
    defaults->synchronize();
}

// Writes the total, reads it back and tells the dot owners.
void storeTotalAndAnnounce(int64_t total) {
    auto defaults = unreadDefaults();
    defaults->setInteger(total, kTotalKey);
    defaults->synchronize();
    const char* name = defaults->integerForKey(kTotalKey) != 0 ? kHasNewMessageNotification
                                                               : kNoUnreadMessageNotification;
    NSNotificationCenter::defaultCenter()->postNotificationName(name);
}

}  // namespace

int64_t UnreadMessageCount() {
    return unreadDefaults()->integerForKey(kTotalKey);
}

int64_t UnreadLikeCount() {
    return unreadDefaults()->integerForKey(kLikeKey);
}

int64_t UnreadCommentCount() {
    return unreadDefaults()->integerForKey(kCommentKey);
}

int64_t UnreadOfficialCount() {
    return unreadDefaults()->integerForKey(kOfficialKey);
}

void UpdateUnreadLikeCount(int64_t count, bool add) {
    updateKindCounter(kLikeKey, count, add);
}

void UpdateUnreadCommentCount(int64_t count, bool add) {
    updateKindCounter(kCommentKey, count, add);
}

void UpdateUnreadOfficialCount(int64_t count, bool add) {
    updateKindCounter(kOfficialKey, count, add);
}

void RecountUnreadMessages() {
    storeTotalAndAnnounce(saturatingSum(saturatingSum(UnreadLikeCount(), UnreadOfficialCount()), UnreadCommentCount()));
}

void AddUnreadToTotalByType(int32_t kind) {
    int64_t added = 0;
    switch (kind) {
        case ZUVNotifyKindLike: added = UnreadLikeCount(); break;
        case ZUVNotifyKindComment: added = UnreadCommentCount(); break;
        case ZUVNotifyKindOfficial: added = UnreadOfficialCount(); break;
        default: break;
    }
    storeTotalAndAnnounce(saturatingSum(UnreadMessageCount(), added));
}

void SaveLastUnreadPollTime(double serverTime) {
    auto defaults = unreadDefaults();
    defaults->setDouble(serverTime, kLastPollTimeKey);
    defaults->synchronize();
}

double LastUnreadPollTime() {
    return unreadDefaults()->doubleForKey(kLastPollTimeKey);
}

void RecordFirstServerTime(double serverTime) {
    auto defaults = unreadDefaults();
    if (!defaults->objectForKey(kFirstServerTimeMarkKey).is_null()) return;
    defaults->setObject("YES", kFirstServerTimeMarkKey);
    defaults->setDouble(serverTime, kFirstServerTimeKey);
    defaults->synchronize();
    SaveLastUnreadPollTime(serverTime);
}
