#pragma once
// The notices the list pages fetched, kept in the tables NotifyLike,
// NotifyComment and NotifyOfficial of the app's database, and the time of
// the newest notice held on the device, which the count poll and the list
// pages ask the server from. Class operations only; each runs synchronously
// on the database queue and may be called from any thread. A kind other
// than 1, 2 or 3 stores nothing and finds nothing.
//
// The queue is the app database's, prepared by the data-access base; while
// the file cannot be opened, nothing is stored and nothing is found, so the
// newest times fall back as for empty tables.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "UI/Notify/ZUVNotifyModel.h"

class ZUVDbNotifyTool : public ZUVBaseDAO {
public:
    // Inserts the notice, or rewrites the signed-in user's stored copy with
    // it; other users' copies of the same notice stay theirs.
    static void saveNotifyMsg(const std::shared_ptr<ZUVNotifyModel>& notice, int32_t notifyType);
    static void updateExistNotifyMsg(const std::shared_ptr<ZUVNotifyModel>& notice, int32_t notifyType);

    // The signed-in user's notices of a kind no newer than `preLastTs`,
    // newest first (one time's notices by when they were stored, latest
    // first), `cnt` of them after skipping `from`. A page that follows shown
    // rows passes the oldest shown time as the bound and, as `from`, the
    // number of shown rows of exactly that time. Only official notices of a
    // topic read their tid back.
    static std::vector<std::shared_ptr<ZUVNotifyModel>> loadNotifyMsgByType(int32_t notifyType, int64_t from,
                                                                            int64_t cnt, double preLastTs);

    // The page statement of a kind's table (empty for another kind); its
    // arguments: the user, the bound, the count and the offset.
    static std::string loadQuery(int32_t notifyType);

    // The newest notify_time among every user's rows (likes: of `subtype`,
    // 0 meaning any). With no row: the first server time when isGetPage,
    // else the last poll time.
    static double checkNotifyLikeMaxTimeIntervalByIsGetPage(bool isGetPage, int64_t subtype);
    static double checkNotifyCommentMaxTimeIntervalByIsGetPage(bool isGetPage);
    static double checkNotifyOfficialMaxTimeIntervalByIsGetPage(bool isGetPage);

    // Whether NotifyOfficial holds a row of the signed-in user.
    static bool isExistNotifyMsgInNotifyOfficial();
};
