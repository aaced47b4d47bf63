// The video record: parsing a reply with its comments, tags and related
// videos, the blacklist, play permission by price, and the player and
// cover heights the screens lay out with.
#include <gtest/gtest.h>

#include <cmath>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonRecord.h"
#include "QuavelTest.h"
#include "UIScreen.h"

namespace {

// Runs without screens. The signed-in user is kept outside the fixture, so a test that depends on
// it has to set it, and reset it between cases.
class VideoRecordTest : public QuavelTest {
protected:
    // Sets both the record and the login state, because the play rules need both: a record alone
    // does not count as signed in.
    static void signIn(int64_t uid) {
        auto me = ZUVPersonInfo::create();
        me->uid = uid;
        ZUVPersonInfo::setMyself(me);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    }
};

// One video of the play screen's reply, as the server sends it.
Json videoReply() {
    // Mixes forms on purpose: a count and a label id as strings, flags as numbers and as booleans,
    // and list entries that are not objects. Video 666 appears both beside and inside video 601,
    // to test blocking on two levels.
    return Json::parse(R"({
        "vid": 501, "imgUrl": "http://img.test/501.jpg", "mp4Url": "http://v.test/501.mp4",
        "descriptionOP": "夏天的海", "des": "海边 [em:12]", "time": 60, "timelen": 95,
        "commentCount": 2, "playCount": "12034", "width": 720, "height": 1280,
        "favorFlag": 1, "favorCount": 8, "likeFlag": false, "likeCount": 31, "shareCount": 2,
        "wemediaId": 0, "uid": 77, "userHead": "http://img.test/u77.jpg", "userNick": "阿海",
        "userRelation": 0, "vipFlag": true, "type": 3, "privateFlag": 0, "downloadFlag": 0,
        "price": -5, "growValue": 1800, "loop": 1,
        "commentList": [
            {"cid": 9001, "uid": 80, "nick": "路人", "head": "h80", "content": "好看", "time": 1465963000,
             "likeCount": 3, "state": 0, "growValue": 0,
             "parentId": 12, "parentInfo": {"puid": 7, "pContent": "第一", "pnick": "七", "ptype": 2, "pstate": -1}},
            {"cid": 9002, "uid": 81, "content": "路过", "parentId": 12, "parentInfo": {"puid": 0, "pContent": "x"}},
            "not a comment"
        ],
        "hotCommentList": [],
        "relatedVideos": [
            {"vid": 601, "des": "相关一", "relatedVideos": [{"vid": 666}]},
            {"vid": 666, "des": "被屏蔽"},
            {"vid": 602, "des": "相关二", "time": -4}
        ],
        "labels": [{"label": "海", "label_id": 4}, {"label": "夏天", "label_id": "5"}, 3],
        "predefinedComments": [{"predefinedComment": "  "}, {"predefinedComment": "good"}, "x",
                               {"predefinedComment": 5}]
    })");
}

