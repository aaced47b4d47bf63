// The live page's lists as the local server answers them through the
// client's request code and transforms: rooms from the partner's reply
// relayed as text, the carousel, an account's followed anchors, the
// gold-coin exchange items and the booking of an exchange order.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "Digest.h"
#include "DevServerTest.h"
#include "LiveAnchorReplies.h"
#include "LiveAnchors.h"
#include "UI/Live/Model/ZUVGoldCoinOrderReply.h"
#include "LiveGridReplies.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"

namespace {

using LiveGridRepliesTest = DevServerTest;

template <class Record>
std::vector<std::shared_ptr<Record>> records(const Value& data) {
    std::vector<std::shared_ptr<Record>> list;
    for (const Value& value : data.list()) list.push_back(value.objectAs<Record>());
    return list;
}

TEST_F(LiveGridRepliesTest, RoomsComePageByPageWithTheViewersFollows) {
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    ASSERT_TRUE(callKey("YzbFollowUser", {{"memberid", 880002}, {"token", token}}).result->success);

    auto first = callKey("GetHotLiveVideo", {{"page", "1"}, {"token", token}});
    ASSERT_TRUE(first.result->success);
    EXPECT_TRUE(first.result->dataOriginal()["response"].is_string()) << "relayed as the partner's text";
    // Three pages of rooms, every anchor once in order, then an empty page.
    std::vector<std::shared_ptr<ZUVLiveInfo>> rooms = records<ZUVLiveInfo>(first.result->data);
    ASSERT_EQ(rooms.size(), static_cast<std::size_t>(LiveGridReplies::kRoomsPerPage));
    for (int page = 2; page <= 4; ++page) {
        auto more = callKey("GetHotLiveVideo", {{"page", std::to_string(page)}, {"token", token}});
        ASSERT_TRUE(more.result->data.isList()) << page;
        auto list = records<ZUVLiveInfo>(more.result->data);
        EXPECT_EQ(list.empty(), page == 4) << page;
        rooms.insert(rooms.end(), list.begin(), list.end());
    }
    ASSERT_EQ(rooms.size(), LiveAnchors::all().size());
    ASSERT_GT(rooms.size(), static_cast<std::size_t>(2 * LiveGridReplies::kRoomsPerPage));
    for (std::size_t index = 0; index < rooms.size(); ++index) {
        const LiveAnchor& anchor = LiveAnchors::all()[index];
        EXPECT_EQ(rooms[index]->memberid, std::to_string(anchor.memberid));
        EXPECT_EQ(rooms[index]->status, anchor.status);
        EXPECT_EQ(rooms[index]->isfocus, anchor.memberid == 880002) << anchor.memberid;
        EXPECT_TRUE(rooms[index]->imageCover.starts_with("http://127.0.0.1:"));
    }
}

TEST_F(LiveGridRepliesTest, TheCarouselHoldsOneItemOfEachType) {
    auto reply = callKey("GetLiveRollList");
    ASSERT_TRUE(reply.result->success);
    auto items = records<ZUVLiveRollPageInfo>(reply.result->data);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0]->type, ZUVRollTypeTopic);
    EXPECT_GT(items[0]->tid, 0);
    EXPECT_EQ(items[1]->type, ZUVRollTypeVideo);
    EXPECT_GT(items[1]->vid, 0);
    EXPECT_EQ(items[2]->type, ZUVRollTypeAdWebPage);
    EXPECT_TRUE(items[2]->adurl.ends_with("/index.html"));
    EXPECT_EQ(items[3]->type, ZUVRollTypeLiveRoom);
    EXPECT_EQ(items[3]->memberid, std::to_string(LiveAnchors::featured().memberid));
    for (const auto& item : items) EXPECT_FALSE(item->imgUrl.empty()) << item->type;
}

TEST_F(LiveGridRepliesTest, FollowedAnchorsAreTheAccountsOwnWithTheirLiveState) {
    EXPECT_EQ(callKey("YzbFollowList", {{"from", 0}, {"cnt", 100}}).result->errcode,
              LiveAnchorReplies::kNotSignedIn);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    auto none = callKey("YzbFollowList", {{"from", 0}, {"cnt", 100}, {"token", token}});
    ASSERT_TRUE(none.result->data.isList());
    EXPECT_TRUE(none.result->data.list().empty());

    for (int64_t memberid : {880002, 880004})
        ASSERT_TRUE(callKey("YzbFollowUser", {{"memberid", memberid}, {"token", token}}).result->success);
    // A repeated follow changes nothing.
    ASSERT_TRUE(callKey("YzbFollowUser", {{"memberid", 880002}, {"token", token}}).result->success);
    auto reply = callKey("YzbFollowList", {{"from", 0}, {"cnt", 100}, {"token", token}});
    ASSERT_TRUE(reply.result->dataOriginal()["list"][0]["liveData"].is_string());
    auto anchors = records<ZUVLiveFollowsInfo>(reply.result->data);
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0]->memberid, "880002");
    EXPECT_EQ(anchors[0]->statusLive, LiveAnchors::kReplay);
    EXPECT_EQ(anchors[0]->nickname, LiveAnchors::find(880002)->nickname);
    EXPECT_FALSE(anchors[0]->avatar.empty());
    EXPECT_EQ(anchors[1]->statusLive, 12);
    auto later = callKey("YzbFollowList", {{"from", 2}, {"cnt", 100}, {"token", token}});
    EXPECT_TRUE(later.result->data.list().empty());
}

