#pragma once
// When each category's list was last requested, by the device clock: the
// category pages reload once a day, the live page when its list is older
// than three minutes. Rows of table ZUVDbVtidRefresh: vtid and time
// (seconds since 1970).
#include <cstdint>
#include <optional>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "NSDate.h"

class ZUVDbVtidRefresh : public ZUVBaseDAO {
public:
    // How long the live list counts as new.
    static constexpr int64_t kLiveListFreshMinutes = 3;

    // The stored request time; none when the category was never requested
    // or the database is unavailable.
    static std::optional<NSDate> searchTimeFromVtid(uint64_t vtid);
    // Records now as the category's request time.
    static void updateVideoRequestTimeFromVtid(uint64_t vtid);
    // The category was requested today.
    static bool isSameDayFromVtid(uint64_t vtid);
    // The live list was requested at most three minutes ago. Both times are
    // the device's, so a server clock that is off cannot make the list look
    // new or stale.
    static bool isNewInfoListForLive();
};
