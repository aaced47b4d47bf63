#include "DataCenter/DB/ZUVDbPlayHistory.h"

#include <functional>
#include <utility>

#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/DB/ZUVSQLPlaceholders.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "JsonValue.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

namespace {

// The number in a value's text form, as the partner sends ids both ways.
int64_t playHistoryNumber(const Json& value) { return JsonValue::integerFromText(JsonValue::stringValue(value)); }

// The largest cover the room offers: the first of "b", "m", "s" present.
std::string playHistoryCover(const Json& covers) {
    if (!covers.is_object()) return "";
    for (const char* size : {"b", "m", "s"})
        if (covers.contains(size)) return NSNull_m::replaceNullText(covers.at(size), "");
    return "";
}

}  // namespace

void ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(uint64_t vid) {
    if (vid == 0) return;
    executeInTransaction(preparedQueue<ZUVDbPlayHistory>(),
                      "insert or replace into ZUVDbPlayHistory_Live (vid,time) VALUES (?,?)",
                      {vid, SQLiteValue::date(ZUVLoginToken::getServeTime())});
}

void ZUVDbPlayHistory::insertOrUpdateLiveIndo(const Json& room) {
    if (!room.is_object()) return;
    int64_t memberId = playHistoryNumber(JsonValue::member(room, "memberid"));
    if (memberId <= 0) return;
    std::string nickname = NSNull_m::replaceNullText(JsonValue::member(room, "nickname"), "");
    std::string avatar = NSNull_m::replaceNullText(JsonValue::member(room, "avatar"), "");
    int64_t online = playHistoryNumber(JsonValue::member(room, "online"));
    const Json& title = JsonValue::member(room, "title");
    std::string description =
        NSNull_m::replaceNullText(NSNull_m::isNull(title) ? JsonValue::member(room, "desc") : title, "");
    std::string cover = playHistoryCover(JsonValue::member(room, "covers"));
    executeInTransaction(preparedQueue<ZUVDbPlayHistory>(),
                      "insert or replace into ZUVDbPlayHistory_Live "
                      "(vid,time,type,nickname,avatar,imageCover,desc,online) VALUES (?,?,?,?,?,?,?,?)",
                      {memberId, SQLiteValue::date(ZUVLoginToken::getServeTime()), int32_t{ZUVLiveHistoryTypeLive},
                       nickname, avatar, cover, description, online});
}

std::string ZUVDbPlayHistory::pageQuery(const std::string& columns) {
    // Equal times (two visits within one clock tick) fall back to the later
    // write, so pages never overlap or skip a row.
    return "select " + columns +
           ", time, rowid from ZUVDbPlayHistory_Live order by time desc, rowid desc limit ? offset ?";
}

std::string ZUVDbPlayHistory::pageAfterKeyQuery(const std::string& columns) {
    // The range on the time alone walks the index from the key down; the
    // few rows of the key's own time that come before it are passed over.
    return "select " + columns +
           ", time, rowid from ZUVDbPlayHistory_Live where time <= ? and (time < ? or rowid < ?) "
           "order by time desc, rowid desc limit ?";
}

namespace {

using PlayHistoryRowReader = std::function<void(const SQLiteResultSet& rows)>;

// Reads the page of `count` rows after `after`, or without a key from
// `offset` on, handing each row to `readRow`; answers the key of its last
// row and how many it read.
std::pair<std::optional<ZUVPlayHistoryPageKey>, int64_t> readPlayHistoryPage(
    SQLiteDatabase& database, const std::string& columns, const std::optional<ZUVPlayHistoryPageKey>& after,
    int64_t offset, int64_t count, const PlayHistoryRowReader& readRow) {
    auto rows = after ? database.executeQuery(ZUVDbPlayHistory::pageAfterKeyQuery(columns),
                                              {after->time, after->time, after->rowId, count})
                      : database.executeQuery(ZUVDbPlayHistory::pageQuery(columns), {count, offset});
    std::optional<ZUVPlayHistoryPageKey> last;
    int64_t read = 0;
    while (rows && rows->next()) {
        readRow(*rows);
        // The key is the last two columns, whatever `columns` holds.
        int timeColumn = rows->columnCount() - 2;
        last = ZUVPlayHistoryPageKey{rows->textForColumnIndex(timeColumn).value_or(""),
                                     rows->int64ForColumnIndex(timeColumn + 1).value_or(0)};
        ++read;
    }
    return {last, read};
}

// Where the last page read by offset ended, kept with the database's queue
// (a new database starts afresh): the offset just past it and its key.
constexpr const char* kPlayHistoryPageEnd = "ZUVDbPlayHistory.pageEnd";

std::optional<ZUVPlayHistoryPageKey> playHistoryKeyAtOffset(const SQLiteDatabaseQueue& queue, int64_t offset) {
    Value kept = queue.attachedValue(kPlayHistoryPageEnd);
    const Json& end = kept.json();
    if (offset <= 0 || !end.is_object() || end.value("offset", int64_t{-1}) != offset) return std::nullopt;
    return ZUVPlayHistoryPageKey{end.value("time", ""), end.value("rowId", int64_t{0})};
}

// A page from `offset` on, by key where the last page ended there; the
// end of this one is kept for the next.
void readPlayHistoryFrom(const std::shared_ptr<SQLiteDatabaseQueue>& queue, int64_t offset, int64_t count,
                         const std::string& columns, const PlayHistoryRowReader& readRow) {
    if (!queue) return;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto after = playHistoryKeyAtOffset(*queue, offset);
        auto [last, read] = readPlayHistoryPage(database, columns, after, offset, count, readRow);
        if (last)
            queue->setAttachedValue(kPlayHistoryPageEnd,
                                    Json{{"offset", offset + read}, {"time", last->time}, {"rowId", last->rowId}});
    });
}

