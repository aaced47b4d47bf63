/*
 * Checks the request for the signed-in user's newest win, which hands a prize to the caller's
 * block only if its issue is positive and differs from the stored one. Each test stubs a reply,
 * starts the check and lets the run loop drain before counting the prizes. The stored issue lives
 * in the user defaults; the check reads it but leaves writing to the caller. That split is why the
 * last test uses a block that stores the issue itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../DataCenter/Network/ApiClientTest.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "NSUserDefaults.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"

namespace {

class WinCheckTest : public ApiClientTest {
protected:
    // The check asks nothing without a signed-in user, so the token and the state are both set
    // after the base fixture is ready.
    void SetUp() override {
        ApiClientTest::SetUp();
        ZUVLoginToken::setLoginToken("tok-3", 3);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }

    // Earlier stubs are removed first, so the new reply is the only one that can match the path.
    void answer(const StubbedReply& reply) {
        stubs->removeAll();
        stubs->stub(RequestStubs::pathIs("/qvapi/GetUserNewestWinInfo"), reply);
    }

    // The prizes one check hands its block.
    std::vector<std::shared_ptr<ZUVTreasureModel>> check() {
        std::vector<std::shared_ptr<ZUVTreasureModel>> prizes;
        // The block holds a reference to the local list, so the loop must be drained before this
        // method returns.
        ZUVCheckWinInfoTool::checkUserNewestWinInfo([&prizes](const auto& prize) { prizes.push_back(prize); });
        runUntilIdle();
        return prizes;
    }
};

TEST_F(WinCheckTest, OnlyANewPositiveIssueIsAnnounced) {
    // The check never overwrites this 41, so each case below is compared with the same stored
    // issue and their order doesn't matter.
    NSUserDefaults::standardUserDefaults()->setInteger(41, ZUVCheckWinInfoTool::kWinIssueKey);
    struct Case {
        StubbedReply reply;
        bool announced;
    };
    const Json prize = {{"issue", 42}, {"goodsName", "蓝牙耳机"}, {"img", "http://127.0.0.1/p.png"}};
    // The refused cases cover the stored issue itself, zero and negative issues, data of the wrong
    // shape, an error code next to a valid prize, and a failed connection. An issue sent as the
    // text "7" still counts.
    const std::vector<Case> cases = {
        {StubbedReply::json({{"errcode", 0}, {"data", prize}}), true},
        // A smaller issue than the stored one is new too.
        {StubbedReply::json({{"errcode", 0}, {"data", {{"issue", "7"}}}}), true},
        {StubbedReply::json({{"errcode", 0}, {"data", {{"issue", 41}}}}), false},
        {StubbedReply::json({{"errcode", 0}, {"data", {{"issue", 0}}}}), false},
        {StubbedReply::json({{"errcode", 0}, {"data", {{"issue", -3}}}}), false},
        {StubbedReply::json({{"errcode", 0}, {"data", {prize}}}), false},
        {StubbedReply::json({{"errcode", 0}, {"data", "42"}}), false},
        {StubbedReply::json({{"errcode", 5}, {"data", prize}}), false},
        {StubbedReply::failure(URLErrorKind::NotConnectedToInternet), false},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        answer(cases[i].reply);
        auto prizes = check();
        EXPECT_EQ(prizes.size(), cases[i].announced ? 1u : 0u) << "case " << i;
    }
    answer(StubbedReply::json({{"errcode", 0}, {"data", prize}}));
    auto prizes = check();
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0]->issue, 42);
    EXPECT_EQ(prizes[0]->goodsName, "蓝牙耳机");
    EXPECT_EQ(prizes[0]->img, "http://127.0.0.1/p.png");
    // The request carries the token; the check stores nothing itself.
    EXPECT_NE(lastRequest().url.query().find("token=tok-3"), std::string::npos);
    EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), 41);
}

TEST_F(WinCheckTest, NobodySignedInAsksNothing) {
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    answer(StubbedReply::json({{"errcode", 0}, {"data", {{"issue", 42}}}}));
    EXPECT_TRUE(check().empty());
    // No request at all was sent, so the reply wasn't merely ignored.
    EXPECT_TRUE(stubs->requests().empty());
}

TEST_F(WinCheckTest, CallersThatStoreTheIssueShowOneWinOnceEvenFromChecksCloseTogether) {
    answer(StubbedReply::json({{"errcode", 0}, {"data", {{"issue", 42}}}}));
    int shown = 0;
    auto announce = [&shown](const std::shared_ptr<ZUVTreasureModel>& prize) {
        ++shown;
        ZUVCheckWinInfoTool::saveCurrentWinIssue(prize->issue);
    };
    // Both checks start before either reply is handled. The first reply stores 42 through the
    // block, and the second must then be compared with that new value; a comparison made when the
    // request is sent would announce the prize twice.
    ZUVCheckWinInfoTool::checkUserNewestWinInfo(announce);
    ZUVCheckWinInfoTool::checkUserNewestWinInfo(announce);
    runUntilIdle();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(ZUVCheckWinInfoTool::obtainPreWinIssue(), 42);
    // The stored issue survives in the written-out defaults.
    auto reread = NSUserDefaults::create();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->integerForKey(ZUVCheckWinInfoTool::kWinIssueKey), 42);
}

}  // namespace
