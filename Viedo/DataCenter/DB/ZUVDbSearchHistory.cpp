/*
 * Keeps search texts in one table and finds them again by a derived Latin form. Recording and
 * searching go through the same transliteration, which is what makes a keyword comparable with the
 * stored rows. The form is written only when a row is first inserted, so after a change to the
 * transliteration existing rows keep their old form.
 */
#include "DataCenter/DB/ZUVDbSearchHistory.h"

#include <utility>

#include "DataCenter/Helpers/NSNull+m.h"
#include "NSString+Transform.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

std::string ZUVDbSearchHistory::transliteration(const std::string& text) {
    return NSString_Transform::latinWithoutDiacritics(text);
}

std::vector<std::string> ZUVDbSearchHistory::searchHistory(const std::optional<std::string>& keyword) {
    std::vector<std::string> texts;
    auto queue = preparedQueue<ZUVDbSearchHistory>();
    if (!queue) return texts;
    queue->inDatabase([&](SQLiteDatabase& database) {
        std::shared_ptr<SQLiteResultSet> rows;
        // A keyword is transliterated before the wildcards are added: "猫" is bound as "%mao%",
        // which also matches a stored "xiao mao".
        if (NSNull_m::isNull(keyword))
            rows = database.executeQuery("select desc from ZUVDbSearchHistory order by time desc");
        else
            rows = database.executeQuery("select desc from ZUVDbSearchHistory  where searchlike like ? order by time desc",
                                         {"%" + transliteration(*keyword) + "%"});
        while (rows && rows->next()) {
            auto text = rows->textForColumnIndex(0);
            if (!NSNull_m::isNull(text)) texts.push_back(std::move(*text));
        }
    });
    return texts;
}

void ZUVDbSearchHistory::insertSearchHistory(const std::optional<std::string>& text) {
    if (NSNull_m::isNull(text)) return;
    auto row = create();
    if (!row) return;
    auto queue = row->databaseQueue();
    if (!queue) return;
    row->desc = *text;
    row->time = NSDate::now();
    // Computed before the transaction opens, so the conversion does not lengthen it.
    row->searchlike = transliteration(row->desc);
    auto time = SQLiteValue::date(row->time.timeIntervalSince1970());
    // The look-up and the write in one transaction, so two threads recording
    // the same text cannot both insert it.
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        // The look-up compares desc, not searchlike, so "猫" and "mao" keep separate rows. For a
        // known text only the time changes, since its searchlike derives from the same desc.
        if (countIsAboveZero(database, "select count(*) from ZUVDbSearchHistory where desc = ?", {row->desc}))
            database.executeUpdate("update ZUVDbSearchHistory SET time = ? WHERE desc = ?", {time, row->desc});
        else
            database.executeUpdate("INSERT INTO ZUVDbSearchHistory (desc,time,searchlike) VALUES (?,?,?)",
                                   {row->desc, time, row->searchlike});
    });
}

bool ZUVDbSearchHistory::deleteSearchHistory(const std::optional<std::string>& text) {
    if (NSNull_m::isNull(text)) return true;
    return executeInTransaction(preparedQueue<ZUVDbSearchHistory>(), "delete from ZUVDbSearchHistory WHERE desc = ?",
                                {*text});
}
