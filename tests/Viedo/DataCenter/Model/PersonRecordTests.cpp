// The person record: VIP levels and badges, the signed-in user's limits
// and balance, the tipping line, and the VIP web page.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include "App/Web/ZUVWebViewController.h"
#include "ControllerLog.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Log.h"
#include "RequestStubs.h"
#include "ScriptedWeb.h"
#include "Settings.h"
#include "TextAttributes.h"
#include "UIColor.h"
#include "UIKitTest.h"
#include "UINavigationController.h"

namespace {

using PersonRecordTest = UIKitTest;

// A level starts at 1, 600, 1800, 3600, 6000 and 10000, and growToNext is the distance to the next
// start: 1799 is level 2 with 1 to go. Values below 0 count as 0. Level 6 is the top, so it names
// itself as the next level with 0 to go.
TEST_F(PersonRecordTest, GrowthValuesMapToVipLevels) {
    struct Case {
        int32_t grow;
        ZUVVipLevelInfo expected;
    };
    // The pairs 599/600, 1799/1800, 5999/6000 and 9999/10000 sit on either side of a start, which
    // catches a comparison that is off by one.
    for (auto [grow, expected] : {
             Case{-50, {0, 1, 0, 1}},
             Case{0, {0, 1, 0, 1}},
             Case{1, {1, 2, 1, 599}},
             Case{599, {1, 2, 599, 1}},
             Case{600, {2, 3, 600, 1200}},
             Case{1799, {2, 3, 1799, 1}},
             Case{1800, {3, 4, 1800, 1800}},
             Case{3600, {4, 5, 3600, 2400}},
             Case{5999, {4, 5, 5999, 1}},
             Case{6000, {5, 6, 6000, 4000}},
             Case{9999, {5, 6, 9999, 1}},
             Case{10000, {6, 6, 10000, 0}},
             Case{25000, {6, 6, 25000, 0}},
         }) {
        ZUVVipLevelInfo info = ZUVBaseModel::getUserVipLevel(grow);
        EXPECT_EQ(info.level, expected.level) << grow;
        EXPECT_EQ(info.nextLevel, expected.nextLevel) << grow;
        EXPECT_EQ(info.growValue, expected.growValue) << grow;
        EXPECT_EQ(info.growToNext, expected.growToNext) << grow;
    }
}

// Badges exist for levels 1 to 6 only. Level 0, and numbers outside the range such as 7 and -1,
// give a null image, so callers must check before using it.
TEST_F(PersonRecordTest, EachLevelHasItsBadgeAndLevelZeroNone) {
    EXPECT_FALSE(ZUVBaseModel::imageUserVipLevel(0));
    EXPECT_FALSE(ZUVBaseModel::imageUserVipLevel(7));
    EXPECT_FALSE(ZUVBaseModel::imageUserVipLevel(-1));
    for (int32_t level = 1; level <= 6; ++level) {
        auto badge = ZUVBaseModel::imageUserVipLevel(level);
        ASSERT_TRUE(badge) << level;
        EXPECT_EQ(badge->name(), "icon_VIP" + std::to_string(level));
    }
    auto person = ZUVPersonInfo::create();
    // The person's badge comes from the growth value, not from a stored level: 650 lies between
    // 600 and 1799, which is level 2. With 0 the level is 0 and there is no badge.
    person->growValue = 650;
    EXPECT_EQ(person->imageUserVip()->name(), "icon_VIP2");
    person->growValue = 0;
    EXPECT_FALSE(person->imageUserVip());
}

// Only 1 and 2 have a word and an image. Other numbers, here 0 and 3, give the "not chosen" text
// and a null image, which the check below compares as an empty name.
TEST_F(PersonRecordTest, GenderTextAndImage) {
    auto person = ZUVPersonInfo::create();
    struct Case {
        int64_t gender;
        const char* text;
        const char* image;
    };
    for (auto [gender, text, image] :
         {Case{0, "未选择", ""}, Case{1, "男", "gender_male"}, Case{2, "女", "gender_female"}, Case{3, "未选择", ""}}) {
        person->gender = gender;
        EXPECT_EQ(person->sex(), text) << gender;
        auto picture = person->genderImage();
        EXPECT_EQ(picture ? picture->name() : "", image) << gender;
    }
}

// When a reply describes the signed-in user, recognised by uid, the three limits it leaves out are
// copied from the current record. Without this a short reply would reset them to 0.
TEST_F(PersonRecordTest, ARecordOfMyselfKeepsTheLimitsTheReplyLeavesOut) {
    auto me = ZUVPersonInfo::recordFromDictionary(
        {{"uid", 5}, {"maxDownCount", 3}, {"MaxVideoUploadNumPerDay", 4}, {"wemediaFlag", 1}, {"biAmount", 20}});
    ASSERT_TRUE(me);
    // The copy is taken from this record. The records parsed below are not passed to setMyself(),
    // so each of them is compared with this same one.
    ZUVPersonInfo::setMyself(me);

    auto refreshed = ZUVPersonInfo::recordFromDictionary({{"uid", 5}, {"nick", "a"}});
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->nick, "a");
    EXPECT_EQ(refreshed->maxDownCount, 3);
    EXPECT_EQ(refreshed->MaxVideoUploadNumPerDay, 4);
    EXPECT_EQ(refreshed->wemediaFlag, 1);
    EXPECT_EQ(refreshed->biAmount, 0);  // only the three limits carry over

