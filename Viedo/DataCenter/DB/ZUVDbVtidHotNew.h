#pragma once
// Per category, the server times of the newest and hottest videos the user
// has already seen behind the bar's "new" and "hot" marks: a category is
// marked again only when the server sends other times. Rows of table
// ZUVDbVtidHotNew: vtid, timenew, timehot.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "Json.h"

class ZUVDbVtidHotNew : public ZUVBaseDAO {
public:
    // Category id -> {"timenew": number, "timehot": number} for the given
    // ids that have a row (an empty map when none has, or the database is
    // unavailable); none for an empty list.
    static std::optional<std::map<int64_t, Json>> searchInfoForNewAndHot(const std::vector<int64_t>& vtids);
    // Stores (or replaces) the category's two times.
    static void insertVtid(int64_t vtid, uint64_t hotTime, uint64_t newTime);
};