TEST_F(VideoRecordTest, AReplyBecomesAVideoWithCommentsTagsAndRelatedVideos) {
    // Blocked before the reply is parsed, since the blacklist is applied while the records are
    // being made.
    ZUVDataManager::sharedDataManager()->addVideoBlackList(666);
    auto video = ZUVViedoInfo::recordFromDictionary(videoReply());
    ASSERT_TRUE(video);

    EXPECT_EQ(video->vid, 501);
    EXPECT_EQ(video->descriptionOP, "夏天的海");
    EXPECT_EQ(video->des, "海边 [em:12]");  // escapes stay for the screens
    EXPECT_EQ(video->playCount, 12034);
    EXPECT_EQ(video->width, 720);
    EXPECT_TRUE(video->favorFlag);
    // The reply holds 0 here. A reply without the key gives true instead, as the related videos
    // show further down.
    EXPECT_FALSE(video->downloadFlag);
    EXPECT_EQ(video->price, -5);
    EXPECT_EQ(video->type, 3u);
    EXPECT_TRUE(video->loop);
    // The growth value 1800 is exactly where level 3 starts.
    EXPECT_EQ(video->vipLevelInfo().level, 3);
    ASSERT_TRUE(video->time());
    // 60 seconds after the epoch is 00:01 UTC, which is 08:01 eight hours further east. The length
    // of the video, 95, is a separate key and plays no part in this.
    EXPECT_EQ(video->time()->timeIntervalSince1970(), 60);
    EXPECT_EQ(video->stringTime(), "70-01-01 08:01");  // Beijing time, another year

    // The reply has three entries, but the plain string is not a comment and is skipped without
    // spoiling the other two.
    ASSERT_EQ(video->commentList.size(), 2u);
    const auto& reply = video->commentList[0];
    EXPECT_EQ(reply->content, "好看");
    EXPECT_EQ(reply->description(), "好看");
    ASSERT_TRUE(reply->time);
    EXPECT_EQ(reply->time->timeIntervalSince1970(), 1465963000);
    // The parent is put together from two places: its cid is the comment's parentId, and the rest
    // comes from the parentInfo object.
    ASSERT_TRUE(reply->hasParentDiscuss());
    EXPECT_EQ(reply->parentDiscuss->cid, 12);
    EXPECT_EQ(reply->parentDiscuss->uid, 7);
    EXPECT_EQ(reply->parentDiscuss->content, "第一");
    EXPECT_EQ(reply->parentDiscuss->nick, "七");
    EXPECT_EQ(reply->parentDiscuss->type, 2u);
    EXPECT_EQ(reply->parentDiscuss->state, -1);
    // A parent without an author is no parent.
    EXPECT_FALSE(video->commentList[1]->parentDiscuss);
    EXPECT_FALSE(video->commentList[1]->hasParentDiscuss());
    EXPECT_TRUE(video->hotCommentList.empty());

    // The blocked video is left out, here and one level down.
    ASSERT_EQ(video->relatedVideos.size(), 2u);
    // The videos that remain keep the order of the reply, with 602 moving up into the place of the
    // blocked one.
    EXPECT_EQ(video->relatedVideos[0]->vid, 601);
    EXPECT_TRUE(video->relatedVideos[0]->relatedVideos.empty());
    EXPECT_EQ(video->relatedVideos[1]->vid, 602);
    // A time of -4 is not taken as a moment before 1970: there is no date, and so the text is
    // empty.
    EXPECT_FALSE(video->relatedVideos[1]->time());
    EXPECT_EQ(video->relatedVideos[1]->stringTime(), "");
    EXPECT_TRUE(video->relatedVideos[1]->downloadFlag);

    // The bare 3 is dropped, and the label id given as "5" is read as a number.
    ASSERT_EQ(video->labels.size(), 2u);
    EXPECT_EQ(video->labels[1]->label, "夏天");
    EXPECT_EQ(video->labels[1]->label_id, 5u);
    // Only an object with a non-blank string counts. The spaces, the bare "x" and the number 5 are
    // dropped; the 5 is not turned into text, unlike a person's nick.
    EXPECT_EQ(video->preDefineDiscussList, std::vector<std::string>{"good"});

    // The person is filled from the video's own uploader keys, so no second request is needed to
    // show the name, picture and level.
    auto uploader = video->changeToPersonInfo();
    EXPECT_EQ(uploader->uid, 77);
    EXPECT_EQ(uploader->nick, "阿海");
    EXPECT_EQ(uploader->head, "http://img.test/u77.jpg");
    EXPECT_EQ(uploader->growValue, 1800);
}

// The same dictionary is parsed before and after blocking, so the refusal can only come from the
// blacklist. Video 502 shows that other ids still pass.
TEST_F(VideoRecordTest, ABlockedVideoGivesNoRecord) {
    auto manager = ZUVDataManager::sharedDataManager();
    EXPECT_TRUE(ZUVViedoInfo::recordFromDictionary({{"vid", 501}}));
    manager->addVideoBlackList(501);
    EXPECT_FALSE(ZUVViedoInfo::recordFromDictionary({{"vid", 501}}));
    // The id compares as a number, whatever form the reply gives it.
    EXPECT_FALSE(ZUVViedoInfo::recordFromDictionary({{"vid", "501"}}));
    EXPECT_FALSE(ZUVViedoInfo::recordFromDictionary({{"vid", 501.0}}));
    EXPECT_TRUE(ZUVViedoInfo::recordFromDictionary({{"vid", 502}}));
}

TEST_F(VideoRecordTest, RelatedVideosNestInsideEachOtherOnlyABoundedNumberOfLevels) {
    // Every level a related video of the one above, as deep as a reply may
    // nest at all.
    Json reply = {{"vid", 0}};
    // Builds from the inside out: the record so far becomes the only related video of the next
    // one. The outermost ends up as vid 249, with 250 levels in all.
    for (int64_t level = 1; level < 250; ++level) reply = {{"vid", level}, {"relatedVideos", Json::array({reply})}};
    auto video = ZUVViedoInfo::recordFromDictionary(reply);
    ASSERT_TRUE(video);
    int levels = 1;
    // Follows the first related video down until a record has none, starting at 1 for the
    // outermost.
    for (auto record = video; !record->relatedVideos.empty(); record = record->relatedVideos[0]) ++levels;
    // The levels below the bound are cut off and the records above it are kept, so a deep reply
    // still gives a usable video and the recursion stays limited.
    EXPECT_EQ(levels, JsonRecord::kMaximumNesting);
    EXPECT_EQ(video->relatedVideos[0]->vid, 248);
    // The bound counts from each record made, not across records.
    EXPECT_TRUE(ZUVViedoInfo::recordFromDictionary(reply["relatedVideos"][0]));
}