    // A key that is present is the reply's word, a null too.
    auto cleared = ZUVPersonInfo::recordFromDictionary(
        Json::parse(R"({"uid": 5, "maxDownCount": 0, "MaxVideoUploadNumPerDay": null})"));
    // Both keys are present, so 0 and null replace the old 3 and 4. wemediaFlag is absent from
    // this reply and therefore still comes over as 1.
    EXPECT_EQ(cleared->maxDownCount, 0);
    EXPECT_EQ(cleared->MaxVideoUploadNumPerDay, 0);
    EXPECT_EQ(cleared->wemediaFlag, 1);

    // Another uid gets plain defaults, so the limits of the signed-in user do not leak into
    // someone else's record.
    auto other = ZUVPersonInfo::recordFromDictionary({{"uid", 6}});
    EXPECT_EQ(other->maxDownCount, 0);
    EXPECT_EQ(other->wemediaFlag, 0);
    EXPECT_FALSE(ZUVPersonInfo::recordFromDictionary(Json::array()));
}

// A wrong type does not reject the whole record. Numbers and numeric strings are converted where
// they can be, so 12 becomes the nick "12" and "2" the gender 2; an object, a word or null falls
// back to 0 or an empty string.
TEST_F(PersonRecordTest, AMalformedPersonGivesDefaults) {
    auto person = ZUVPersonInfo::recordFromDictionary(Json::parse(R"({
        "uid": null, "nick": 12, "gender": "2", "state": "-3", "type": -1, "boundList": ["qq"],
        "growValue": {}, "userRelation": "x", "sign": null
    })"));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->uid, 0);
    EXPECT_EQ(person->nick, "12");
    EXPECT_EQ(person->sex(), "女");
    EXPECT_EQ(person->state, -3);
    EXPECT_TRUE(person->boundList.is_null());  // only a dictionary is kept
    EXPECT_EQ(person->growValue, 0);
    EXPECT_EQ(person->userRelation, 0);
    EXPECT_EQ(person->sign, "");

    auto bound = ZUVPersonInfo::recordFromDictionary(Json::parse(R"({"boundList": {"qq": "nick"}})"));
    EXPECT_EQ(bound->boundList, Json({{"qq", "nick"}}));
}

