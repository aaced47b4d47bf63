// The reward records: the "GetVideoRewards" and "GetUserRewardHistory"
// transforms, the reward strip's
// pages built from a video's entries, and the viewer's own new entry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "UI/Reward/Model/ZUVGiftMode.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UI/Reward/Model/ZUVRewardRecordModel.h"
#include "UIKitTest.h"

namespace {

// Feeds raw reply data through the registered result transforms and checks the model objects that
// come out, then checks two users of those models: the shared manager that lays entries out as
// strip pages, and the factory for the viewer's own entry. SetUp registers the transforms, which
// the helpers look up by name. The helpers put the text "before" into data first, so a transform
// that replaces it with a list or null can be told from one that leaves it alone. No server or
// view takes part; the tests call the model code directly.
class RewardRecordsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerResultTransforms();
    }

    // Puts the reply in as the original data and runs the transform on it in place. The whole
    // result is returned, not just its data, so the caller keeps the owner of the list it goes on
    // to read.
    static std::shared_ptr<ZUVResult> rewardsReply(const Json& data) {
        auto result = ZUVResult::create();
        result->success = true;
        result->setDataOriginal(data);
        result->data = Value("before");
        ZUVResultTransforms::transformNamed("handleGetVidepRewardsResult")(*result);
        return result;
    }

    static Value historyReply(const Json& data) {
        auto result = ZUVResult::create();
        result->success = true;
        result->setDataOriginal(data);
        result->data = Value("before");
        ZUVResultTransforms::transformNamed("handleUserRewardHistory")(*result);
        return result->data;
    }

    // Sets nothing but a uid, since the paging test tells entries apart by identity.
    static std::shared_ptr<ZUVRewardInfo> entry(int64_t uid) {
        auto info = ZUVRewardInfo::create();
        info->rewardPersonInfo = ZUVRewardPersonInfo::create();
        info->rewardPersonInfo->uid = uid;
        return info;
    }
};

TEST_F(RewardRecordsTest, TheRewardListBecomesEntriesOfTheRepliesVideo) {
    // The reply says video 3001 while its first element says 9, so the two sources of the vid can
    // be told apart. The second element gives its uid as text, "42", and must still come out as
    // the number 42.
    auto result = rewardsReply({{"vid", 3001},
                                {"total", 7},
                                {"rewardList",
                                 {{{"uid", 41}, {"nick", "甲"}, {"price", 30}, {"type", 2}, {"giftDes", "送出了蛋糕"}, {"vid", 9}},
                                  "not a rewarder",
                                  {{"uid", "42"}, {"price", 5}}}}});
    ASSERT_TRUE(result->data.isList());
    const auto& list = result->data.list();
    ASSERT_EQ(list.size(), 2u) << "an element that is no object is left out";
    auto first = list[0].objectAs<ZUVRewardInfo>();
    ASSERT_TRUE(first && first->rewardPersonInfo);
    EXPECT_EQ(first->vid, 3001) << "the reply's vid, whatever the element says";
    EXPECT_EQ(first->rewardPersonInfo->uid, 41);
    EXPECT_EQ(first->rewardPersonInfo->nick, "甲");
    EXPECT_EQ(first->rewardPersonInfo->price, 30);
    EXPECT_EQ(first->rewardPersonInfo->type, 2);
    EXPECT_EQ(first->rewardPersonInfo->giftDes, "送出了蛋糕");
    EXPECT_FALSE(first->rewardPersonInfo->isNeedAnimation);
    EXPECT_EQ(list[1].objectAs<ZUVRewardInfo>()->rewardPersonInfo->uid, 42);

    EXPECT_TRUE(rewardsReply({{"vid", 1}, {"rewardList", Json::array()}})->data.isList());
    EXPECT_TRUE(rewardsReply({{"vid", 1}, {"rewardList", Json::array()}})->data.list().empty());
    // A missing list, a list that is text, and data that is no object must all turn data into
    // null, not leave "before" there.
    for (const Json& data : {Json{{"vid", 1}}, Json{{"vid", 1}, {"rewardList", "x"}}, Json::array(), Json(nullptr)})
        EXPECT_TRUE(rewardsReply(data)->data.isNull()) << data.dump();
}

TEST_F(RewardRecordsTest, TheStripsPagesAreTheTopSixThenTheFirstThreeSingly) {
    struct Case {
        int entries;
        std::size_t pages;
        std::size_t heads;
    };
    auto manager = ZUVRewardInfoManager::shareInstance();
    // With n entries there is one page of min(n, 6) heads followed by min(n, 3) single pages, and
    // none at all for n = 0. Nine entries therefore give 1 + 3 = 4 pages with 6 heads on the
    // first.
    for (Case c : {Case{0, 0, 0}, Case{1, 2, 1}, Case{3, 4, 3}, Case{4, 4, 4}, Case{9, 4, 6}}) {
        SCOPED_TRACE(c.entries);
        // The manager is a shared instance, so entries from the previous case would otherwise add
        // to this one.
        manager->dataOrigin.clear();
        for (int i = 0; i < c.entries; ++i) manager->dataOrigin.push_back(entry(100 + i));
        auto pages = manager->loopRewardInfo();
        ASSERT_EQ(pages.size(), c.pages);
        // The empty case ends here, because front() needs at least one page.
        if (pages.empty()) continue;
        ASSERT_TRUE(pages.front().isList());
        EXPECT_EQ(pages.front().list().size(), c.heads);
        // Page 0 is the group of heads, so page i holds entry i - 1; comparing pointers shows it
        // is the same object and not a copy.
        for (std::size_t i = 1; i < pages.size(); ++i)
            EXPECT_EQ(pages[i].objectAs<ZUVRewardInfo>(), manager->dataOrigin[i - 1]);
    }
}

