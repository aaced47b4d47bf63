// Feed ads: the ad lists read from replies, placing ads among rows and in
// the category grid, the closed-ad table per user, and the ad events.
#include <gtest/gtest.h>

#include <thread>

#include "FeedAdTest.h"
#include "App/Ads/ZUVDbAdCloseInfo.h"
#include "App/Ads/ZUVResult+Ads.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/DB/ZUVDatabaseManager.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "ImageCache.h"
#include "SQLiteDatabase.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UsageAnalytics.h"

namespace {

using FeedAdMixingTest = FeedAdTest;
using namespace ZUVResult_Ads;

// RowsCanBeMixedOffTheMainThread writes this area as a plain 5 in its JSON, so that number has to
// follow if the constant changes.
constexpr uint64_t kRankList = ZUVAdAreaRankList;

// A result whose whole reply is `reply`, with its data as the reply step
// leaves it.
std::shared_ptr<ZUVResult> replyResult(const Json& reply) {
    // No request runs here, so the success mark and both copies of the reply are set by hand
    // before a transform or a mixing call reads them.
    auto result = ZUVResult::create();
    result->success = true;
    result->setDataResponse(reply);
    // With {"errcode": 0, "adInfo": [...]} there is no "data" key, so the original data is the
    // whole reply; a reply that is a bare array is kept whole in the same way.
    result->setDataOriginal(reply.is_object() && reply.contains("data") ? reply["data"] : reply);
    return result;
}

// A uid of 0 signs out by setting a null user; any other uid signs in a record that carries just
// the number, with its two texts left empty.
void signInAs(int64_t uid) {
    ZUVPersonInfo::setMyself(uid ? ZUVPersonInfo::otherInfoUid(uid, "", "") : nullptr);
}

// An ad's y is the vid of the video it follows. The rows are walked in order, and after each one
// the first ad of the asked area that is open and anchored to that vid goes in.
TEST_F(FeedAdMixingTest, RowsPlaceTheFirstOpenAdOfTheAreaAfterItsVideo) {
    const Value::List videos = {video(1), video(2), video(3)};
    // P and Q follow video 2, R a video not on the page, S is another area's.
    auto pool = [] {
        // Built anew for each call, because a look-up leaves its answer on the record: a reused ad
        // 11 would still count as open after its close is stored. The bare object and the video at
        // the end check that entries which are not ads are passed over.
        return Value::List{ad(11, kRankList, 2), ad(12, kRankList, 2), ad(13, kRankList, 4),
                           ad(14, ZUVAdAreaTopic, 1), Value(NSObject::create()), video(3)};
    };
    EXPECT_EQ(names(getDataForAdinfoFromListSource(videos, kRankList, pool())), (Names{"v1", "v2", "ad11", "v3"}));

    // A closed ad stays in the pool and the next one takes its place.
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(11);
    EXPECT_EQ(names(getDataForAdinfoFromListSource(videos, kRankList, pool())), (Names{"v1", "v2", "ad12", "v3"}));

    // One ad per video; a second ad of the same video waits for a later
    // copy of it.
    EXPECT_EQ(names(getDataForAdinfoFromListSource({video(2), video(2), video(2)}, kRankList, pool())),
              (Names{"v2", "ad12", "v2", "v2"}));
    // An ad goes in once: the topic area has a single ad for video 1, so the second copy of that
    // video gets none.
    EXPECT_EQ(names(getDataForAdinfoFromListSource({video(1), video(1)}, ZUVAdAreaTopic, pool())),
              (Names{"v1", "ad14", "v1"}));
    // Ads are placed after videos, so an empty page stays empty however full the pool is.
    EXPECT_TRUE(getDataForAdinfoFromListSource({}, kRankList, pool()).empty());

    // The table is asked once per record: the cached answer stands.
    auto cached = ad(11, kRankList, 2);
    // Marks the look-up as done while hasCloseAdinfo keeps the value from create(), so ad 11 goes
    // in although the table holds its close.
    cached->hasSearchSqlCloseAdinfo = true;
    EXPECT_EQ(names(getDataForAdinfoFromListSource(videos, kRankList, {cached})), (Names{"v1", "v2", "ad11", "v3"}));
    auto asked = ad(11, kRankList, 2);
    // The mixed list is dropped here; what counts is the pair of marks the call leaves on the
    // record.
    getDataForAdinfoFromListSource(videos, kRankList, {asked});
    EXPECT_TRUE(asked->hasSearchSqlCloseAdinfo);
    EXPECT_TRUE(asked->hasCloseAdinfo);

    // Every ad of the area anchored to a video of the page is asked, even
    // one behind an ad that was taken; the others are not.
    auto closedOne = ad(11, kRankList, 2), openOne = ad(12, kRankList, 2), behind = ad(15, kRankList, 2);
    auto elsewhere = ad(13, kRankList, 4), otherArea = ad(14, ZUVAdAreaTopic, 1);
    const Value::List mixedPool = {closedOne, openOne, behind, elsewhere, otherArea};
    // Ad 11 is closed and ad 12 takes the place after video 2. Ad 15 is not needed any more, yet
    // its mark is set too, which shows that the look-up covers the candidates as a group before
    // placing starts.
    EXPECT_EQ(names(getDataForAdinfoFromListSource(videos, kRankList, mixedPool)), (Names{"v1", "v2", "ad12", "v3"}));
    for (const auto& record : {closedOne, openOne, behind}) EXPECT_TRUE(record->hasSearchSqlCloseAdinfo);
    EXPECT_TRUE(closedOne->hasCloseAdinfo);
    EXPECT_FALSE(openOne->hasCloseAdinfo || behind->hasCloseAdinfo);
    // Ad 13 waits for video 4, which is not on the page, and ad 14 is in another area, so neither
    // record is marked.
    EXPECT_FALSE(elsewhere->hasSearchSqlCloseAdinfo || otherArea->hasSearchSqlCloseAdinfo);
}

// Ad 21 is closed first with nobody signed in, then by user 9. Each close has to hide the ad for
// its own user and leave the other's view alone.
TEST_F(FeedAdMixingTest, ClosesArePerUserAndSignedOutClosesBelongToUserZero) {
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(21);
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(0);  // not stored
    const Value::List videos = {video(5)};
    // Makes a new ad record on each call, so an answer cached on it for one user cannot carry over
    // to the next.
    auto mixed = [&] { return names(getDataForAdinfoFromListSource(videos, kRankList, {ad(21, kRankList, 5)})); };
    EXPECT_EQ(mixed(), (Names{"v5"}));

    signInAs(9);
    EXPECT_EQ(mixed(), (Names{"v5", "ad21"})) << "the signed-in user never closed it";
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(21);
    EXPECT_EQ(mixed(), (Names{"v5"}));

    signInAs(0);
    auto lookup = ZUVDbAdCloseInfo::create();
    // Signing out brings back the close stored at the start of the test, which shows it was kept
    // apart from user 9's.
    EXPECT_TRUE(lookup->isExistCloseAdinfoFromAdid(21));
    EXPECT_FALSE(lookup->isExistCloseAdinfoFromAdid(0));
    EXPECT_FALSE(lookup->isExistCloseAdinfoFromAdid(22));
    // The batch look-up returns a set, so the repeated 21 appears once; 22 was not closed, and 0
    // is no ad id and drops out.
    EXPECT_EQ(lookup->closedAmong({22, 21, 0, 21}), (std::unordered_set<uint64_t>{21}));
    EXPECT_TRUE(lookup->closedAmong({}).empty());
}

// The file is locked on purpose to tell an answer held in memory from one read from the table. New
// ad records are made on each call, so the marks on a record cannot supply the answer.
TEST_F(FeedAdMixingTest, AUsersClosesAreReadOnceAndThenAnsweredWithoutTheFile) {
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(41);
    const Value::List videos = {video(5)};
    auto mixed = [&] {
        return names(getDataForAdinfoFromListSource(videos, kRankList, {ad(41, kRankList, 5), ad(42, kRankList, 5)}));
    };
    // This first mix has to come before the lock: it reads the user's closes, and the locked mix
    // below is answered from what it read.
    EXPECT_EQ(mixed(), (Names{"v5", "ad42"}));

    // Another connection holds the file's exclusive lock, so a read of the
    // table would fail and count nothing as closed.
    auto other = SQLiteDatabase::create(ZUVDatabaseManager::currentManager()->writablePath());
    ASSERT_TRUE(other && other->executeUpdate("BEGIN EXCLUSIVE"));
    EXPECT_EQ(mixed(), (Names{"v5", "ad42"}));
    // The lock has to go before the next close is stored, since SQLite lets no other connection
    // write while an exclusive transaction is open.
    ASSERT_TRUE(other->executeUpdate("COMMIT"));

    // A close stored since counts at once; another user's are read afresh.
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(42);
    ASSERT_TRUE(other->executeUpdate("BEGIN EXCLUSIVE"));
    // Ad 41 and now ad 42 are both closed, so the video stands alone even though the file cannot
    // be read at this moment.
    EXPECT_EQ(mixed(), (Names{"v5"}));
    ASSERT_TRUE(other->executeUpdate("COMMIT"));
    signInAs(9);
    // User 9 has closed nothing, so the first ad of the pool is back. The file is unlocked by now
    // because this user's closes still have to be read.
    EXPECT_EQ(mixed(), (Names{"v5", "ad41"}));
}

TEST_F(FeedAdMixingTest, RowsCanBeMixedOffTheMainThread) {
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(31);
    // The ads sit beside an empty "data" array, so they have to be taken from the whole reply and
    // not from its data part.
    Json reply = {{"errcode", 0},
                  {"data", Json::array()},
                  {"adInfo", {{{"adid", 31}, {"area", 5}, {"y", 7}}, {{"adid", 32}, {"area", 5}, {"y", 7}}}}};
    auto result = replyResult(reply);
    const Value::List snapshot = {video(7), video(8)};
    Value::List mixed;
    // The worker writes `mixed` through a reference, and the join below must come before it is
    // read. The close of ad 31 was stored on the test's thread and has to count on the worker too.
    std::thread worker([&] { mixed = getDataForAdinfoFromList(*result, snapshot, kRankList); });
    worker.join();
    EXPECT_EQ(names(mixed), (Names{"v7", "ad32", "v8"}));
}

TEST_F(FeedAdMixingTest, TheGridPutsTopAdsFirstInReverseAndMeasuresOnlyPlacedOnes) {
    // S's picture is on disk already, so its measuring needs no network.
    const std::string picture = "https://img.quavel.test/ad-s.png";
    auto image = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(600, 900));
    ImageCache::sharedImageCache()->storeImage(image, UIImagePNGRepresentation(image), picture, true);
    // Lets the queued store finish, so the picture can be found when the grid measures ad 3.
    runUntilIdle();
    const uint64_t grid = ZUVAdAreaCategoryGrid;
    Json reply = {{"errcode", 0},
                  {"adInfo",
                   {{{"adid", 1}, {"area", grid}, {"y", 0}, {"showUrl", "https://img.quavel.test/p.png"}},
                    {{"adid", 2}, {"area", grid}, {"y", 0}},
                    {{"adid", 3}, {"area", grid}, {"y", 101}, {"showUrl", picture}},
                    {{"adid", 4}, {"area", ZUVAdAreaTopic}, {"y", 0}},
                    "not an ad"}}};
    // A y of 0 means the top of the grid. Ads 1 and 2 come in that order in the reply and end up
    // as 2, 1, as if each were put in at the front. Ad 3 follows video 101; the topic ad and the
    // text entry are left out.
    auto mixed = getAdinfoVideoTypeFromList(*replyResult(reply), {video(101), video(102)}, grid);
    ASSERT_EQ(names(mixed), (Names{"ad2", "ad1", "v101", "ad3", "v102"}));
    auto placed = mixed[3].objectAs<ZUVAdInfo>();
    EXPECT_EQ(placed->width_adinfo, 600);
    EXPECT_EQ(placed->height_adinfo, 900);
    auto top = mixed[1].objectAs<ZUVAdInfo>();
    EXPECT_EQ(top->width_adinfo, 0) << "top ads are drawn square";
    EXPECT_DOUBLE_EQ(top->calculationHeightWithWidth(178.5), 178.5);
    // Ad 1 has a picture address that was not stored beforehand, so measuring it would have shown
    // up here as a request.
    EXPECT_TRUE(stubs->requests().empty()) << "nothing was fetched";
    // The closed-ad table plays no part in the grid.
    ZUVDbAdCloseInfo::insertOrUpdateCloseAdinfo(3);
    EXPECT_EQ(names(getAdinfoVideoTypeFromList(*replyResult(reply), {video(101)}, grid)),
              (Names{"ad2", "ad1", "v101", "ad3"}));
}

