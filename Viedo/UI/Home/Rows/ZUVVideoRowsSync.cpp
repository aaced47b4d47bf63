/*
 * Applies favour, comment, follow and share notifications to the video records of a row list. Each
 * rule reads an id, and for favours and follows the new state too, from the user info, walks the
 * rows, skips whatever is not a video and changes the matching records in place. The rows keep
 * their number and order; the answer tells the caller whether, or for a share where, a redraw is
 * due.
 */
#include "UI/Home/Rows/ZUVVideoRowsSync.h"

#include <algorithm>
#include <string>

#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DispatchQueue.h"
#include "NSRunLoop.h"

namespace {

// An id from the user info: a number or its text; 0 when absent or unreadable.
int64_t rowsSyncId(const NSNotification& notification, const std::string& key) {
    Value value = notification.userInfoValue(key);
    if (!value.isJson()) return 0;
    const Json& json = value.json();
    if (json.is_number_integer()) return json.get<int64_t>();
    // A fraction is cut off: 12.7 reads as 12.
    if (json.is_number()) return static_cast<int64_t>(json.get<double>());
    if (json.is_string()) {
        try {
            // stoll stops at the first character that is no digit, so "12ab" reads as 12. Text
            // without a leading number, or one too large, throws and becomes 0, which the rules
            // take as no id.
            return std::stoll(json.get<std::string>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

// Empty means the entry is absent or neither boolean nor number. That differs from false, which is
// a real "off" and does change records.
std::optional<bool> rowsSyncFlag(const NSNotification& notification, const std::string& key) {
    Value value = notification.userInfoValue(key);
    if (!value.isJson()) return std::nullopt;
    const Json& json = value.json();
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number()) return json.get<double>() != 0;
    return std::nullopt;
}

}  // namespace

namespace ZUVVideoRowsSync {

void addRowObservers(const NSObjectPtr& page) {
    AddNotificationObserver(page, "changeFavorStatusNumber:", kCountFavorNotification);
    AddNotificationObserver(page, "changeDiscussNumber:", kCountCommentNotification);
    AddNotificationObserver(page, "changeFollowStatusNotification:", kFollowUnFollowNotification);
    AddNotificationObserver(page, "notification_ShareVideoSuccess:", kShareVideoSuccessNotification);
}

// Takes a raw address because a page under destruction can no longer hand out a shared pointer to
// itself.
void removeRowObservers(const void* page) {
    for (const char* name : {kCountFavorNotification, kCountCommentNotification, kFollowUnFollowNotification,
                             kShareVideoSuccessNotification})
        RemoveNotificationObserver(page, name);
}

int64_t videoCount(const Value::List& rows) {
    return std::count_if(rows.begin(), rows.end(),
                         [](const Value& row) { return row.objectAs<ZUVViedoInfo>() != nullptr; });
}

void onMainQueue(std::function<void()> block) {
    if (isMainThread())
        block();
    else
        DispatchQueue::main()->async(std::move(block));
}

bool changeFavorStatusNumber(Value::List& rows, const NSNotification& notification) {
    const int64_t vid = rowsSyncId(notification, "KeyInfo_Vid");
    auto favor = rowsSyncFlag(notification, "KeyInfo_IsFavor");
    if (vid <= 0 || !favor) return false;
    bool changed = false;
    for (const Value& row : rows) {
        auto video = row.objectAs<ZUVViedoInfo>();
        // A record already in the wanted state is passed over, so a repeated notification, or one
        // for a change the record already carries, does not count twice.
        if (!video || video->vid != vid || video->favorFlag == *favor) continue;
        video->favorFlag = *favor;
        // From 5, on gives 6 and off gives 4; an unmatched off at 0 stays at 0.
        video->favorCount = *favor ? video->favorCount + 1 : std::max<int64_t>(0, video->favorCount - 1);
        changed = true;
    }
    return changed;
}

bool changeDiscussNumber(Value::List& rows, const NSNotification& notification) {
    const int64_t vid = rowsSyncId(notification, "KeyInfo_Vid");
    if (vid <= 0) return false;
    bool changed = false;
    for (const Value& row : rows) {
        auto video = row.objectAs<ZUVViedoInfo>();
        if (!video || video->vid != vid) continue;
        video->commentCount += 1;
        changed = true;
    }
    return changed;
}

bool changeFollowStatusNotification(Value::List& rows, const NSNotification& notification) {
    const int64_t uid = rowsSyncId(notification, "KeyInfo_Uid");
    auto follow = rowsSyncFlag(notification, "KeyInfo_IsFollow");
    if (uid <= 0 || !follow) return false;
    bool changed = false;
    for (const Value& row : rows) {
        auto video = row.objectAs<ZUVViedoInfo>();
        // Compares the present state first, so the steps by one below run only on a real change.
        if (!video || video->uid != uid || video->followFlag() == *follow) continue;
        if (*follow) {
            // Only 0 and 2 have a following value one above them; a record with another relation
            // stays untouched and does not count as changed.
            if (video->userRelation != 0 && video->userRelation != 2) continue;
            video->userRelation += 1;
            video->followBecauseOneClick = true;
        } else {
            video->userRelation -= 1;
        }
        changed = true;
    }
    return changed;
}

// The index counts ads as well, so it is a position in `rows`, not among the videos: with an ad at
// 0 and the shared video at 1 the answer is 1. With everyMatch the later matches are counted too,
// but the first index is still the one returned.
std::optional<int64_t> shareVideoSuccess(Value::List& rows, const NSNotification& notification, bool everyMatch) {
    const int64_t vid = rowsSyncId(notification, "vid");
    if (vid <= 0) return std::nullopt;
    std::optional<int64_t> first;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        auto video = rows[index].objectAs<ZUVViedoInfo>();
        if (!video || video->vid != vid) continue;
        video->shareCount += 1;
        if (!first) first = static_cast<int64_t>(index);
        if (!everyMatch) break;
    }
    return first;
}

}  // namespace ZUVVideoRowsSync