std::shared_ptr<ZUVLiveHistory> playHistoryRecord(const SQLiteResultSet& rows) {
    auto row = ZUVLiveHistory::create();
    row->vid = rows.int64ForColumn("vid").value_or(0);
    row->type = rows.int32ForColumn("type").value_or(0);
    row->online = static_cast<uint64_t>(rows.int64ForColumn("online").value_or(0));
    row->setNickname(rows.textForColumn("nickname"));
    row->setAvatar(rows.textForColumn("avatar"));
    row->setImageCover(rows.textForColumn("imageCover"));
    row->setDesc(rows.textForColumn("desc"));
    return row;
}

}  // namespace

std::vector<std::shared_ptr<ZUVLiveHistory>> ZUVDbPlayHistory::getHistoryInfosFrom(int64_t offset, int64_t count) {
    std::vector<std::shared_ptr<ZUVLiveHistory>> history;
    readPlayHistoryFrom(preparedQueue<ZUVDbPlayHistory>(), offset, count, "*",
                        [&](const SQLiteResultSet& rows) { history.push_back(playHistoryRecord(rows)); });
    return history;
}

std::vector<int64_t> ZUVDbPlayHistory::getVideoIdsFrom(int64_t offset, int64_t count) {
    std::vector<int64_t> ids;
    readPlayHistoryFrom(preparedQueue<ZUVDbPlayHistory>(), offset, count, "vid",
                        [&](const SQLiteResultSet& rows) { ids.push_back(rows.int64ForColumnIndex(0).value_or(0)); });
    return ids;
}

std::vector<std::shared_ptr<ZUVLiveHistory>> ZUVDbPlayHistory::getHistoryInfosAfter(
    const std::optional<ZUVPlayHistoryPageKey>& after, int64_t count, std::optional<ZUVPlayHistoryPageKey>* last) {
    std::vector<std::shared_ptr<ZUVLiveHistory>> history;
    auto queue = preparedQueue<ZUVDbPlayHistory>();
    if (!queue) return history;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto [pageLast, read] = readPlayHistoryPage(
            database, "*", after, 0, count, [&](const SQLiteResultSet& rows) { history.push_back(playHistoryRecord(rows)); });
        if (last && pageLast) *last = pageLast;
    });
    return history;
}

bool ZUVDbPlayHistory::deleteHistoryInfos(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows) {
    if (rows.empty()) return true;
    std::string statement = "DELETE FROM ZUVDbPlayHistory_Live WHERE ";
    SQLiteValues values;
    for (const auto& row : rows) {
        if (!row) continue;
        if (!values.empty()) statement += " or ";
        statement += " (vid=? and type=?) ";
        values.emplace_back(row->vid);
        values.emplace_back(row->type);
    }
    if (values.empty()) return true;
    return executeInTransaction(preparedQueue<ZUVDbPlayHistory>(), statement, values);
}

bool ZUVDbPlayHistory::deleteVideoPlayHistory() {
    return executeInTransaction(preparedQueue<ZUVDbPlayHistory>(), "DELETE  FROM ZUVDbPlayHistory_Live");
}

bool ZUVDbPlayHistory::deleteVideoPlayHistoryVid(uint64_t vid) {
    if (vid == 0) return true;
    return executeInTransaction(preparedQueue<ZUVDbPlayHistory>(), "DELETE FROM ZUVDbPlayHistory_Live WHERE vid = ?",
                                {vid});
}

bool ZUVDbPlayHistory::deleteVideosPlayHistoryVids(const std::vector<uint64_t>& vids) {
    if (vids.empty()) return true;
    SQLiteValues values(vids.begin(), vids.end());
    return executeInTransaction(preparedQueue<ZUVDbPlayHistory>(),
                             "DELETE FROM ZUVDbPlayHistory_Live WHERE vid in (" +
                                 ZUVSQLPlaceholders::list(vids.size()) + ")",
                             values);
}
