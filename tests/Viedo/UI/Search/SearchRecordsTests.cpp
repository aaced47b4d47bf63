// The search reply's record and the four search transforms, as the API
// table names them, over replies of every shape; and the anchor record's
// live state from "liveData" text or object.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "QuavelTest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/Search/Model/ZUVResult+Search.h"

namespace {

class SearchRecordsTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        ZUVResult_Search::registerSearchResultTransforms();
    }
    // The transform the API table names for the key, run over a reply.
    static std::shared_ptr<ZUVResult> transformed(const std::string& transform, const Json& reply) {
        auto result = ZUVResult::create();
        result->keepReply(reply);
        ZUVResultTransforms::transformNamed(transform)(*result);
        return result;
    }
    static Json video(int64_t vid) { return {{"vid", vid}, {"des", "猫 " + std::to_string(vid)}}; }
};

TEST_F(SearchRecordsTest, ARecordKeepsTheServersTotalsAndDropsBlacklistedVideos) {
    ZUVDataManager::sharedDataManager()->addVideoBlackList(12);
    auto result = transformed("changeHomeSearchUidData",
                              {{"errcode", 0},
                               {"data",
                                {{"SearchedVideoCnt", 30},
                                 {"SearchedUserCnt", "2"},
                                 {"videoInfoList", {video(11), video(12), video(13), "not a video"}},
                                 {"userInfoList", "两个人"},
                                 {"yzbUserInfoList", {{{"memberid", 880001}, {"liveData", R"({"status":10})"}}}},
                                 {"adInfo", Json::array()}}}});
    auto search = result->data.objectAs<ZUVHomeSearch>();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->SearchedVideoCnt, 30) << "the server's total, not the list's length";
    EXPECT_EQ(search->SearchedUserCnt, 2);
    EXPECT_EQ(search->SearchedYzbUserCnt, 0);
    ASSERT_EQ(search->videoInfoList.size(), 2u);
    EXPECT_EQ(search->videoInfoList[0]->vid, 11);
    EXPECT_EQ(search->videoInfoList[1]->vid, 13);
    EXPECT_TRUE(search->userInfoList.empty()) << "a string where the list belongs";
    ASSERT_EQ(search->yzbUserInfoList.size(), 1u);
    EXPECT_EQ(search->yzbUserInfoList[0]->statusLive, 10);

    auto empty = transformed("changeHomeSearchUidData", {{"errcode", 0}, {"data", Json::object()}});
    auto none = empty->data.objectAs<ZUVHomeSearch>();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->SearchedVideoCnt + none->SearchedUserCnt + none->SearchedYzbUserCnt, 0);
    EXPECT_TRUE(none->videoInfoList.empty() && none->userInfoList.empty() && none->yzbUserInfoList.empty());

    for (const Json& data : {Json::array({1, 2}), Json("found"), Json(nullptr)})
        EXPECT_TRUE(transformed("changeHomeSearchUidData", {{"errcode", 0}, {"data", data}})->data.isNull())
            << data.dump();
}

TEST_F(SearchRecordsTest, PagesAreListsOnlyForArrays) {
    struct Case {
        const char* transform;
        Json element;
    };
    for (const Case& c : {Case{"changeHomeSearchForVideoUidData", video(5)},
                          Case{"changeHomeSearchForUserUidData", {{"uid", 7}, {"nick", "小鱼儿"}}},
                          Case{"changeHomeSearchForYzbLiveUserData", {{"memberid", "880002"}}}}) {
        auto page = transformed(c.transform, {{"errcode", 0}, {"data", {c.element, 3, "x", c.element}}});
        ASSERT_TRUE(page->data.isList()) << c.transform;
        EXPECT_EQ(page->data.list().size(), 2u) << c.transform << ": elements that make no record are skipped";
        auto empty = transformed(c.transform, {{"errcode", 0}, {"data", Json::array()}});
        ASSERT_TRUE(empty->data.isList());
        EXPECT_TRUE(empty->data.list().empty()) << "an empty page ends paging";
        EXPECT_TRUE(transformed(c.transform, {{"errcode", 0}, {"data", nullptr}})->data.isNull());
        EXPECT_TRUE(transformed(c.transform, {{"errcode", 0}, {"data", {{"list", 1}}}})->data.isNull());
    }
    auto users = transformed("changeHomeSearchForUserUidData", {{"errcode", 0}, {"data", {{{"uid", 7}}}}});
    EXPECT_EQ(users->data.list()[0].objectAs<ZUVPersonInfo>()->uid, 7);
}

TEST_F(SearchRecordsTest, AnAnchorsLiveStateComesFromTextOrObject) {
    struct Case {
        Json entry;
        int32_t status;
        std::string nickname;
        std::string avatar;
    };
    const std::string huge = R"({"status":10,"pad":")" + std::string(ZUVLiveFollowsInfo::kMaximumLiveDataBytes, 'x') +
                             R"("})";
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    for (const Case& c : {
             Case{{{"nickname", "主播"}, {"liveData", R"({"status":10})"}}, 10, "主播", ""},
             Case{{{"nickname", "  "}, {"liveData", {{"status", "11"}, {"nickname", "回放"}, {"avatar", "a.jpg"}}}},
                  11,
                  "回放",
                  "a.jpg"},
             Case{{{"nickname", "主播"}, {"statusLive", 10}, {"liveData", "{not json"}}, 0, "主播", ""},
             Case{{{"liveData", deep}}, 0, "", ""},
             Case{{{"liveData", huge}}, 0, "", ""},
             Case{{{"statusLive", 11}, {"liveData", 5}}, 11, "", ""},
         }) {
        auto anchor = ZUVLiveFollowsInfo::recordFromDictionary(c.entry);
        ASSERT_TRUE(anchor);
        EXPECT_EQ(anchor->statusLive, c.status) << c.entry.dump().substr(0, 80);
        EXPECT_EQ(anchor->nickname, c.nickname);
        EXPECT_EQ(anchor->avatar, c.avatar);
    }
}

}  // namespace