TEST_F(RewardRecordsTest, TheViewersOwnEntryCarriesTheGiftAndMakesItsEntrance) {
    auto myself = ZUVPersonInfo::create();
    myself->uid = 501;
    myself->nick = "我";
    myself->head = "http://127.0.0.1:9/me.jpg";
    // Must come before the entry is made, which takes its uid, nick and head from the current
    // person.
    ZUVPersonInfo::setMyself(myself);
    auto gift = ZUVGiftMode::create();
    gift->giftid = 4;
    gift->price = 20;
    auto info = ZUVRewardInfo::createRewardInfoWithVid(3001, gift);
    EXPECT_EQ(info->vid, 3001);
    ASSERT_TRUE(info->rewardPersonInfo);
    EXPECT_EQ(info->rewardPersonInfo->uid, 501);
    EXPECT_EQ(info->rewardPersonInfo->nick, "我");
    EXPECT_EQ(info->rewardPersonInfo->head, "http://127.0.0.1:9/me.jpg");
    EXPECT_EQ(info->rewardPersonInfo->price, 20);
    // The entry's type is the gift's giftid, 4, and its price is the gift's price, 20.
    EXPECT_EQ(info->rewardPersonInfo->type, 4);
    EXPECT_TRUE(info->rewardPersonInfo->isNeedAnimation);
}

TEST_F(RewardRecordsTest, TheRewardHistoryBecomesRecordsWithTheirVideoAndTime) {
    const Json video = {{"vid", 3004}, {"descriptionOP", "猫"}, {"imgUrl", "http://127.0.0.1:9/c.jpg"}};
    auto data = historyReply({{"list",
                               {{{"uid", 41}, {"nick", "甲"}, {"biAmount", 20}, {"time", "2026-12-01 10:00"},
                                 {"rewardTime", "2026-11-30 09:00"}, {"video", video}},
                                {{"uid", 42}, {"time", 1764000000}},
                                {{"uid", 43}, {"rewardTime", "only reward time"}},
                                {{"uid", 44}, {"video", "not a video"}},
                                {{"uid", 45}, {"video", nullptr}},
                                7}}});
    ASSERT_TRUE(data.isList());
    std::vector<std::shared_ptr<ZUVRewardRecordModel>> records;
    for (const Value& element : data.list()) records.push_back(element.objectAs<ZUVRewardRecordModel>());
    ASSERT_EQ(records.size(), 4u) << "an entry whose video is no object, and one that is no object, are left out";
    struct Case {
        int64_t uid;
        const char* rewardTime;
        bool hasVideo;
    };
    // In the order of the records that survive: uid 44 and the bare 7 are dropped, so index 3 is
    // uid 45. A null video counts as no video and keeps its record, while a video given as text
    // loses it. The numeric time of uid 42 is read as text.
    const Case cases[] = {{41, "2026-12-01 10:00", true}, {42, "1764000000", false}, {43, "", false}, {45, "", false}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(cases[i].uid);
        ASSERT_TRUE(records[i]);
        EXPECT_EQ(records[i]->uid, cases[i].uid);
        EXPECT_EQ(records[i]->rewardTime(), cases[i].rewardTime) << "the reward time is always the time";
        EXPECT_EQ(records[i]->video != nullptr, cases[i].hasVideo);
    }
    EXPECT_EQ(records[0]->nick, "甲");
    EXPECT_EQ(records[0]->biAmount, 20);
    // The reply's own "rewardTime" is kept apart from what rewardTime() returns, so uid 43, which
    // has no "time", gives an empty reward time but still stores its text.
    EXPECT_EQ(records[0]->storedRewardTime(), "2026-11-30 09:00");
    EXPECT_EQ(records[0]->video->vid, 3004);
    EXPECT_EQ(records[0]->video->descriptionOP, "猫");
    EXPECT_EQ(records[2]->storedRewardTime(), "only reward time");

    EXPECT_TRUE(historyReply({{"list", Json::array()}}).list().empty());
    for (const Json& broken : {Json::object(), Json{{"list", "x"}}, Json{{"list", nullptr}}})
        EXPECT_TRUE(historyReply(broken).isNull()) << broken.dump();
    // Unlike the reward list, a history reply that is no object leaves data untouched; an object
    // without a usable list, as above, gives null.
    for (const Json& notObject : {Json::array(), Json(nullptr), Json("x")})
        EXPECT_EQ(historyReply(notObject).json(), "before") << "data keeps its value: " << notObject.dump();
}

}  // namespace
