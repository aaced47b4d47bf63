/*
 * Stores and reads back the category bar's order, the time of each category's last request, and
 * each category's hot and new times. The tables are reached through static methods that take no
 * database, so SetUp must open the app's database before any of them runs. Some answers also
 * depend on shared state outside the tables: the data manager's forced order and failure flag, the
 * user defaults and the login token's clock offset. Tests move time with advance, which lets them
 * check an age limit to the second.
 */
#include "DataCenter/DB/ZUVDbBarItem.h"
#include "DataCenter/DB/ZUVDbVtidHotNew.h"
#include "DataCenter/DB/ZUVDbVtidRefresh.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DatabaseTest.h"
#include "NSUserDefaults.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "UI/Home/Model/ZUVBarItem.h"

namespace {

class CategoryBarTablesTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Without an open database the checks would fail for the wrong reason, so a failure here
        // ends SetUp at once.
        ASSERT_TRUE(openAppDatabase());
    }

    static std::shared_ptr<ZUVBarItem> barItem(int64_t vtid, const std::string& name, const std::string& icon = "") {
        auto item = ZUVBarItem::itemVtid(vtid, name);
        item->imgIconUrl = icon;
        return item;
    }

    // "vtid:name:sortindex:icon" per stored item, in the order read back.
    static std::string storedBar() {
        // Joining the items into one string lets a single comparison cover the order, the
        // positions and the fields together. An empty table gives an empty string.
        std::string text;
        for (const auto& item : ZUVDbBarItem::allSortItemsFromDB())
            text += (text.empty() ? "" : " ") + std::to_string(item->vtid) + ":" + item->name + ":" +
                    std::to_string(item->sortindex) + ":" + item->imgIconUrl;
        return text;
    }
};

TEST_F(CategoryBarTablesTest, TheStoredOrderSkipsTheFixedItemsAndKeepsPositions) {
    EXPECT_EQ(storedBar(), "");
    // The first two items are not stored, yet 3 gets position 1 and not 2, so the two skipped
    // items take up only one position between them.
    EXPECT_TRUE(ZUVDbBarItem::insertBarItems({ZUVBarItem::itemLive(), ZUVBarItem::itemJingXuan(),
                                              barItem(3, "搞笑", "http://img/3.png"), barItem(5, "  ")}));
    // The fixed first item holds position 0; a blank name is stored empty.
    EXPECT_EQ(storedBar(), "3:搞笑:1:http://img/3.png 5::2:");

    // A list with nothing left to store keeps the stored order.
    EXPECT_FALSE(ZUVDbBarItem::insertBarItems({ZUVBarItem::itemLive()}));
    // An empty list answers false and must not be taken as an order to empty the table.
    EXPECT_FALSE(ZUVDbBarItem::insertBarItems({}));
    EXPECT_EQ(storedBar(), "3:搞笑:1:http://img/3.png 5::2:");

    // A live item further on is a category like any other; a repeated vtid
    // is stored once; the old order is replaced as a whole.
    EXPECT_TRUE(ZUVDbBarItem::insertBarItems({barItem(8, "音乐"), ZUVBarItem::itemLive(), barItem(8, "again")}));
    // The first of the two items with vtid 8 wins, so the name "again" is nowhere to be seen. The
    // live item, no longer in front, is stored at position 1.
    EXPECT_EQ(storedBar(), "8:音乐:0: 999999999:直播:1:");
}

