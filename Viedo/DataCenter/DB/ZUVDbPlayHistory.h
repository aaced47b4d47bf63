#pragma once
// The play history: watched videos and entered live rooms, newest first.
// Rows of table ZUVDbPlayHistory_Live, keyed by (vid, type); a second visit
// replaces the row, which moves it to the top. Times are the server clock's.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "Json.h"

class ZUVLiveHistory;

class ZUVDbPlayHistory : public ZUVBaseDAO {
public:
    // Records a watched video; 0 records nothing.
    static void insertOrUpdateVideoPlayHistoryVid(uint64_t vid);
    // Records an entered live room from the live partner's room data
    // ("memberid", "nickname", "avatar", "online", "title" or "desc",
    // "covers"). Anything but an object, or a "memberid" that is not a
    // number above 0, records nothing.
    static void insertOrUpdateLiveIndo(const Json& room);

    // `count` rows from `offset` on, newest first; the records stay to be
    // attached.
    static std::vector<std::shared_ptr<ZUVLiveHistory>> getHistoryInfosFrom(int64_t offset, int64_t count);
    // Only the ids of the same rows.
    static std::vector<int64_t> getVideoIdsFrom(int64_t offset, int64_t count);
    // The statement both read a page with: `columns` of the rows, newest
    // first, bound to (count, offset). An index on the time keeps a page's
    // cost flat however long the history grows.
    static std::string pageQuery(const std::string& columns);

    // Deletes exactly these (vid, type) rows; YES for none.
    static bool deleteHistoryInfos(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows);
    // Deletes the whole history.
    static bool deleteVideoPlayHistory();
    // Delete the rows of these ids, videos and live rooms alike; YES for 0
    // and for no ids.
    static bool deleteVideoPlayHistoryVid(uint64_t vid);
    static bool deleteVideosPlayHistoryVids(const std::vector<uint64_t>& vids);
};
