// The live partner's anchors as the local server answers them through the
// client's request code: rooms by member id, follow states per account
// that outlive a restart, and the home carousel's live room.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "HomeReplies.h"
#include "LiveAnchorReplies.h"
#include "LiveAnchors.h"

namespace {

using LiveAnchorRepliesTest = DevServerTest;

// Anchors 880001 and 880002 stand for the two kinds of room, one on air and one a replay. The ids,
// the nickname and the scid are written out here, so changing those anchors in the server's list
// means changing this test.
TEST_F(LiveAnchorRepliesTest, RoomsAndStatesComeFromTheOneListOfAnchors) {
    auto room = callKey("GetYzbMemberInfo", {{"memberid", 880001}});
    ASSERT_TRUE(room.result->success);
    ASSERT_TRUE(room.result->dataOriginal()["liveData"].is_string()) << "JSON text, as the partner sends it";
    // The field is a string holding JSON, so it needs a second parse after the reply's own.
    const Json live = Json::parse(room.result->dataOriginal()["liveData"].get<std::string>());
    EXPECT_EQ(live["status"], LiveAnchors::kOnAir);
    EXPECT_EQ(live["scid"], "dev-scid-880001");
    EXPECT_TRUE(live["playurl"].get<std::string>().starts_with("http://127.0.0.1:"));
    EXPECT_TRUE(live["playurl"].get<std::string>().ends_with("/live/dev-scid-880001.ts")) << "on air: the live stream";
    const Json replay = Json::parse(callKey("GetYzbMemberInfo", {{"memberid", 880002}})
                                        .result->dataOriginal()["liveData"]
                                        .get<std::string>());
    EXPECT_TRUE(replay["playurl"].get<std::string>().ends_with(".mp4")) << "a replay: the clip's file";
    EXPECT_EQ(live["nickname"], "小鹿的直播间");
    EXPECT_EQ(live["memberid"], 880001);
    EXPECT_FALSE(live["covers"]["b"].get<std::string>().empty());
    EXPECT_EQ(callKey("GetYzbMemberInfo", {{"memberid", 1}}).result->errcode, LiveAnchorReplies::kUnknownAnchor);

    // The ids are asked for out of numeric order with an unknown one between them. The answer
    // keeps the order of the request, so 880004 comes first and 880002 moves up to index 1.
    auto states = callKey("GetBatchDataOfYzb", {{"memberids", "[880004,5,880002]"}});
    ASSERT_TRUE(states.result->success);
    const Json& list = states.result->dataOriginal();
    ASSERT_EQ(list.size(), 2u) << "unknown anchors are left out";
    // The whole object is compared, so an extra field would fail as well. No token is sent, hence
    // isfocus 0.
    EXPECT_EQ(list[0], Json({{"memberid", 880004}, {"isfocus", 0}, {"status", 12}}));
    EXPECT_EQ(list[1]["status"], LiveAnchors::kReplay);

    // The home carousel ends with the on-air anchor's room.
    auto home = callKey("GetHomePage");
    const Json& roll = home.result->dataOriginal()["RollList"];
    ASSERT_EQ(roll.size(), HomeReplies::kCarouselVideos + 2);
    EXPECT_EQ(roll.back()["type"], 4);
    // The carousel gives the member id as a string, whereas the room reply above gives a number;
    // the two do not compare equal in JSON.
    EXPECT_EQ(roll.back()["memberid"], "880001");
}

TEST_F(LiveAnchorRepliesTest, FollowsArePerAccountAndOutliveARestart) {
    // The anchor is a known one, so the missing token is the only reason left for the refusal.
    EXPECT_EQ(callKey("YzbFollowUser", {{"memberid", 880001}}).result->errcode, LiveAnchorReplies::kNotSignedIn);
    // The state file is set before the server starts again, and the account is made after that
    // start, so that it belongs to the server whose state is kept.
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    EXPECT_EQ(callKey("YzbFollowUser", {{"memberid", 7}, {"token", token}}).result->errcode,
              LiveAnchorReplies::kUnknownAnchor);
    for (int64_t memberid : {880001, 880003})
        EXPECT_TRUE(callKey("YzbFollowUser", {{"memberid", memberid}, {"token", token}}).result->success);
    // Undoing one of the two follows leaves one anchor followed and one not, so the check after
    // the restart covers a removal as well as a follow.
    EXPECT_TRUE(callKey("YzbUnFollowUser", {{"memberid", 880003}, {"token", token}}).result->success);

    // The second start uses the same state file and the test does not sign in again: the old token
    // must still lead to the account and its follows.
    startServer(true);
    const Json mine =
        callKey("GetBatchDataOfYzb", {{"memberids", "[880001,880003]"}, {"token", token}}).result->dataOriginal();
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0]["isfocus"], 1);
    EXPECT_EQ(mine[1]["isfocus"], 0);
    const Json visitor = callKey("GetBatchDataOfYzb", {{"memberids", "[880001]"}}).result->dataOriginal();
    EXPECT_EQ(visitor[0]["isfocus"], 0) << "a visitor follows nobody";
}

}  // namespace
