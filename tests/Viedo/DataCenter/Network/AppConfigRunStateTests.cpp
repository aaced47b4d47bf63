// What the data manager keeps besides the configuration: the failed-call
// report, the live partner's sign-in data, deleted videos, the follow-feed
// date and the ad placeholders.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <sstream>

#include "AppConfigTest.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "Log.h"
#include "NSFileManager.h"
#include "ToastHUD.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"

namespace {

using AppConfigRunStateTest = AppConfigTest;

// The counters pass from one run to the next only through the saved file. A report sends what the
// file holds and, once accepted, takes that amount off the counters in memory, so no failure is
// reported twice or lost.
TEST_F(AppConfigRunStateTest, FailedCallsAreReportedOnceAcrossARestart) {
    // This run: three failures of one call, saved at termination.
    for (int i = 0; i < 3; ++i) manager->updateApiNetFailedCount("GetHomePage");
    manager->saveNetFailedAPIInfo(manager->apiFailedInfo());

    // The next run counts one more failure before its configuration.
    auto nextRun = ZUVDataManager::create();
    nextRun->updateApiNetFailedCount("GetHomePage");
    nextRun->reportFailAPIINfoToServe();
    runUntilIdle();
    auto reports = eventQueries("e3042");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FALSE(hasKey(reports[0], "v"));
    // The new failure brings the count in memory to 4, but the report says 3, the saved amount.
    // After it 4 - 3 = 1 is left.
    EXPECT_EQ(Json::parse(queryValue(reports[0], "custom_dim")), Json({{"GetHomePage", 3}}));
    EXPECT_FALSE(ZUVFileService::existUnfectchAPIFailedFile());
    EXPECT_EQ(nextRun->apiFailedInfo(), Json({{"GetHomePage", 1}})) << "only the failure since is left";

    // Nothing new to report; at termination only the new failure is saved.
    nextRun->reportFailAPIINfoToServe();
    runUntilIdle();
    EXPECT_EQ(eventQueries("e3042").size(), 1u);
    nextRun->saveNetFailedAPIInfo(nextRun->apiFailedInfo());
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), Json({{"GetHomePage", 1}}));
}

TEST_F(AppConfigRunStateTest, CountsLeftAfterAReportAreSavedAgainSoonWithoutTermination) {
    ZUVFileService::saveNetFailedAPIInfo({{"GetHomePage", 3}});
    manager->updateApiNetFailedCount("GetHomePage");  // loads the 3, counts a 4th
    manager->reportFailAPIINfoToServe();  // reports the saved file: 3
    runUntilIdle();
    ASSERT_EQ(eventQueries("e3042").size(), 1u);
    EXPECT_EQ(manager->apiFailedInfo(), Json({{"GetHomePage", 1}}));
    // The remainder 4 - 3 = 1 is written once this delay has passed. Without that write, a run
    // that ends without a regular termination would lose it.
    advance(ZUVDataManager::kSaveDelay);
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), Json({{"GetHomePage", 1}}))
        << "the count made since the report is kept for the next run, and only it";
}

TEST_F(AppConfigRunStateTest, ARefusedReportKeepsTheCountersForTheNextConfiguration) {
    ZUVFileService::saveNetFailedAPIInfo({{"LikeVideo", 2}});
    // Any error code counts as a refusal here. The file must then stay, since it is the source for
    // the next attempt.
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", -3}}));
    manager->reportFailAPIINfoToServe();
    runUntilIdle();
    EXPECT_EQ(eventQueries("e3042").size(), 1u);
    EXPECT_EQ(ZUVFileService::readNetFailAPIInfoFromFile(), Json({{"LikeVideo", 2}}));
    // Only this key is compared, because the refused Statistics call adds an entry of its own to
    // the counters.
    EXPECT_EQ(manager->apiFailedInfo()["LikeVideo"], 2) << "the refused report also counts as a failed call";

    // Reports of counters loaded only after the report find the file gone.
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    auto nextRun = ZUVDataManager::create();
    nextRun->reportFailAPIINfoToServe();
    runUntilIdle();
    EXPECT_EQ(nextRun->apiFailedInfo(), Json::object());
}