TEST_F(FeedAdMixingTest, AdListsAreReadFromEachReplyShapeAndRegisteredByName) {
    // The text between the two ads must be dropped without losing the ad after it.
    const Json ads = {{{"adid", 1}, {"title", "新品"}}, "junk", {{"adid", 2}}};
    struct Case {
        const char* transform;
        Json reply;
        std::optional<Names> expected;  // nothing: data left unset
    };
    // Each transform reads one place: data.adlist.v, the top-level adInfo, or data.adInfo. The
    // list under any other path, or an object where the array should be, leaves the data null and
    // not an empty list.
    const Case cases[] = {
        {"changeAdInfoListFromData", {{"errcode", 0}, {"data", {{"adlist", {{"v", ads}}}}}}, Names{"ad1", "ad2"}},
        {"changeAdInfoListFromData", {{"errcode", 0}, {"data", {{"adlist", {{"v", {{"adid", 1}}}}}}}}, std::nullopt},
        {"changeAdInfoListFromData", {{"errcode", 0}, {"data", {{"adlist", ads}}}}, std::nullopt},
        {"changeAdInfoListFromData", {{"errcode", 0}, {"data", ads}}, std::nullopt},
        {"getDataForAdinfo", {{"errcode", 0}, {"adInfo", ads}}, Names{"ad1", "ad2"}},
        {"getDataForAdinfo", {{"errcode", 0}, {"data", {{"adInfo", ads}}}}, std::nullopt},
        {"getDataForAdinfo", ads, std::nullopt},
        {"getDataForAdinfo_fromData", {{"errcode", 0}, {"data", {{"adInfo", ads}}}}, Names{"ad1", "ad2"}},
        {"getDataForAdinfo_fromData", {{"errcode", 0}, {"adInfo", ads}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        auto result = replyResult(c.reply);
        // The transform is chosen by its name as text, so this also checks that each name is
        // registered.
        result->selectorAnalysis = c.transform;
        result->runTransform();
        if (c.expected) {
            ASSERT_TRUE(result->data.isList());
            EXPECT_EQ(names(result->data.list()), *c.expected);
        } else {
            EXPECT_TRUE(result->data.isNull());
        }
    }

    // The API table names the list transform for the ad-list keys.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetAdInfoForVideo"),
                StubbedReply::json({{"errcode", 0}, {"data", {{"adlist", {{"v", ads}}}}}}));
    Call call;
    ZUVDataManager::sharedDataManager()->getDataFromKey("GetAdInfoForVideo", {{"vid", 5}}, call.completion());
    runUntilIdle();
    ASSERT_TRUE(call.result);
    ASSERT_TRUE(call.result->data.isList());
    // The request gives a key and a vid but no transform, so a typed ad record here shows that the
    // one named in the API table has run.
    auto first = call.result->data.list().front().objectAs<ZUVAdInfo>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "新品");
}

