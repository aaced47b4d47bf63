/*
 * Stores notices and reads them back through SQL run on the database queue, one table for each
 * kind. The kind picks the table name, while ids, texts and times are bound as arguments. Saving
 * first looks for the user's stored copy and then either inserts the notice or hands it to the
 * update, which looks again in a queue block of its own. Loading turns rows into models through
 * notifyFromRow, and the newest-time queries share notifyNewestTime, which also supplies the
 * fallback. The user id is read afresh on each call, so a change of account takes effect with the
 * next one.
 */
#include "UI/Notify/ZUVDbNotifyTool.h"

#include <algorithm>
#include <optional>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"
#include "UI/Notify/ZUVUnreadCounters.h"
#include "UI/Notify/ZUVNotifyTool.h"

namespace {

// With nobody signed in the id is 0, so notices saved then are kept under user 0 and are found
// again under that id.
int64_t notifyCurrentUid() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->uid : 0;
}

// An empty text is stored as NULL, as an absent one.
SQLiteValue notifyText(const std::string& text) {
    return text.empty() ? SQLiteValue() : SQLiteValue(text);
}

// The table of a kind; null for any other kind. Table names are fixed
// texts: nothing from outside becomes SQL text.
const char* notifyTable(int32_t kind) {
    switch (kind) {
        case ZUVNotifyKindLike: return "NotifyLike";
        case ZUVNotifyKindComment: return "NotifyComment";
        case ZUVNotifyKindOfficial: return "NotifyOfficial";
        default: return nullptr;
    }
}

// The stored copy of a notice is the signed-in user's: another user's copy
// of the same notice is never found, rewritten or handed over.
std::optional<std::pair<std::string, SQLiteValues>> notifyLookup(const ZUVNotifyModel& notice, int32_t kind) {
    const char* table = notifyTable(kind);
    if (!table) return std::nullopt;
    // The arguments follow the order of the placeholders, notify_id first and the user second.
    // Saving and updating share this lookup, so both agree on what counts as the same notice.
    return std::make_pair("SELECT * FROM " + std::string(table) + " WHERE notify_id = ? AND myuid = ?",
                          SQLiteValues{notice.notify_id, notifyCurrentUid()});
}

// One stored row as a notice of `kind`; NULL columns read as empty values.
std::shared_ptr<ZUVNotifyModel> notifyFromRow(const SQLiteResultSet& row, int32_t kind) {
    auto notice = ZUVNotifyModel::create();
    // The kind is not among the columns the inserts write; it is known from the table the row came
    // from.
    notice->notify_type = kind;
    notice->notify_subtype = row.int64ForColumn("notify_subtype").value_or(0);
    if (kind == ZUVNotifyKindOfficial && notice->notify_subtype == ZUVNotifySubtypeTopic) {
        notice->tid = row.int64ForColumn("tid").value_or(0);
    }
    // The insert into NotifyOfficial writes no head or nick, so for that kind both fields stay as
    // the model was created.
    if (kind != ZUVNotifyKindOfficial) {
        notice->head = row.textForColumn("head").value_or("");
        notice->nick = row.textForColumn("nick").value_or("");
    }
    notice->uid = row.int64ForColumn("uid").value_or(0);
    notice->notify_id = row.int64ForColumn("notify_id").value_or(0);
    notice->title = row.textForColumn("title").value_or("");
    notice->content = row.textForColumn("content").value_or("");
    notice->notify_icon = row.textForColumn("notify_icon").value_or("");
    notice->notify_time = row.doubleForColumn("notify_time").value_or(0);
    notice->cid = row.int64ForColumn("cid").value_or(0);
    notice->vid = row.int64ForColumn("vid").value_or(0);
    notice->url = row.textForColumn("url").value_or("");
    return notice;
}

// False stands for a failed query as well as for no match. The result set is local to this
// function and is given up on return, before the caller runs its next statement.
bool notifyRowFound(SQLiteDatabase& database, const std::string& query, const SQLiteValues& values) {
    auto rows = database.executeQuery(query, values);
    return rows && rows->next();
}

