// The suggested-person records as the transform of "GetRecommendUserList"
// makes them from a reply: shapes of "data", the videos and tags lists,
// tag colours and the relation steps.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "QuavelTest.h"
#include "UI/Follow/Model/ZUVLabelTagInfo.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/ZUVResult+Follow.h"

namespace {

// Feeds JSON through the transform as a reply would and checks the records that come out.
// transformed() puts the raw data in a fresh result, names the transform in selectorAnalysis and
// runs it; onePerson() narrows that to a single record. The colour and relation tests skip the
// reply and work on records they make directly.
class SuggestedPersonRecordTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // The transform is chosen by the name in selectorAnalysis, so it must be registered before
        // a test runs one.
        ZUVResult_Follow::registerFollowResultTransforms();
    }

    static Value transformed(const Json& data) {
        auto result = ZUVResult::create();
        result->setDataOriginal(data);
        result->selectorAnalysis = "changeRecommendFollowListData";
        result->runTransform();
        return result->data;
    }
    // Wraps the person in a list of one. Null comes back when the transform gives no list or
    // leaves the person out, so callers assert the pointer before reading it.
    static std::shared_ptr<ZUVNewestPersonInfo> onePerson(const Json& person) {
        Value data = transformed(Json::array({person}));
        if (!data.isList() || data.list().size() != 1) return nullptr;
        return data.list()[0].objectAs<ZUVNewestPersonInfo>();
    }
    // Adding 0.5 before the cast rounds to the nearest step, so a component stored as slightly
    // less than 230/255 still prints as E6. Alpha follows the slash, and a missing colour reads
    // "none".
    static std::string hexOf(const UIColorPtr& colour) {
        if (!colour) return "none";
        double red = 0, green = 0, blue = 0, alpha = 0;
        colour->getRed(red, green, blue, alpha);
        char text[48];
        std::snprintf(text, sizeof text, "%02X%02X%02X/%g", static_cast<int>(red * 255 + 0.5),
                      static_cast<int>(green * 255 + 0.5), static_cast<int>(blue * 255 + 0.5), alpha);
        return text;
    }
};

TEST_F(SuggestedPersonRecordTest, DataShapesGiveNullAnEmptyListOrPeople) {
    // Null and an empty list are kept apart on purpose: data that is no list gives null, an empty
    // array gives a list without people. The page ends its loading on the first and not on the
    // second.
    EXPECT_TRUE(transformed(Json{{"uid", 1}}).isNull()) << "an object";
    EXPECT_TRUE(transformed("text").isNull());
    Value empty = transformed(Json::array());
    ASSERT_TRUE(empty.isList());
    EXPECT_TRUE(empty.list().empty());
    // Elements that make no person are left out.
    Value mixed = transformed(Json::array({7, nullptr, Json{{"uid", 20001}}, "x", Json::array()}));
    ASSERT_TRUE(mixed.isList());
    ASSERT_EQ(mixed.list().size(), 1u);
    // The person was third of five elements and is now first, so places in the list are not those
    // of the reply.
    EXPECT_EQ(mixed.list()[0].objectAs<ZUVNewestPersonInfo>()->uid, 20001);
}

TEST_F(SuggestedPersonRecordTest, FieldsVideosAndTagsAreRead) {
    // The uid comes as text and must still read as a number. Each list also holds one element that
    // is no object, the 5 and "not a tag", which must drop out without taking its neighbours
    // along.
    auto person = onePerson({{"uid", "20002"}, {"head", "http://127.0.0.1/h.jpg"}, {"nick", "阿青"},
                             {"vipFlag", 1}, {"type", 4}, {"userRelation", 2}, {"des", "做菜的人"},
                             {"videoList", Json::array({{{"vid", 3001}, {"userNick", "别人"}}, 5,
                                                        {{"vid", 3002}, {"price", -5}}})},
                             {"labelList", Json::array({{{"label", "美食"}, {"color", 15091004}},
                                                        {{"label", "旅行"}},
                                                        "not a tag",
                                                        {{"label", "  "}, {"color", "255"}}})}});
    ASSERT_TRUE(person);
    EXPECT_EQ(person->uid, 20002);
    EXPECT_EQ(person->nick, "阿青");
    EXPECT_TRUE(person->vipFlag);
    EXPECT_EQ(person->type, 4u);
    EXPECT_EQ(person->des, "做菜的人");
    EXPECT_FALSE(person->followFlag());
    ASSERT_EQ(person->videoList.size(), 2u);
    // The first video arrives with a nick of its own, which the person's nick replaces; the second
    // arrives with none. Neither has a key for cannotContinuePlayback, so the flag is set while
    // the person is read.
    for (const auto& video : person->videoList) {
        EXPECT_EQ(video->userNick, "阿青") << "videos carry the person's nick";
        EXPECT_TRUE(video->cannotContinuePlayback);
    }
    // A negative price passes through unchanged. Index 1 is the third element of the reply, since
    // the 5 before it is gone.
    EXPECT_EQ(person->videoList[1]->price, -5);
    ASSERT_EQ(person->labelList.size(), 3u) << "a blank tag stays in the record; the row skips it";
    // 15091004 is 0xE6453C: red 0xE6, green 0x45, blue 0x3C, drawn at full alpha.
    EXPECT_EQ(hexOf(person->labelList[0]->labelColorShow), "E6453C/1");
    EXPECT_EQ(hexOf(person->labelList[1]->labelColorShow), "000000/1") << "no colour is black";
    EXPECT_EQ(person->labelList[2]->color, 255u) << "a colour in text";
}