TEST_F(VideoRecordTest, AMalformedReplyGivesDefaultsAndNoCrash) {
    // A value that is not a dictionary gives no record at all, and a list is not unwrapped even
    // when a video is inside it. Inside a dictionary, by contrast, bad fields only fall back to
    // their defaults.
    for (const Json& notAnObject : {Json(), Json(5), Json("video"), Json::array({{{"vid", 1}}})}) {
        EXPECT_FALSE(ZUVViedoInfo::recordFromDictionary(notAnObject)) << notAnObject;
        EXPECT_FALSE(ZUVViedoDiscuss::recordFromDictionary(notAnObject)) << notAnObject;
    }

    auto video = ZUVViedoInfo::recordFromDictionary(Json::parse(R"({
        "vid": "abc", "des": null, "descriptionOP": ["t"], "time": "soon", "width": {}, "height": null,
        "price": "x", "userRelation": null, "uid": true, "favorFlag": "yes",
        "commentList": {"cid": 1}, "hotCommentList": "none", "relatedVideos": [null, 3, []],
        "labels": "海", "predefinedComments": {"predefinedComment": "good"},
        "commentList2": 1
    })"));
    ASSERT_TRUE(video);
    EXPECT_EQ(video->vid, 0);
    EXPECT_EQ(video->des, "");
    EXPECT_EQ(video->descriptionOP, "");
    EXPECT_FALSE(video->time());
    EXPECT_EQ(video->width, 0);
    EXPECT_EQ(video->price, 0);
    EXPECT_EQ(video->userRelation, 0);
    // Conversions go further than numbers: true counts as 1 for a number, and the word "yes"
    // counts as true for a flag.
    EXPECT_EQ(video->uid, 1);
    EXPECT_TRUE(video->favorFlag);
    EXPECT_TRUE(video->downloadFlag);
    // A lone object where a list belongs is not treated as a list of one, so these stay empty, as
    // does the list whose entries are all of the wrong type.
    EXPECT_TRUE(video->commentList.empty());
    EXPECT_TRUE(video->hotCommentList.empty());
    EXPECT_TRUE(video->relatedVideos.empty());
    EXPECT_TRUE(video->labels.empty());
    EXPECT_TRUE(video->preDefineDiscussList.empty());
    EXPECT_EQ(video->showDescription(), "");
    EXPECT_EQ(video->showDescriptionOP(), "");

    auto comment = ZUVViedoDiscuss::recordFromDictionary(
        Json::parse(R"({"cid": "9", "time": null, "parentId": "12", "parentInfo": "seven"})"));
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->cid, 9);
    EXPECT_FALSE(comment->time);
    // parentId alone is not enough: parentInfo is a string here, so there is no author and no
    // parent.
    EXPECT_FALSE(comment->hasParentDiscuss());
}

// The title falls back to the description when it is empty, blank or the literal text "<null>".
// The description has nothing to fall back to, so a blank one is shown as an empty string.
TEST_F(VideoRecordTest, TitleAndDescriptionFallBack) {
    auto video = ZUVViedoInfo::create();
    video->des = "说明";
    for (const char* nullTitle : {"", "  ", "<null>"}) {
        video->descriptionOP = nullTitle;
        EXPECT_EQ(video->showDescriptionOP(), "说明") << nullTitle;
    }
    video->descriptionOP = "标题";
    EXPECT_EQ(video->showDescriptionOP(), "标题");
    video->des = " \t";
    EXPECT_EQ(video->showDescription(), "");
    video->des = "说明";
    EXPECT_EQ(video->showDescription(), "说明");
}