// The reply belongs to the user who was signed in when the request left. The test goes through an
// accepted reply, a repeated failure, a change of user while waiting, and data of the wrong type;
// after the first one the kept data must not change.
TEST_F(AppConfigRunStateTest, LiveSignInDataIsKeptForItsUserAndRetriedOnce) {
    const Json signData = {{"xuid", "x-9"}, {"nickname", "九"}, {"sign", "SIG-SECRET-9"}, {"sex", "1"}};
    ZUVPersonInfo::setMyself(ZUVPersonInfo::recordFromDictionary({{"uid", 9}}));
    ZUVLoginToken::setLoginToken("tok-9", 9);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);

    // The log is captured at its most detailed level, so that the sign-in data would show up if
    // any level wrote it.
    std::ostringstream captured;
    Log::setLevel(LogLevel::Verbose);
    Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(captured));
    stubs->stub(RequestStubs::pathIs("/qvapi/YzbLoginSign"), StubbedReply::json({{"errcode", 0}, {"data", signData}}));
    manager->getThroughYiLiveUserSignInfoIsAgain(false);
    runUntilIdle();
    auto signInfo = manager->oneLiveSignInfo();
    ASSERT_TRUE(signInfo);
    EXPECT_EQ(signInfo->xuid, "x-9");
    EXPECT_EQ(signInfo->sign, "SIG-SECRET-9");
    auto query = lastRequest().url.query();
    EXPECT_NE(query.find("myuid=9"), std::string::npos) << query;
    EXPECT_NE(query.find("token=tok-9"), std::string::npos) << query;
    // Flushing first makes sure that entries still waiting are in the stream; otherwise the
    // searches could pass too early.
    Log::flush();
    EXPECT_EQ(captured.str().find("SIG-SECRET"), std::string::npos) << captured.str();
    EXPECT_EQ(captured.str().find("x-9"), std::string::npos) << captured.str();

    // A failure is asked once more, at once; a second failure ends it.
    stubs->stub(RequestStubs::pathIs("/qvapi/YzbLoginSign"), StubbedReply::json({{"errcode", -1}}));
    size_t before = requestsTo("/qvapi/YzbLoginSign");
    manager->getThroughYiLiveUserSignInfoIsAgain(false);
    runUntilIdle();
    // Two requests are the first try and its single retry. The clock is not advanced, so the retry
    // cannot be waiting on a timer.
    EXPECT_EQ(requestsTo("/qvapi/YzbLoginSign"), before + 2);

    // A reply that arrives after another user signed in is dropped, unretried.
    auto slow = StubbedReply::json({{"errcode", 0}, {"data", {{"xuid", "x-other"}}}});
    // The delay keeps the reply pending after runUntilIdle, which leaves room to switch from uid 9
    // to uid 10 before advance(2) delivers it.
    slow.delay = 1;
    stubs->stub(RequestStubs::pathIs("/qvapi/YzbLoginSign"), slow);
    before = requestsTo("/qvapi/YzbLoginSign");
    manager->getThroughYiLiveUserSignInfoIsAgain(false);
    runUntilIdle();
    ZUVPersonInfo::setMyself(ZUVPersonInfo::recordFromDictionary({{"uid", 10}}));
    advance(2);
    EXPECT_EQ(requestsTo("/qvapi/YzbLoginSign"), before + 1);
    EXPECT_EQ(manager->oneLiveSignInfo()->xuid, "x-9");

    // Only an object is sign-in data.
    manager->handleSignInfo(Json::array({1}));
    EXPECT_EQ(manager->oneLiveSignInfo()->xuid, "x-9");
}

TEST_F(AppConfigRunStateTest, DeletedVideosFollowDateAndPlaceholders) {
    // Adding the same id twice is harmless. The second argument of checkDeleteVid asks for a
    // toast, which appears only if the video really is deleted: 43 with true shows none, 42 with
    // true does.
    manager->addDeleteVid(42);
    manager->addDeleteVid(42);
    EXPECT_TRUE(manager->checkDeleteVid(42, false));
    EXPECT_FALSE(manager->checkDeleteVid(43, true));
    EXPECT_FALSE(ToastHUD::isVisible());
    EXPECT_TRUE(manager->checkDeleteVid(42, true));
    EXPECT_EQ(ToastHUD::sharedHUD()->statusLabel()->text(), "该视频已删除");
    EXPECT_FALSE(ZUVDataManager::create()->checkDeleteVid(42, false)) << "kept for this run only";

    // The date is reached through static methods and may be absent: it is empty before the first
    // set, keeps its fraction, and setting nullopt removes it again.
    EXPECT_EQ(ZUVDataManager::dateUpdateFollowDynamic(), std::nullopt);
    ZUVDataManager::setDateUpdateFollowDynamic(1466000000.5);
    EXPECT_EQ(ZUVDataManager::dateUpdateFollowDynamic(), 1466000000.5);
    ZUVDataManager::setDateUpdateFollowDynamic(std::nullopt);
    EXPECT_EQ(ZUVDataManager::dateUpdateFollowDynamic(), std::nullopt);

    auto holder = manager->imageAdHolder();
    ASSERT_TRUE(holder);
    // Repeated calls return the same object, while the placeholder for the end of playback is a
    // different one.
    EXPECT_EQ(manager->imageAdHolder(), holder) << "made once";
    auto playEnd = manager->imageAdHolderPlayEnd();
    ASSERT_TRUE(playEnd);
    EXPECT_NE(playEnd, holder);
}

}  // namespace