TEST_F(CategoryBarTablesTest, AnOrderThatCannotBeWrittenWhollyLeavesTheOldOne) {
    ASSERT_TRUE(ZUVDbBarItem::insertBarItems({barItem(3, "搞笑"), barItem(5, "音乐")}));
    // The file refuses one category of the new order.
    openAppDatabase()->inDatabase([](SQLiteDatabase& database) {
        // A failed ASSERT inside the lambda leaves only the lambda, not the test. In SQLite,
        // RAISE(ABORT) undoes just the statement that set it off, so anything earlier statements
        // of the same write did needs a rollback of its own.
        ASSERT_TRUE(database.executeUpdate(
            "CREATE TRIGGER refuse_13 BEFORE INSERT ON ZUVDbBarItem WHEN NEW.vtid = 13 "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    });
    // The refused 13 stands between two acceptable items, so neither 7, which comes before it, nor
    // 9, which comes after, may be left in the table.
    EXPECT_FALSE(ZUVDbBarItem::insertBarItems({barItem(7, "游戏"), barItem(13, "体育"), barItem(9, "美食")}));
    EXPECT_EQ(storedBar(), "3:搞笑:0: 5:音乐:1:");

    // The trigger is still in place, but this order has no 13. It also shows that the failed write
    // did not block later ones.
    EXPECT_TRUE(ZUVDbBarItem::insertBarItems({barItem(7, "游戏"), barItem(9, "美食")}));
    EXPECT_EQ(storedBar(), "7:游戏:0: 9:美食:1:");
}

TEST_F(CategoryBarTablesTest, TheBarFromStorageLeadsWithTheFixedItem) {
    ASSERT_TRUE(ZUVDbBarItem::insertBarItems({barItem(3, "搞笑"), barItem(5, "音乐")}));
    auto names = [](const std::vector<std::shared_ptr<ZUVBarItem>>& items) {
        std::string text;
        for (const auto& item : items) text += (text.empty() ? "" : " ") + std::to_string(item->vtid) + ":" + item->name;
        return text;
    };
    // The given name goes to an item with vtid 0 that is put in front. It is not in the table and
    // cannot be sorted, unlike the stored items after it.
    auto items = ZUVBarItem::allSortItemsWithDefault("推荐");
    EXPECT_EQ(names(items), "0:推荐 3:搞笑 5:音乐");
    EXPECT_TRUE(items.front()->isCannotSort);
    EXPECT_FALSE(items[1]->isCannotSort);

    // Without the app configuration the stored categories may be stale.
    ZUVDataManager::sharedDataManager()->isFailedForGetAppConfigInfo = true;
    // Items 3 and 5 are still stored, but with the flag set only the leading item comes back.
    EXPECT_EQ(names(ZUVBarItem::allSortItemsWithDefault("推荐")), "0:推荐");
}

TEST_F(CategoryBarTablesTest, TheUserOrderFlagTakesTheServersForcedOrderAsApplied) {
    auto manager = ZUVDataManager::sharedDataManager();
    // A forced order that has not been applied yet makes ForceVtSeq answer true.
    manager->setCurrentForceVtSeqString("1465900000");
    ASSERT_TRUE(manager->ForceVtSeq());
    EXPECT_FALSE(ZUVDbBarItem::hasSortByUser());

    // NO leaves the forced order pending.
    ZUVDbBarItem::configIsSortByUser(false);
    EXPECT_FALSE(ZUVDbBarItem::hasSortByUser());
    // A stored false and a missing value both read as not sorted by the user, so the raw entry is
    // checked to show that false was really written.
    EXPECT_FALSE(NSUserDefaults::standardUserDefaults()->objectForKey(ZUVDbBarItem::kSortByUserKey).is_null());
    EXPECT_TRUE(manager->ForceVtSeq());

    // Setting the flag also records the current forced order as the last one applied, which is why
    // ForceVtSeq turns false.
    ZUVDbBarItem::configIsSortByUser(true);
    EXPECT_TRUE(ZUVDbBarItem::hasSortByUser());
    EXPECT_FALSE(manager->ForceVtSeq());
    EXPECT_EQ(ZUVDataManager::lastForceVtSeqString(), "1465900000");
}

TEST_F(CategoryBarTablesTest, RequestTimesAnswerTodayAndTheLiveListsThreeMinutes) {
    // A category never requested has no time at all, so it counts neither as requested today nor
    // as a fresh live list.
    EXPECT_EQ(ZUVDbVtidRefresh::searchTimeFromVtid(3), std::nullopt);
    EXPECT_FALSE(ZUVDbVtidRefresh::isSameDayFromVtid(3));
    EXPECT_FALSE(ZUVDbVtidRefresh::isNewInfoListForLive());

    // Read before the updates and later compared for exact equality, which works because the clock
    // stands still until advance is called.
    double requested = Clock::wallTime();
    ZUVDbVtidRefresh::updateVideoRequestTimeFromVtid(3);
    ZUVDbVtidRefresh::updateVideoRequestTimeFromVtid(ZUVBarItem::kLiveVtid);
    ASSERT_TRUE(ZUVDbVtidRefresh::searchTimeFromVtid(3));
    EXPECT_EQ(ZUVDbVtidRefresh::searchTimeFromVtid(3)->timeIntervalSince1970(), requested);
    EXPECT_TRUE(ZUVDbVtidRefresh::isSameDayFromVtid(3));
    EXPECT_FALSE(ZUVDbVtidRefresh::isSameDayFromVtid(4));
    EXPECT_TRUE(ZUVDbVtidRefresh::isNewInfoListForLive());

    // A server clock far off does not move the live list's age.
    ZUVLoginToken::setclientTimeAndServerTimeOffset(3600);
    EXPECT_TRUE(ZUVDbVtidRefresh::isNewInfoListForLive());
    advance(180);
    // The limit is inclusive: at 180 seconds the list is still new, and at 181 it no longer is.
    EXPECT_TRUE(ZUVDbVtidRefresh::isNewInfoListForLive());
    advance(1);
    EXPECT_FALSE(ZUVDbVtidRefresh::isNewInfoListForLive());

    // A later request moves the time; there is still one row.
    ZUVDbVtidRefresh::updateVideoRequestTimeFromVtid(ZUVBarItem::kLiveVtid);
    EXPECT_TRUE(ZUVDbVtidRefresh::isNewInfoListForLive());
    // Three updates have been made, two of them for the live list, so two rows mean that a
    // repeated request replaces its row.
    EXPECT_EQ(rowCount("ZUVDbVtidRefresh"), 2);

    // Beijing midnight is 12 hours on: no longer today.
    advance(12 * 3600);
    EXPECT_FALSE(ZUVDbVtidRefresh::isSameDayFromVtid(3));
}

TEST_F(CategoryBarTablesTest, HotAndNewTimesAreStoredPerCategory) {
    // Asking for no categories gives no answer at all, while asking for one that is not stored
    // gives an empty map. Callers can tell the two apart.
    EXPECT_EQ(ZUVDbVtidHotNew::searchInfoForNewAndHot({}), std::nullopt);
    EXPECT_EQ(ZUVDbVtidHotNew::searchInfoForNewAndHot({7}), (std::map<int64_t, Json>{}));

    // The hot time comes first and the new time second: 100 is read back as timehot and 200 as
    // timenew.
    ZUVDbVtidHotNew::insertVtid(7, 100, 200);
    ZUVDbVtidHotNew::insertVtid(9, 1, 2);
    // A second insert for the same vtid replaces both times, so 1 and 2 are gone.
    ZUVDbVtidHotNew::insertVtid(9, 1465963200, 1465963300);
    // Category 11 was never stored and is simply absent from the answer.
    auto times = ZUVDbVtidHotNew::searchInfoForNewAndHot({7, 9, 11});
    ASSERT_TRUE(times);
    EXPECT_EQ(*times, (std::map<int64_t, Json>{{7, {{"timenew", 200}, {"timehot", 100}}},
                                               {9, {{"timenew", 1465963300}, {"timehot", 1465963200}}}}));
    // Only the categories asked for come back, although 7 is stored as well.
    EXPECT_EQ(ZUVDbVtidHotNew::searchInfoForNewAndHot({9})->size(), 1u);
}

}  // namespace