// The newest notify_time a query finds, or the fallback for an empty table.
double notifyNewestTime(const std::shared_ptr<SQLiteDatabaseQueue>& queue, const std::string& query,
                        const SQLiteValues& values, bool isGetPage) {
    // Being optional, this tells a missing row from a row without a time: a NULL notify_time gives
    // 0, which is returned as found and does not lead to the fallback.
    std::optional<double> newest;
    if (queue) {
        queue->inTransaction([&](SQLiteDatabase& database, bool&) {
            auto rows = database.executeQuery(query, values);
            if (rows && rows->next()) newest = rows->doubleForColumn("notify_time").value_or(0);
        });
    }
    if (newest) return *newest;
    // The fallback is worked out after the queue block has ended, so neither call runs inside the
    // transaction.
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
    // The check and the insert share one queue block, so they run together and not as two separate
    // visits to the queue.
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
        // Just likes and comments get this far: the lookup has turned other kinds away and
        // official notices returned above.
        std::string table = notifyType == ZUVNotifyKindLike ? "NotifyLike" : "NotifyComment";
        database.executeUpdate(
            "INSERT INTO " + table +
                "(notify_id, head, nick, uid, title, content, notify_icon, notify_time, notify_subtype, cid, vid, "
                "url, myuid) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {n.notify_id, notifyText(n.head), notifyText(n.nick), n.uid, notifyText(n.title), notifyText(n.content),
             notifyText(n.notify_icon), SQLiteValue::date(n.notify_time), n.notify_subtype, n.cid, n.vid,
             notifyText(n.url), myuid});
    });
    // The update enters the same queue itself, so it is called after the block above has ended and
    // not nested inside it.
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
        // Looked up again because this method can be called directly and because the row may have
        // gone since saveNotifyMsg saw it. Without a row nothing is written; it never inserts.
        if (!notifyRowFound(database, lookup->first, lookup->second)) return;
        if (notifyType == ZUVNotifyKindOfficial) {
            // The user id is bound twice, once for the new value and once for the WHERE clause.
            // Both are the same id, so the row keeps its owner.
            database.executeUpdate(
                "UPDATE NotifyOfficial set uid=?, title=?, content=?, notify_icon=?, notify_time=?, "
                "notify_subtype=?, cid=?, vid=?, url=?, myuid = ?, tid = ? WHERE notify_id = ? AND myuid = ?;",
                {n.uid, notifyText(n.title), notifyText(n.content), notifyText(n.notify_icon),
                 SQLiteValue::date(n.notify_time), n.notify_subtype, n.cid, n.vid, notifyText(n.url), myuid, n.tid,
                 n.notify_id, myuid});
            return;
        }
        std::string table = notifyType == ZUVNotifyKindLike ? "NotifyLike" : "NotifyComment";
        // Twelve new values come first, then notify_id and the user for the WHERE clause; a column
        // added to the text needs its value at the same place in the list.
        database.executeUpdate("UPDATE " + table +
                                   " set head=?, nick=?, uid=?, title=?, content=?, notify_icon=?, notify_time=?, "
                                   "notify_subtype=?, cid=?, vid=?, url=?, myuid = ? WHERE notify_id = ? AND myuid = ?;",
                               {notifyText(n.head), notifyText(n.nick), n.uid, notifyText(n.title),
                                notifyText(n.content), notifyText(n.notify_icon), SQLiteValue::date(n.notify_time),
                                n.notify_subtype, n.cid, n.vid, notifyText(n.url), myuid, n.notify_id, myuid});
    });
}

std::string ZUVDbNotifyTool::loadQuery(int32_t notifyType) {
    const char* table = notifyTable(notifyType);
    // An empty statement marks an unknown kind. loadNotifyMsgByType checks the table itself before
    // it asks for the statement, so it never runs an empty one.
    if (!table) return {};
    // Times compare as numbers whatever their stored text; the row id
    // orders notices of one time, so a page boundary inside them holds.
    return "SELECT * FROM " + std::string(table) +
           " WHERE myuid = ? AND CAST(notify_time AS REAL) <= ? "
           "ORDER BY CAST(notify_time AS REAL) DESC, id DESC LIMIT ? OFFSET ?";
}

std::vector<std::shared_ptr<ZUVNotifyModel>> ZUVDbNotifyTool::loadNotifyMsgByType(int32_t notifyType, int64_t from,
                                                                                int64_t cnt, double preLastTs) {
    std::vector<std::shared_ptr<ZUVNotifyModel>> notices;
    const char* table = notifyTable(notifyType);
    auto queue = preparedQueue<ZUVDbNotifyTool>();
    // The test on cnt matters because SQLite takes a negative LIMIT as no limit at all: -1 would
    // bring back the whole table.
    if (!table || !queue || cnt <= 0) return notices;
    const std::string query = loadQuery(notifyType);
    // The order is that of the placeholders in loadQuery: user, bound, count, offset. If the rows
    // shown so far have the times 50, 40 and 40, the next page passes 40 as the bound and 2 as
    // from; the query then starts at the rows of time 40 and skips the two already shown. A
    // negative offset counts as 0.
    SQLiteValues values{notifyCurrentUid(), preLastTs, cnt, std::max<int64_t>(from, 0)};
    // The block may fill the local list by reference because the queue runs it to its end before
    // inDatabase returns.
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery(query, values);
        while (rows && rows->next()) notices.push_back(notifyFromRow(*rows, notifyType));
    });
    return notices;
}

double ZUVDbNotifyTool::checkNotifyLikeMaxTimeIntervalByIsGetPage(bool isGetPage, int64_t subtype) {
    // A subtype other than 0 narrows the search, and the fallback then applies when that subtype
    // has no row, even if the table holds other likes.
    if (subtype != 0) {
        return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyLike where notify_subtype = ? ORDER BY CAST(notify_time AS REAL) DESC LIMIT 0,1",
                                {subtype}, isGetPage);
    }
    return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyLike ORDER BY CAST(notify_time AS REAL) DESC LIMIT 0,1", {}, isGetPage);
}

double ZUVDbNotifyTool::checkNotifyCommentMaxTimeIntervalByIsGetPage(bool isGetPage) {
    // No user is bound here, so a row saved under another account can supply the time.
    return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyComment ORDER BY CAST(notify_time AS REAL) DESC LIMIT 0,1;", {}, isGetPage);
}

double ZUVDbNotifyTool::checkNotifyOfficialMaxTimeIntervalByIsGetPage(bool isGetPage) {
    return notifyNewestTime(preparedQueue<ZUVDbNotifyTool>(), "SELECT * FROM NotifyOfficial ORDER BY CAST(notify_time AS REAL) DESC LIMIT 0,1;", {}, isGetPage);
}

bool ZUVDbNotifyTool::isExistNotifyMsgInNotifyOfficial() {
    auto queue = preparedQueue<ZUVDbNotifyTool>();
    // Without a queue the answer is the same as for no row, so a caller cannot tell the two apart.
    if (!queue) return false;
    bool found = false;
    int64_t myuid = notifyCurrentUid();
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        found = notifyRowFound(database, "SELECT * FROM NotifyOfficial WHERE myuid = ?", {myuid});
    });
    return found;
}
