#include "DataCenter/DB/ZUVDbPlayHistory.h"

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
    return "select " + columns + " from ZUVDbPlayHistory_Live order by time desc, rowid desc limit ? offset ?";
}

std::vector<std::shared_ptr<ZUVLiveHistory>> ZUVDbPlayHistory::getHistoryInfosFrom(int64_t offset, int64_t count) {
    std::vector<std::shared_ptr<ZUVLiveHistory>> history;
    auto queue = preparedQueue<ZUVDbPlayHistory>();
    if (!queue) return history;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery(pageQuery("*"), {count, offset});
        while (rows && rows->next()) {
            auto row = ZUVLiveHistory::create();
            row->vid = rows->int64ForColumn("vid").value_or(0);
            row->type = rows->int32ForColumn("type").value_or(0);
            row->online = static_cast<uint64_t>(rows->int64ForColumn("online").value_or(0));
            row->setNickname(rows->textForColumn("nickname"));
            row->setAvatar(rows->textForColumn("avatar"));
            row->setImageCover(rows->textForColumn("imageCover"));
            row->setDesc(rows->textForColumn("desc"));
            history.push_back(std::move(row));
        }
    });
    return history;
}

std::vector<int64_t> ZUVDbPlayHistory::getVideoIdsFrom(int64_t offset, int64_t count) {
    std::vector<int64_t> ids;
    auto queue = preparedQueue<ZUVDbPlayHistory>();
    if (!queue) return ids;
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery(pageQuery("vid"), {count, offset});
        while (rows && rows->next()) ids.push_back(rows->int64ForColumnIndex(0).value_or(0));
    });
    return ids;
}

bool ZUVDbPlayHistory::deleteHistoryInfos(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows) {
    if (rows.empty()) return true;
    std::string statement = "DELETE FROM ZUVDbPlayHistory_Live WHERE ";
    SQLiteValues values;
    for (const auto& row : rows) {
        if (!row) continue;
        if (!values.empty()) statement += " or ";
        statement += " (vid=? and type=?) ";
        values.push_back(row->vid);
        values.push_back(row->type);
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
