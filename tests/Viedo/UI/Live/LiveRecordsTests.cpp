// The live partner's room record and the signed-in user's sign data.
#include <gtest/gtest.h>

#include "DataCenter/Network/ZUVDataManager.h"
#include "QuavelTest.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"

namespace {

using LiveRecordsTest = QuavelTest;

// The room is built from one reply entry whose values arrive in mixed types: memberid 88001 is a
// number and must come out as text, while online "1200" is text and must come out as a number.
// With both cover sizes present, m.jpg wins over s.jpg and over the entry's own imageCover.
TEST_F(LiveRecordsTest, ARoomTakesTheLargestCoverItHasAndKeepsItsEntry) {
    Json entry = Json::parse(R"({
        "scid": 7001, "memberid": 88001, "title": "晚安", "status": 10, "online": "1200",
        "nickname": "主播", "isfocus": 1, "imageCover": "http://img.test/own.jpg",
        "covers": {"m": "http://img.test/m.jpg", "s": "http://img.test/s.jpg"}
    })");
    auto room = ZUVLiveInfo::recordFromDictionary(entry);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->memberid, "88001");
    EXPECT_EQ(room->status, ZUVLiveStatusOnAir);
    EXPECT_EQ(room->online, 1200u);
    EXPECT_TRUE(room->isfocus);
    EXPECT_EQ(room->imageCover, "http://img.test/m.jpg");
    // The kept entry is compared whole, so none of the conversions above may be written back into
    // it.
    EXPECT_EQ(room->infoRoom, entry);

    // Here covers is a string instead of an object, and the entry's own imageCover has to survive.
    Json bare = {{"scid", 7002}, {"imageCover", "http://img.test/own.jpg"}, {"covers", "none"}};
    auto plain = ZUVLiveInfo::recordFromDictionary(bare);
    EXPECT_EQ(plain->imageCover, "http://img.test/own.jpg");
    EXPECT_EQ(plain->infoRoom, bare);
}

TEST_F(LiveRecordsTest, TheShownTextFallsBackFromTitleToDescription) {
    auto room = ZUVLiveInfo::create();
    EXPECT_EQ(room->descShow(), "");
    room->desc = "简介";
    // Three spaces count as no title, so a plain emptiness check in descShow would fail here.
    room->title = "   ";
    EXPECT_EQ(room->descShow(), "简介");
    room->title = "标题";
    EXPECT_EQ(room->descShow(), "标题");
}

// The sign must pass through byte for byte, padding included, while the numeric xuid and sex
// become text.
TEST_F(LiveRecordsTest, SignDataIsTakenAsItComes) {
    auto sign = ZUVOneLiveSignInfo::recordFromDictionary(Json::parse(R"({
        "xuid": 123456, "xavatar": "http://img.test/a.jpg", "sex": 1, "birthday": "1990-01-01",
        "nickname": "小海", "sign": "c2lnbg=="
    })"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->xuid, "123456");
    EXPECT_EQ(sign->sex, "1");
    EXPECT_EQ(sign->sign, "c2lnbg==");
    // A bare JSON string is not a dictionary and gives a null record.
    EXPECT_FALSE(ZUVOneLiveSignInfo::recordFromDictionary(Json("sign")));
}

TEST_F(LiveRecordsTest, OnlyFreshDataWithASignReplacesTheHeldData) {
    auto manager = ZUVDataManager::sharedDataManager();
    auto held = ZUVOneLiveSignInfo::create();
    held->sign = "held";
    manager->setOneLiveSignInfo(held);
    // Five inputs that must change nothing: null, a string, an array, an object without a sign and
    // one whose sign is null. The comparison is between pointers, so swapping in an equal copy
    // would fail too.
    for (const Json& kept : {Json(nullptr), Json("sign"), Json::array({"sign"}), Json{{"xuid", "x-2"}},
                             Json{{"xuid", "x-2"}, {"sign", nullptr}}}) {
        ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(kept);
        EXPECT_EQ(manager->oneLiveSignInfo(), held) << kept.dump();
    }
    ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic({{"xuid", "x-3"}, {"nickname", "新"}, {"sign", "fresh"}});
    auto fresh = manager->oneLiveSignInfo();
    ASSERT_TRUE(fresh);
    // A new record must be installed. Editing the held one in place would give the right fields
    // but fail here.
    EXPECT_NE(fresh, held);
    EXPECT_EQ(fresh->xuid, "x-3");
    EXPECT_EQ(fresh->nickname, "新");
    EXPECT_EQ(fresh->sign, "fresh");
}

}  // namespace
