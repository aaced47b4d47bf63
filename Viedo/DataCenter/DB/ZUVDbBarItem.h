#pragma once
// The category bar's order as the user (or the interest onboarding) set it,
// and the flag saying that they did. Rows of table ZUVDbBarItem: vtid,
// name, sortindex (position in the stored order, from 0) and imgIconUrl.
#include <memory>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"

class ZUVBarItem;

class ZUVDbBarItem : public ZUVBaseDAO {
public:
    static constexpr const char* kSortByUserKey = "_key_itemBarSortByUser";

    // Whether the user has set the bar's order; missing reads as NO.
    static bool hasSortByUser();
    // Stores the flag at once. YES first takes the server's current forced
    // order as applied, so it does not override the user's.
    static void configIsSortByUser(bool sortByUser);

    // The stored categories (vtid above 0) in their stored order; empty
    // when none are stored or the database is unavailable.
    static std::vector<std::shared_ptr<ZUVBarItem>> allSortItemsFromDB();
    // Replaces the stored order in one transaction. A leading live item is
    // dropped first; each item keeps its position in what is left as its
    // sortindex, items with vtid 0 or below (the fixed first item) are not
    // stored, and a repeated vtid keeps its first place. NO for a list that
    // is then empty and when anything fails: then the old order stays.
    static bool insertBarItems(const std::vector<std::shared_ptr<ZUVBarItem>>& items);
};
