#pragma once
// The play history: watched videos and entered live rooms, newest first.
// Rows of table ZUVDbPlayHistory_Live, keyed by (vid, type); a second visit
// replaces the row, which moves it to the top. Times are the server clock's.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "Json.h"

class ZUVLiveHistory;

// Where a page of the history ends: its last row's stored time text and row
// id, the two columns the history is ordered by. The next page starts right
// after it, wherever it now stands, so rows recorded or deleted between
// two pages make no row come twice or go missing.
struct ZUVPlayHistoryPageKey {
    std::string time;
    int64_t rowId = 0;
    bool operator==(const ZUVPlayHistoryPageKey&) const = default;
};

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
    // attached. A page asked for at the offset where the last page read
    // ended (the history page asks for the rows it has read so far) goes on
    // from that page's key, so it costs what the newest page costs and rows
    // recorded in between do not push a row into it again; any other offset
    // counts rows from the newest.
    static std::vector<std::shared_ptr<ZUVLiveHistory>> getHistoryInfosFrom(int64_t offset, int64_t count);
    // Only the ids of the same rows.
    static std::vector<int64_t> getVideoIdsFrom(int64_t offset, int64_t count);

    // `count` rows after `after` (none: from the newest), newest first, in
    // the order of the pages above. `last`, when given, receives the key of
    // the page's last row and is left alone for an empty page.
    static std::vector<std::shared_ptr<ZUVLiveHistory>> getHistoryInfosAfter(
        const std::optional<ZUVPlayHistoryPageKey>& after, int64_t count,
        std::optional<ZUVPlayHistoryPageKey>* last = nullptr);

    // The statements a page is read with: `columns` of the rows, newest
    // first, then their time and row id (the page's key). By offset, bound
    // to (count, offset); after a key, bound to (time, time, row id, count).
    // The index on the time (which ends in the row id) serves both, and the
    // one after a key reads only the rows it answers.
    static std::string pageQuery(const std::string& columns);
    static std::string pageAfterKeyQuery(const std::string& columns);

    // Deletes exactly these (vid, type) rows; YES for none.
    static bool deleteHistoryInfos(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows);
    // Deletes the whole history.
    static bool deleteVideoPlayHistory();
    // Delete the rows of these ids, videos and live rooms alike; YES for 0
    // and for no ids.
    static bool deleteVideoPlayHistoryVid(uint64_t vid);
    static bool deleteVideosPlayHistoryVids(const std::vector<uint64_t>& vids);
};
