// The suggested people of the follow tab from the catalogue, read back
// through the client's request code and its transform: who is suggested,
// paging, each person's videos and tags, and a follow taking a person out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "SuggestedUserReplies.h"
#include "UI/Follow/Model/ZUVLabelTagInfo.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Follow/ZUVResult+Follow.h"

namespace {

// Reads the suggested people as the follow tab would, with the client's transforms turning the
// server's reply into person objects. The transforms are registered in SetUp, before any request,
// since the test looks at result->data, which they fill. The helper turns that value into a plain
// vector; data that is no list gives an empty one and entries of another type are skipped, so a
// failed transform shows up as a wrong count. The one test first reads as a visitor, then signs
// in, follows a person and compares.
class SuggestedUserRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        ZUVResult_Follow::registerFollowResultTransforms();
    }
    static std::vector<std::shared_ptr<ZUVNewestPersonInfo>> people(const Value& data) {
        std::vector<std::shared_ptr<ZUVNewestPersonInfo>> found;
        if (!data.isList()) return found;
        for (const Value& entry : data.list())
            if (auto person = entry.objectAs<ZUVNewestPersonInfo>()) found.push_back(person);
        return found;
    }
};

TEST_F(SuggestedUserRepliesTest, PeopleComeWithTheirNewestVideosAndTagsAndAFollowTakesOneOut) {
    // Taken from the server before anyone signs in, so the expected counts follow the catalogue.
    // The requests for 100 people rely on it holding no more than that.
    const std::size_t catalogue = server->withCatalogue([](Catalogue& c) { return c.people().size(); });
    // Sent without a token, so there is no viewer whose follows or own entry could shorten the
    // list.
    auto visitor = callKey("GetRecommendUserList", {{"from", 0}, {"cnt", 100}});
    ASSERT_TRUE(visitor.result->success);
    auto all = people(visitor.result->data);
    ASSERT_EQ(all.size(), catalogue);
    bool someTags = false, accent = false;
    for (const auto& person : all) {
        EXPECT_FALSE(person->nick.empty());
        EXPECT_EQ(person->userRelation, 0);
        EXPECT_LE(person->videoList.size(), SuggestedUserReplies::kVideosPerPerson);
        for (std::size_t i = 0; i < person->videoList.size(); ++i) {
            EXPECT_EQ(person->videoList[i]->uid, person->uid);
            EXPECT_FALSE(person->videoList[i]->mp4Url.empty());
            if (i > 0) {
                // Neighbours are compared with "not earlier than", so two videos of the same
                // second may stand in either order.
                EXPECT_GE(person->videoList[i - 1]->time()->timeIntervalSince1970(),
                          person->videoList[i]->time()->timeIntervalSince1970());
            }
        }
        EXPECT_LE(person->labelList.size(), SuggestedUserReplies::kMostTags);
        // People without videos may have no tags; anyone with a video must have at least one.
        if (!person->videoList.empty()) {
            EXPECT_FALSE(person->labelList.empty()) << person->uid;
        }
        for (std::size_t i = 0; i < person->labelList.size(); ++i) {
            const auto& tag = person->labelList[i];
            someTags = true;
            // 15091004 is 0xE6453C, which as packed RGB is red 230, green 69 and blue 60.
            accent = accent || tag->color == 15091004;
            // The colour depends on the tag's place in the person's list as well as on its label,
            // hence the index.
            EXPECT_EQ(tag->color, SuggestedUserReplies::tagColour(tag->label, i));
        }
    }
    EXPECT_TRUE(someTags);
    EXPECT_TRUE(accent) << "the accent red is among the colours";

    // Pages by offset.
    auto second = people(callKey("GetRecommendUserList", {{"from", 5}, {"cnt", 5}}).result->data);
    ASSERT_EQ(second.size(), 5u);
    // Offsets count from 0 here, so a page from 5 begins with the sixth person of the full list.
    EXPECT_EQ(second[0]->uid, all[5]->uid);
    auto beyond = callKey("GetRecommendUserList", {{"from", 1000}, {"cnt", 20}});
    // Past the end the reply is an empty array and not null, so a client can tell the end of the
    // list from a failure.
    ASSERT_TRUE(beyond.result->dataOriginal().is_array());
    EXPECT_TRUE(beyond.result->dataOriginal().empty());

    // A followed person is no longer suggested, and the viewer never is.
    const int64_t me = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    ASSERT_TRUE(callKey("FollowUser", {{"uid", all[0]->uid}, {"token", token}}).result->success);
    auto after = people(callKey("GetRecommendUserList", {{"from", 0}, {"cnt", 100}, {"token", token}}).result->data);
    // One fewer than before: the followed person is gone, and the account created since the count
    // was taken has not been added.
    EXPECT_EQ(after.size(), catalogue - 1);
    for (const auto& person : after) {
        EXPECT_NE(person->uid, all[0]->uid);
        EXPECT_NE(person->uid, me);
    }
}

}  // namespace