TEST_F(SuggestedPersonRecordTest, MissingOrMalformedListsAreEmpty) {
    // The first case leaves both keys out.
    bool first = true;
    // The first null only stands for the round without keys; the second is written as an explicit
    // null. The text "[1]" must not be parsed into a list, and a lone object must not count as a
    // list of one.
    for (const Json& list : {Json(), Json(), Json::array(), Json{{"vid", 1}}, Json("[1]"), Json(3)}) {
        Json object = {{"uid", 1}};
        if (!first) {
            object["videoList"] = list;
            object["labelList"] = list;
        }
        first = false;
        auto person = onePerson(object);
        // A bad list costs only the list: the person itself is still made.
        ASSERT_TRUE(person) << list.dump();
        EXPECT_TRUE(person->videoList.empty()) << list.dump();
        EXPECT_TRUE(person->labelList.empty()) << list.dump();
    }
}

TEST_F(SuggestedPersonRecordTest, ColoursOutsideTwentyFourBitsDrawBlack) {
    // 0xFFFFFF is the highest value kept and 0x1000000, one above it, falls to 0. A whole number
    // stored as a double is taken (255.0 gives 255) but 1.5 is not, and true does not count as 1.
    // Digits in text are read like the number.
    const std::pair<Json, uint64_t> cases[] = {
        {15091004, 0xE6453C}, {0xFFFFFF, 0xFFFFFF}, {0, 0},         {0x1000000, 0}, {-1, 0},
        {1.5, 0},             {255.0, 255},        {"abc", 0},      {Json::array(), 0}, {true, 0},
        {1e300, 0},           {"15091004", 0xE6453C},
    };
    for (const auto& [colour, expected] : cases) {
        auto tag = ZUVLabelTagInfo::recordFromDictionary({{"label", "t"}, {"color", colour}});
        ASSERT_TRUE(tag);
        EXPECT_EQ(tag->color, expected) << colour.dump();
        // A rejected value still leaves a colour object, so a row can draw the tag without a null
        // check.
        ASSERT_TRUE(tag->labelColorShow);
    }
}

TEST_F(SuggestedPersonRecordTest, RelationStepsOfAFollowAndItsRollback) {
    auto person = ZUVNewestPersonInfo::create();
    // Pairs of before and after. A follow turns 0 into 1 and 2 into 3; relations already followed
    // stay, and so does a value outside 0 to 3, here 5.
    const int32_t follows[][2] = {{0, 1}, {1, 1}, {2, 3}, {3, 3}, {5, 5}};
    for (const auto& [before, after] : follows) {
        person->userRelation = before;
        person->relationAfterFollow();
        EXPECT_EQ(person->userRelation, after) << before;
    }
    // The rollback undoes exactly those two steps, 1 to 0 and 3 to 2. On 0 and 2 it does nothing,
    // so a rollback without a follow before it cannot push the relation below where it was.
    const int32_t rollbacks[][2] = {{1, 0}, {3, 2}, {0, 0}, {2, 2}};
    for (const auto& [before, after] : rollbacks) {
        person->userRelation = before;
        person->relationAfterFollowRollback();
        EXPECT_EQ(person->userRelation, after) << before;
    }
    // Only 1 and 3 count as followed; 2 does not, which is why such a person can still be
    // followed.
    for (int32_t relation : {0, 1, 2, 3}) {
        person->userRelation = relation;
        EXPECT_EQ(person->followFlag(), relation == 1 || relation == 3);
    }
}

}  // namespace
