#pragma once
// The feed ads each user closed: table ZUVDbAdCloseInfo of the app's
// database, one row per ad id and user id (0 for a close made while nobody
// was signed in). Rows are never deleted, so a close lasts as long as the
// installation. Every operation may be called from any thread: a close is
// stored synchronously on the database queue in a transaction of its own,
// and a user's closes are read from the table once per connection, then
// answered from memory (this class is the table's only writer). While the
// database cannot be opened nothing is stored and nothing counts as closed.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"

class ZUVDbAdCloseInfo : public ZUVBaseDAO {
public:
    static std::shared_ptr<ZUVDbAdCloseInfo> create() { return createObject<ZUVDbAdCloseInfo>(); }

    // Remembers that the signed-in user (or nobody) closed the ad; ad id 0
    // is not stored.
    static void insertOrUpdateCloseAdinfo(uint64_t adid);
    // Whether the signed-in user (or nobody) closed the ad.
    bool isExistCloseAdinfoFromAdid(uint64_t adid);
    // The ones among `adids` the signed-in user (or nobody) closed.
    std::unordered_set<uint64_t> closedAmong(const std::vector<uint64_t>& adids);
};
