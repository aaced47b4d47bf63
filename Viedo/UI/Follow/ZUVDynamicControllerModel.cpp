/*
 * Reads paging and refresh values from the mixed list of videos and ads, and passes notifications
 * to the shared row rules in ZUVVideoRowsSync. The loops here skip a row that does not cast to
 * ZUVViedoInfo, so ads never supply a time or get removed. Notification methods raise
 * needReloadData when a rule reports a change; nothing here lowers it, so several changes collapse
 * into one pending reload.
 */
#include "UI/Follow/ZUVDynamicControllerModel.h"

#include <cmath>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonValue.h"
#include "UI/Home/Rows/ZUVVideoRowsSync.h"

int64_t ZUVDynamicControllerModel::videoCount() const { return ZUVVideoRowsSync::videoCount(arrayItems); }

int64_t ZUVDynamicControllerModel::lastVideoTime() const {
    // Goes from the end, so trailing ads are passed over: with a video at 100.6 followed by an ad,
    // the answer is 101. The last video decides alone; if it has no time the result is 0, and
    // earlier videos are not tried.
    for (auto row = arrayItems.rbegin(); row != arrayItems.rend(); ++row) {
        auto video = row->objectAs<ZUVViedoInfo>();
        if (!video) continue;
        if (!video->time()) return 0;
        return static_cast<int64_t>(std::llround(video->time()->timeIntervalSince1970()));
    }
    return 0;
}

std::optional<double> ZUVDynamicControllerModel::firstVideoTime() const {
    for (const Value& row : arrayItems) {
        auto video = row.objectAs<ZUVViedoInfo>();
        if (!video) continue;
        if (!video->time()) return std::nullopt;
        return video->time()->timeIntervalSince1970();
    }
    return std::nullopt;
}

bool ZUVDynamicControllerModel::removeVideo(int64_t vid) {
    for (auto row = arrayItems.begin(); row != arrayItems.end(); ++row) {
        auto video = row->objectAs<ZUVViedoInfo>();
        if (!video || video->vid != vid) continue;
        // erase invalidates the iterator, so the loop must end here. A second row with the same id
        // stays.
        arrayItems.erase(row);
        return true;
    }
    return false;
}

uint64_t ZUVDynamicControllerModel::dynamicsCount(const Json& reply) {
    const Json& dynamics = JsonValue::member(reply, "dynamics");
    // The unsigned test comes first because unsigned numbers also pass is_number_integer; read as
    // int64_t, 2^64 - 1 would turn negative and count as 0.
    if (dynamics.is_number_unsigned()) return dynamics.get<uint64_t>();
    if (dynamics.is_number_integer()) {
        const int64_t count = dynamics.get<int64_t>();
        return count > 0 ? static_cast<uint64_t>(count) : 0;
    }
    if (dynamics.is_number_float()) {
        // 2^64 itself is out of range.
        const double count = dynamics.get<double>();
        // The range is tested before the cast because converting an out-of-range double is
        // undefined. NaN fails both comparisons and gives 0.
        return count >= 0 && count < 18446744073709551616.0 ? static_cast<uint64_t>(count) : 0;
    }
    return 0;
}

void ZUVDynamicControllerModel::changeFavorStatusNumber(const NSNotification& notification) {
    if (ZUVVideoRowsSync::changeFavorStatusNumber(arrayItems, notification)) needReloadData = true;
}

void ZUVDynamicControllerModel::changeDiscussNumber(const NSNotification& notification) {
    if (ZUVVideoRowsSync::changeDiscussNumber(arrayItems, notification)) needReloadData = true;
}

void ZUVDynamicControllerModel::changeFollowStatusNotification(const NSNotification& notification) {
    if (ZUVVideoRowsSync::changeFollowStatusNotification(arrayItems, notification)) needReloadData = true;
}

void ZUVDynamicControllerModel::notification_ShareVideoSuccess(const NSNotification& notification,
                                                               const std::function<void()>& completion) {
    if (!ZUVVideoRowsSync::shareVideoSuccess(arrayItems, notification, true)) return;
    needReloadData = true;
    // Runs once per call, after the flag is set, so the callback can already rely on
    // needReloadData.
    if (completion) completion();
}