// refreshMyselfInfo() changes the signed-in record in place, so the pointer kept in this test
// shows the new values without being fetched again.
TEST_F(PersonRecordTest, RefreshChangesOnlyTheKeysTheReplyHolds) {
    ZUVPersonInfo::refreshMyselfInfo({{"biAmount", 120}});  // nobody signed in: nothing happens

    auto me = ZUVPersonInfo::create();
    me->uid = 5;
    me->biAmount = 10;
    me->growValue = 700;
    me->maxDownCount = 3;
    me->MaxVideoUploadNumPerDay = 4;
    ZUVPersonInfo::setMyself(me);

    // Only certain keys are taken over: biAmount changes, but nick is not one of them and stays
    // empty. growValue and maxDownCount are absent and keep their values.
    ZUVPersonInfo::refreshMyselfInfo({{"biAmount", 120}, {"nick", "ignored"}});
    EXPECT_EQ(me->biAmount, 120);
    EXPECT_EQ(me->growValue, 700);
    EXPECT_EQ(me->maxDownCount, 3);
    EXPECT_EQ(me->nick, "");

    // A present key is applied even when it is null, so growValue drops from 700 to 0. The string
    // "8" is read as a number, and biAmount, absent here, stays 120.
    ZUVPersonInfo::refreshMyselfInfo(Json::parse(R"({"growValue": null, "maxDownCount": "8",
                                                      "MaxVideoUploadNumPerDay": 2})"));
    EXPECT_EQ(me->biAmount, 120);
    EXPECT_EQ(me->growValue, 0);
    EXPECT_EQ(me->maxDownCount, 8);
    EXPECT_EQ(me->MaxVideoUploadNumPerDay, 2);

    // A reply that is not a dictionary is ignored as a whole and leaves the record as it was.
    ZUVPersonInfo::refreshMyselfInfo(Json::array({1, 2}));
    EXPECT_EQ(me->biAmount, 120);
}

TEST_F(PersonRecordTest, TheTippingLineHighlightsTheAmountsWithTheirUnits) {
    auto person = ZUVPersonInfo::create();
    person->rewardPrice = 5;
    person->winMoney = 20;
    auto text = person->rewardWinText();
    ASSERT_EQ(text->string(), "已打赏5Pivra币  中奖20元");

    // (colour, range) runs in order.
    std::vector<std::pair<uint32_t, NSRange>> runs;
    // Each callback covers one stretch of equal attributes, so the list shows where the colour
    // changes. The font is checked in each stretch because it must be the same throughout.
    text->enumerateAttributesInRange(NSMakeRange(0, text->length()), [&](const NSAttributes& attributes, NSRange range) {
        auto font = TextAttributes::font(attributes);
        EXPECT_TRUE(font && font->pointSize() == 12);
        runs.emplace_back(UIColor_Extend::hex(*TextAttributes::foregroundColor(attributes)), range);
    });
    // Ranges count characters, not UTF-8 bytes: three characters before the amount, then seven for
    // 5 with its unit, four for the two spaces and the next word, and three for 20 with its unit.
    // Together they cover all 17 without a gap.
    const std::vector<std::pair<uint32_t, NSRange>> expected = {
        {0x666666, NSMakeRange(0, 3)},   // 已打赏
        {0xE6453C, NSMakeRange(3, 7)},   // 5Pivra币
        {0x666666, NSMakeRange(10, 4)},  // "  中奖"
        {0xE6453C, NSMakeRange(14, 3)},  // 20元
    };
    EXPECT_EQ(runs, expected);
}

// Sets up a navigation stack with one plain controller, so a count of 1 means nothing was opened.
// The scripted web engine is installed before a page can be created, and page loads are then read
// from its list of requests.
class VipPageTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        web_ = ScriptedWeb::install();
        setSetting(SettingsKey::webSiteBase, "https://www.quavel.test");
        navigation_ = UINavigationController::createWithRootViewController(UIViewController::create());
        window_ = showInKeyWindow(navigation_);
        Log::removeConsoleOutput();
        Log::setLevel(LogLevel::Verbose);
        // The sink writes into log_ by reference, so the stream is a member and lasts through the
        // whole test body. The verbose level keeps messages from being filtered out before they
        // reach it.
        Log::addOutput(std::make_shared<spdlog::sinks::ostream_sink_mt>(log_));
    }

    // Flushes first, since messages still waiting in the logger would be missing from the text and
    // a check for absence could pass wrongly.
    std::string loggedText() {
        Log::flush();
        return log_.str();
    }

    std::shared_ptr<ScriptedWeb> web_;
    std::shared_ptr<UINavigationController> navigation_;
    std::shared_ptr<UIWindow> window_;
    std::ostringstream log_;
};