TEST_F(FeedAdMixingTest, EachAdEventGoesTwiceAndTheShownOneOncePerRecord) {
    // The adid is the largest 64-bit unsigned value; handled as a signed number it would go out as
    // -1.
    auto record = ad(18446744073709551615u, ZUVAdAreaCategoryGrid, 0);
    record->advInCategory = "搞笑";
    record->trackAdEvent(ZUVAdEvent::Click);
    EXPECT_TRUE(record->trackShownOnce());
    EXPECT_FALSE(record->trackShownOnce());
    // Changed between two events to show that the position is taken from the record when the event
    // is sent: "8" for the first two, "9" for the last.
    record->area = 9;
    record->trackAdEvent(ZUVAdEvent::Closed);
    runUntilIdle();

    auto queries = statisticsQueries();
    // Click, the first shown event and Closed make three; the second trackShownOnce() returns
    // false and adds no query.
    ASSERT_EQ(queries.size(), 3u);
    const char* codes[] = {"e3022", "e3023", "e3024"};
    const char* positions[] = {"8", "8", "9"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(queryValue(queries[i], "e"), codes[i]);
        EXPECT_EQ(queryValue(queries[i], "v"), "18446744073709551615");
        EXPECT_EQ(queryValue(queries[i], "pos"), positions[i]);
        EXPECT_FALSE(hasKey(queries[i], "route"));
        EXPECT_FALSE(hasKey(queries[i], "custom_dim"));
    }
    using Event = UsageAnalytics::Event;
    // The same three events reach the usage analytics with "UM" before the code. The category
    // label belongs to the grid area: once the area is 9 the label is empty, though advInCategory
    // is still set.
    EXPECT_EQ(UsageAnalytics::shared()->events(),
              (std::vector<Event>{{Event::Labelled, "UMe3022", "广告_分类搞笑", {}, 0},
                                  {Event::Labelled, "UMe3023", "广告_分类搞笑", {}, 0},
                                  {Event::Labelled, "UMe3024", "", {}, 0}}));
}

}  // namespace