TEST_F(LiveGridRepliesTest, TheDevelopmentAccountFollowsAnAnchorOnAirAcrossRestarts) {
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    auto signIn = [&] {
        auto reply = callKey("LoginByPhone", {{"phone", kDevPhone}, {"pwd", Digest::md5Hex(kDevPassword)}});
        EXPECT_TRUE(reply.result->success);
        return reply.result->dataOriginal().value("token", "");
    };
    auto followed = [&](const std::string& token) {
        std::vector<std::string> found;
        auto reply = callKey("YzbFollowList", {{"from", 0}, {"cnt", 100}, {"token", token}});
        for (const auto& anchor : records<ZUVLiveFollowsInfo>(reply.result->data))
            found.push_back(anchor->memberid + "/" + std::to_string(anchor->statusLive));
        return found;
    };
    std::string token = signIn();
    EXPECT_EQ(followed(token), (std::vector<std::string>{"880001/10", "880002/11"}));

    // An unfollow is kept over a restart and is not undone by the next sign-in.
    ASSERT_TRUE(callKey("YzbUnFollowUser", {{"memberid", 880002}, {"token", token}}).result->success);
    startServer(true);
    token = signIn();
    EXPECT_EQ(followed(token), (std::vector<std::string>{"880001/10"}));
}

TEST_F(LiveGridRepliesTest, ExchangeItemsComeCheapestFirstWithTheFirstSelected) {
    auto reply = callKey("YzbExchangeCoinList");
    ASSERT_TRUE(reply.result->success);
    auto items = records<ZUVRevadudCoinTradeInfo>(reply.result->data);
    ASSERT_GE(items.size(), 3u);
    EXPECT_TRUE(items[0]->isSelectedInfo);
    for (std::size_t index = 1; index < items.size(); ++index) {
        EXPECT_FALSE(items[index]->isSelectedInfo);
        EXPECT_GT(items[index]->biAmount, items[index - 1]->biAmount);
        EXPECT_GT(items[index]->yzbcoin, 0);
    }
}

TEST_F(LiveGridRepliesTest, AnExchangeOrderIsBookedOncePerOrderIdAndKeptOverARestart) {
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    auto order = [&](const std::string& orderid, int64_t coins, int64_t gold, const std::string& status) {
        auto call = callKey("YzbExchangeCoinOrder", {{"token", token},
                                                     {"yzborderid", orderid},
                                                     {"virtualcoin", std::to_string(coins)},
                                                     {"goldcoin", std::to_string(gold)},
                                                     {"status", status}});
        EXPECT_TRUE(call.result->success) << orderid;
        return ZUVGoldCoinOrderReply::read(call.result->dataOriginal());
    };
    auto balances = [&] { return callKey("GetUserCoins", {{"token", token}}).result->dataOriginal(); };
    const int64_t coins = balances()["biAmount"];
    ASSERT_GE(coins, 6) << "an account starts with enough for the cheapest item";

    auto booked = order("p-1", 6, 60, "success");
    EXPECT_EQ(booked.verdict, ZUVGoldCoinOrderReply::Verdict::Booked);
    EXPECT_EQ(booked.goldcoin, 60);
    auto again = order("p-1", 6, 60, "success");
    EXPECT_EQ(again.verdict, ZUVGoldCoinOrderReply::Verdict::Booked);
    EXPECT_EQ(again.goldcoin, 60) << "the first booking's answer";
    EXPECT_EQ(balances()["biAmount"], coins - 6) << "the coins were taken once";
    EXPECT_EQ(balances()["goldCoinAmount"], 60);

    EXPECT_EQ(order("p-2", 7, 60, "success").verdict, ZUVGoldCoinOrderReply::Verdict::Refused) << "no such item";
    EXPECT_EQ(order("p-3", 6, 60, "failed").verdict, ZUVGoldCoinOrderReply::Verdict::Refused);
    EXPECT_EQ(order("p-4", 648, 6480, "success").verdict, ZUVGoldCoinOrderReply::Verdict::Refused) << "short coins";

    startServer(true);
    EXPECT_EQ(order("p-1", 6, 60, "success").goldcoin, 60);
    EXPECT_EQ(balances()["biAmount"], coins - 6);
    EXPECT_EQ(balances()["goldCoinAmount"], 60);
}

}  // namespace