TEST_F(VipPageTest, TheVipPageOpensForAPersonWithItsEvent) {
    auto stubs = RequestStubs::shared();
    // Answers the statistics request that opening the page sends, and lets the test read its query
    // afterwards.
    stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
    auto person = ZUVPersonInfo::otherInfoUid(5, "h", "n");
    ZUVBaseModel::gotoImageUserVipLevel(person, navigation_);
    // Opening and reporting need not be finished when the call returns, so time is moved on before
    // the stack and the requests are examined.
    advance(1);

    ASSERT_EQ(navigation_->viewControllers().size(), 2u);
    auto page = std::dynamic_pointer_cast<ZUVWebViewController>(navigation_->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->userInfo(), person);
    ASSERT_TRUE(page->url());
    EXPECT_EQ(page->url()->absoluteString(), "https://www.quavel.test/app/vip/vip.html");
    // Exactly one load is expected, straight from the server and not from the local cache, with a
    // timeout of 30 seconds.
    const auto& loads = ScriptedWeb::engineOf(page->wkWebView()).requests;
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].url.absoluteString(), "https://www.quavel.test/app/vip/vip.html");
    EXPECT_EQ(loads[0].cachePolicy, URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    EXPECT_EQ(loads[0].timeoutInterval, 30);
    auto requests = stubs->requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string query = requests[0].url.query();
    // The "&" on both sides makes the whole parameter match, so a longer value that merely begins
    // with e3002 would not pass.
    EXPECT_NE(query.find("&e=e3002&"), std::string::npos) << query;
    EXPECT_NE(query.find("&pos=A42&"), std::string::npos) << query;
    EXPECT_EQ(query.find("route="), std::string::npos) << query;
}

// Each call lacks something: the first record is not a person, the second controller is not a
// navigation controller, and the third call has neither. The site address is emptied only after
// these, so they are refused for their own reasons.
TEST_F(VipPageTest, NothingOpensForAnotherRecordOrController) {
    auto video = ZUVViedoInfo::create();
    ZUVBaseModel::gotoImageUserVipLevel(video, navigation_);
    auto plain = UIViewController::create();
    ZUVBaseModel::gotoImageUserVipLevel(ZUVPersonInfo::create(), plain);
    ZUVBaseModel::gotoImageUserVipLevel(nullptr, nullptr);
    // No web site configured: no page to open.
    setSetting(SettingsKey::webSiteBase, "");
    // Record and controller are both fit here, so only the empty site address can stop the page.
    ZUVBaseModel::gotoImageUserVipLevel(ZUVPersonInfo::create(), navigation_);
    advance(1);

    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    // A refused call must not record the event either, or visits would be counted for pages nobody
    // saw.
    EXPECT_EQ(loggedText().find("e3002"), std::string::npos);
}

// Parsing a video reads the blacklist and userId() reads the signed-in record, while another
// thread replaces both. The loops give a race the chance to show itself.
TEST_F(PersonRecordTest, MyselfAndTheBlacklistTakeReadersAndWritersOnManyThreads) {
    auto manager = ZUVDataManager::sharedDataManager();
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int64_t i = 0; i < 200; ++i) {
            // Makes a new record each round instead of changing the shared one, so a reader that
            // still holds the previous record does not see it change.
            auto me = ZUVPersonInfo::create();
            me->uid = i;
            ZUVPersonInfo::setMyself(me);
            manager->addVideoBlackList(1000 + i);
        }
        stop = true;
    });
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!stop) {
                // The blocked ids run from 1000 to 1199, so video 1 must parse in each round
                // whatever the writer is doing.
                EXPECT_TRUE(ZUVViedoInfo::recordFromDictionary({{"vid", 1}}));
                (void)manager->userId();
            }
        });
    }
    // The writer is joined first because it sets the flag that ends the readers' loops.
    writer.join();
    for (auto& reader : readers) reader.join();
    // The last round had i = 199, giving user 199 and blocked video 1199. Video 1100 was added
    // halfway and must still be refused, so later additions did not push it out.
    EXPECT_EQ(manager->userId(), 199u);
    EXPECT_TRUE(manager->isVideoInBlackList(1199));
    EXPECT_FALSE(ZUVViedoInfo::recordFromDictionary({{"vid", 1100}}));
}

}  // namespace
