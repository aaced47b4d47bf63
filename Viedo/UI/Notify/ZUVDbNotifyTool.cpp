#include "UI/Notify/ZUVDbNotifyTool.h"

#include <optional>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Notify/ZUVNotifyTool.h"

namespace {

int64_t notifyCurrentUid() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->uid : 0;
}

// An empty text is stored as NULL, as an absent one.
SQLiteValue notifyText(const std::string& text) {
    return text.empty() ? SQLiteValue() : SQLiteValue(text);
}

// The lookup before a save: likes and comments by id alone, official
// notices by id and user.
std::optional<std::pair<std::string, SQLiteValues>> notifyLookup(const ZUVNotifyModel& notice, int32_t kind) {
    switch (kind) {
        case ZUVNotifyKindLike:
            return std::make_pair(std::string("SELECT * FROM NotifyLike WHERE notify_id = ?"),
                                  SQLiteValues{notice.notify_id});
        case ZUVNotifyKindComment:
            return std::make_pair(std::string("SELECT * FROM NotifyComment WHERE notify_id = ?"),
                                  SQLiteValues{notice.notify_id});
        case ZUVNotifyKindOfficial:
            return std::make_pair(std::string("SELECT * FROM NotifyOfficial WHERE notify_id = ? AND myuid = ?"),
                                  SQLiteValues{notice.notify_id, notifyCurrentUid()});
        default:
            return std::nullopt;
    }
}

bool notifyRowFound(SQLiteDatabase& database, const std::string& query, const SQLiteValues& values) {
    auto rows = database.executeQuery(query, values);
    return rows && rows->next();
}

// The newest notify_time a query finds, or the fallback for an empty table.
double notifyNewestTime(const std::shared_ptr<SQLiteDatabaseQueue>& queue, const std::string& query,
                        const SQLiteValues& values, bool isGetPage) {
    std::optional<double> newest;
    if (queue) {
        queue->inTransaction([&](SQLiteDatabase& database, bool&) {
            auto rows = database.executeQuery(query, values);
            if (rows && rows->next()) newest = rows->doubleForColumn("notify_time").value_or(0);
        });
    }
    if (newest) return *newest;
    return isGetPage ? ZUVNotifyTool::defaultNotifyTool()->getFirstFixServeTimeInterval() : LastUnreadPollTime();
}

}  // namespace

void ZUVDbNotifyTool::saveNotifyMsg(const std::shared_ptr<ZUVNotifyModel>& notice, int32_t notifyType) {
    auto queue = preparedQueue<ZUVDbNotifyTool>();
    if (!notice || !queue) return;
    auto lookup = notifyLookup(*notice, notifyType);
    if (!lookup) return;
    bool exists = false;
    const ZUVNotifyModel& n = *notice;
    int64_t myuid = notifyCurrentUid();
    queue->inDatabase([&](SQLiteDatabase& database) {
        exists = notifyRowFound(database, lookup->first, lookup->second);
        if (exists) return;
        if (notifyType == ZUVNotifyKindOfficial) {
            database.executeUpdate(
                "INSERT INTO NotifyOfficial(notify_id, uid, title, content, notify_icon, notify_time, notify_subtype, "
                "cid, vid, url, myuid, tid) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {n.notify_id, n.uid, notifyText(n.title), notifyText(n.content), notifyText(n.notify_icon),
                 SQLiteValue::date(n.notify_time), n.notify_subtype, n.cid, n.vid, notifyText(n.url), myuid, n.tid});
            return;
        }
        std::string table = notifyType == ZUVNotifyKindLike ? "NotifyLike" : "NotifyComment";
        database.executeUpdate(
            "INSERT INTO " + table +
                "(notify_id, head, nick, uid, title, content, notify_icon, notify_time, notify_subtype, cid, vid, "
                "url, myuid) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {n.notify_id, notifyText(n.head), notifyText(n.nick), n.uid, notifyText(n.title), notifyText(n.content),
             notifyText(n.notify_icon), SQLiteValue::date(n.notify_time), n.notify_subtype, n.cid, n.vid,
             notifyText(n.url), myuid});
    });
    if (exists) updateExistNotifyMsg(notice, notifyType);
}

void ZUVDbNotifyTool::updateExistNotifyMsg(const std::shared_ptr<ZUVNotifyModel>& notice, int32_t notifyType) {
    auto queue = preparedQueue<ZUVDbNotifyTool>();
    if (!notice || !queue) return;
    auto lookup = notifyLookup(*notice, notifyType);
    if (!lookup) return;
    const ZUVNotifyModel& n = *notice;
    int64_t myuid = notifyCurrentUid();
    queue->inDatabase([&](SQLiteDatabase& database) {
        if (!notifyRowFound(database, lookup->first, lookup->second)) return;
        if (notifyType == ZUVNotifyKindOfficial) {
            // Only the signed-in user's copy: another user's copy of the
            // same notice stays theirs.
            database.executeUpdate(
                "UPDATE NotifyOfficial set uid=?, title=?, content=?, notify_icon=?, notify_time=?, "
                "notify_subtype=?, cid=?, vid=?, url=?, myuid = ?, tid = ? WHERE notify_id=? AND myuid=?;",
                {n.uid, notifyText(n.title), notifyText(n.content), notifyText(n.notify_icon),
                 SQLiteValue::date(n.notify_time), n.notify_subtype, n.cid, n.vid, notifyText(n.url), myuid, n.tid,
                 n.notify_id, myuid});
            return;
        }
        std::string table = notifyType == ZUVNotifyKindLike ? "NotifyLike" : "NotifyComment";
        database.executeUpdate("UPDATE " + table +
                                   " set head=?, nick=?, uid=?, title=?, content=?, notify_icon=?, notify_time=?, "
                                   "notify_subtype=?, cid=?, vid=?, url=?, myuid = ? WHERE notify_id=?;",
                               {notifyText(n.head), notifyText(n.nick), n.uid, notifyText(n.title),
                                notifyText(n.content), notifyText(n.notify_icon), SQLiteValue::date(n.notify_time),
                                n.notify_subtype, n.cid, n.vid, notifyText(n.url), myuid, n.notify_id});
    });
}

double ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(bool isGetPage, int64_t subtype) {
    if (subtype != 0) {
        return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyLike where notify_subtype = ? ORDER BY notify_time DESC LIMIT 0,1",
                                {subtype}, isGetPage);
    }
    return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyLike ORDER BY notify_time DESC LIMIT 0,1", {}, isGetPage);
}

double ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(bool isGetPage) {
    return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyComment ORDER BY notify_time DESC LIMIT 0,1;", {}, isGetPage);
}

double ZUVDbNotifyTool::checkNotifyOfficialMaxTimeIntervalByIsGetPage(bool isGetPage) {
    return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyOfficial ORDER BY notify_time DESC LIMIT 0,1;", {}, isGetPage);
}

bool ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial() {
    auto queue = preparedQueue<ZUVDbNotifyTool>();
    if (!queue) return false;
    bool found = false;
    int64_t myuid = notifyCurrentUid();
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        found = notifyRowFound(database, "SELECT * FROM NotifyOfficial WHERE myuid = ?", {myuid});
    });
    return found;
}
