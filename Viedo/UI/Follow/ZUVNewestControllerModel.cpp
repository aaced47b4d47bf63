/*
 * Applies follows, shares and sign-outs to the records in arrayItems in place, so whoever holds a
 * record sees the change. Ids and flags are read from the notification's user info, and a
 * notification without a positive id changes nothing. Of the three, a follow alone raises
 * needReloadData.
 */
#include "UI/Follow/ZUVNewestControllerModel.h"

#include <cstdlib>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonValue.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"

namespace {

// An entry that is not JSON reads as 0, which both callers refuse as an id.
int64_t notifiedInteger(const NSNotification& notification, const std::string& key) {
    Value value = notification.userInfoValue(key);
    return value.isJson() ? JsonValue::integerValue(value.json()) : 0;
}

bool notifiedFlag(const NSNotification& notification, const std::string& key) {
    Value value = notification.userInfoValue(key);
    return value.isJson() && JsonValue::boolValue(value.json());
}

}  // namespace

void ZUVNewestControllerModel::changeFollowStatusNotification(const NSNotification& notification) {
    const int64_t uid = notifiedInteger(notification, "KeyInfo_Uid");
    if (uid <= 0 || !notifiedFlag(notification, "KeyInfo_IsFollow")) return;
    for (const auto& person : arrayItems) {
        if (!person || person->uid != uid || person->followFlag()) continue;
        // Relations other than 0 and 2 stay untouched even while followFlag is false.
        if (person->userRelation != 0 && person->userRelation != 2) continue;
        person->relationAfterFollow();
        person->followBecauseOneClick = true;
        needReloadData = true;
    }
}

void ZUVNewestControllerModel::notification_ShareVideoSuccess(const NSNotification& notification) {
    const int64_t vid = notifiedInteger(notification, "vid");
    if (vid <= 0) return;
    for (const auto& person : arrayItems) {
        if (!person) continue;
        for (const auto& video : person->videoList) {
            if (video->vid != vid) continue;
            video->shareCount += 1;
            return;
        }
    }
}

// Prices of zero or more are left alone, so a second run changes nothing: -30 becomes 30 once and
// stays 30.
void ZUVNewestControllerModel::notification_logout_resetPrice() {
    for (const auto& person : arrayItems)
        if (person)
            for (const auto& video : person->videoList)
                // The most negative price has no positive twin; it stays paid.
                if (video->price < 0) video->price = video->price == INT64_MIN ? INT64_MAX : -video->price;
}