// Above 0 only the uploader may play. At 0 everybody may, but only the uploader counts as having
// paid. Below 0 everybody may and counts as having paid, signed in or not.
TEST_F(VideoRecordTest, ThePriceDecidesWhoMayPlay) {
    enum Viewer { SignedOut, Uploader, SomeoneElse };
    struct Case {
        int64_t price;
        Viewer viewer;
        bool canPlay, hasPayed;
    };
    // Uid 77 owns the video in each case; 78 stands for any other signed-in user.
    constexpr int64_t kUploader = 77;
    for (auto [price, viewer, canPlay, hasPayed] : {
             Case{5, SignedOut, false, false},
             Case{5, Uploader, true, true},
             Case{5, SomeoneElse, false, false},
             Case{0, SignedOut, true, false},
             Case{0, Uploader, true, true},
             Case{0, SomeoneElse, true, false},
             Case{-5, SignedOut, true, true},
             Case{-5, SomeoneElse, true, true},
         }) {
        SCOPED_TRACE(testing::Message() << "price " << price << " viewer " << viewer);
        // The user and the state outlast a case, so both are cleared first. Otherwise a signed-out
        // case would run as the uploader of the case before.
        ZUVPersonInfo::setMyself(nullptr);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
        if (viewer == Uploader) signIn(kUploader);
        if (viewer == SomeoneElse) signIn(78);
        auto video = ZUVViedoInfo::create();
        video->uid = kUploader;
        video->price = price;
        EXPECT_EQ(video->canPlay(), canPlay);
        EXPECT_EQ(video->hasPayedVideo(), hasPayed);
    }
    // A stale record of the uploader does not count once signed out.
    signIn(kUploader);
    // Only the state changes, so the record still says 77 and matches the uploader. At a price of
    // 5 the video must be refused all the same.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    auto video = ZUVViedoInfo::create();
    video->uid = kUploader;
    video->price = 5;
    EXPECT_FALSE(video->canPlay());
}

// 1 and 3 are the values that count as following, 0 and 2 are not. Video and person must agree, as
// both carry the same relation number.
TEST_F(VideoRecordTest, FollowFlagMeansFollowedOrMutual) {
    auto video = ZUVViedoInfo::create();
    auto person = ZUVPersonInfo::create();
    for (int32_t relation : {0, 1, 2, 3}) {
        video->userRelation = relation;
        person->userRelation = relation;
        bool following = relation == 1 || relation == 3;
        EXPECT_EQ(video->followFlag(), following) << relation;
        EXPECT_EQ(person->followFlag(), following) << relation;
    }
}

TEST_F(VideoRecordTest, PlayerHeightFollowsTheScreenAndTheVideosShape) {
    struct Case {
        double screenWidth, screenHeight, videoWidth, videoHeight, expected;
    };
    // The height is screen width times video height over video width: 375 * 720 / 1280 = 210.9375.
    // A 720x1280 video would need about 667 and is cut to 424; a 1000x100 one would get 37.5 and
    // is raised to 60. A width or height of 0 or less gives a square.
    for (auto [screenWidth, screenHeight, videoWidth, videoHeight, expected] : {
             Case{375, 667, 1280, 720, 210.9375},
             Case{375, 667, 720, 720, 375},
             Case{375, 667, 720, 1280, 424},  // 667 - 49 - 64 - 130
             Case{375, 667, 1000, 100, 60},
             Case{375, 667, 0, 720, 375},
             Case{375, 667, 720, -1, 375},
             Case{320, 480, 720, 1280, 367},  // 480 - 49 - 64: no room kept below
             Case{414, 736, 1280, 720, 232.875},
         }) {
        SCOPED_TRACE(testing::Message() << screenWidth << "x" << screenHeight << " video " << videoWidth << "x"
                                        << videoHeight);
        // The screen is set first because the height is worked out from the main screen's bounds,
        // not from an argument.
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, screenWidth, screenHeight));
        auto video = ZUVViedoInfo::create();
        video->width = videoWidth;
        video->height = videoHeight;
        EXPECT_DOUBLE_EQ(video->heightForVideoPlayView(), expected);
    }
}

// For a cell 100 wide the height stays between 100 * 5 / 6 = 83.3333 and 100 * 25 / 18 = 138.8889,
// so 110 passes unchanged. A side as small as 4 or 5 counts as unknown and gives 100; by the
// limits alone those two cases would give 138.8889 and 83.3333.
TEST_F(VideoRecordTest, CoverHeightKeepsTheShapeWithinLimits) {
    struct Case {
        double videoWidth, videoHeight, cellWidth, expected;
    };
    for (auto [videoWidth, videoHeight, cellWidth, expected] : {
             Case{100, 200, 100, 138.8889},  // taller than 18:25 is cut
             Case{200, 100, 100, 83.3333},   // flatter than 6:5 is raised
             Case{100, 110, 100, 110},
             Case{4, 300, 100, 100},  // unknown size: square
             Case{300, 5, 100, 100},
         }) {
        auto video = ZUVViedoInfo::create();
        video->width = videoWidth;
        video->height = videoHeight;
        // The expected limits are rounded to four decimals, so an exact comparison would fail.
        EXPECT_NEAR(video->calculationHeightWithWidth(cellWidth), expected, 1e-4)
            << videoWidth << "x" << videoHeight;
    }
}

}  // namespace
