// Writing, liking and deleting comments from the play screen against the
// local server: the catalogue keeps each change, so the video read again
// shows the new comment first, the like, and leaves the deleted comment out
// (its reply quotes it as deleted), and a visitor, someone else's comment or
// a malformed text is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "CommentActionReplies.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"

namespace {

// Works on the catalogue's first video. The tests change it through cells or request keys and then
// load it again, so what they compare is what the server kept and not what the client changed in
// its own objects.
class CommentActionRepliesTest : public DevServerTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, as the vid is read through the server.
        DevServerTest::SetUp();
        registerResultTransforms();
        vid = server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos().front().vid; });
    }

    // Sends the token only when somebody is signed in, so the same helper loads the video as a
    // visitor or as an account, and like flags belong to whoever is asking. Each call gives a new
    // object, which lets a test hold the states before and after side by side.
    std::shared_ptr<ZUVViedoInfo> loadVideo() {
        Json parameters = {{"vid", vid}, {"size", 20}};
        if (auto token = ZUVLoginToken::getToken()) parameters["token"] = *token;
        return callKey("GetVideoInfoWithFirstPage", parameters).result->data.objectAs<ZUVViedoInfo>();
    }

    // Searches only the comments that came with the video. Null therefore means the comment is not
    // among those, which is how the deletion test sees that it is gone.
    static std::shared_ptr<ZUVViedoDiscuss> find(const std::shared_ptr<ZUVViedoInfo>& video, int64_t cid) {
        for (const auto& discuss : video->commentList)
            if (discuss->cid == cid) return discuss;
        return nullptr;
    }

    int64_t vid = 0;
};

TEST_F(CommentActionRepliesTest, ALikeFromTheRowStaysAndAnUnlikeTakesItBack) {
    signInNewAccount();
    auto video = loadVideo();
    ASSERT_TRUE(video && !video->commentList.empty());
    auto discuss = video->commentList.front();
    const int64_t likes = discuss->likeCount;
    auto cell = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussCell>(nullptr);
    cell->setItem(discuss);
    int redraws = 0;
    // The callback is not called when the server accepts the change, so redraws stays 0 through
    // both the like and the unlike.
    cell->changeLikeStatus([&] { ++redraws; });
    runUntilIdle();
    EXPECT_EQ(redraws, 0);
    // Read from the server again, since the row's own object could show the like without the
    // server having kept it.
    auto again = find(loadVideo(), discuss->cid);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->likeFlag);
    EXPECT_EQ(again->likeCount, likes + 1);

    // The same call works as a switch: on a comment already liked it takes the like back. A count
    // of 7 goes to 8 and then returns to 7.
    cell->changeLikeStatus([&] { ++redraws; });
    runUntilIdle();
    again = find(loadVideo(), discuss->cid);
    EXPECT_FALSE(again->likeFlag);
    EXPECT_EQ(again->likeCount, likes);
    EXPECT_EQ(redraws, 0);
}

TEST_F(CommentActionRepliesTest, OnesOwnCommentIsDeletedAndItsReplyQuotesItAsDeleted) {
    const int64_t account = signInNewAccount();
    // Both comments are written straight into the catalogue, so this test does not depend on
    // publishing. The second names the first as its parent, which gives the deletion a reply to
    // leave behind.
    const int64_t own = server->withCatalogue([&](Catalogue& catalogue) {
        auto* comment = catalogue.addComment(vid, account, "我的评论", 0, 1700000000);
        catalogue.addComment(vid, 20001, "回复你", comment->cid, 1700000100);
        return comment->cid;
    });
    auto video = loadVideo();
    auto discuss = find(video, own);
    ASSERT_TRUE(discuss);
    auto cell = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussCell>(nullptr);
    cell->setItem(discuss);
    std::vector<bool> completions;
    // The completion is handed over with the menu and runs once the deletion has been answered.
    // Its flag tells a reply from other choices, so deleting reports false.
    cell->showMenuItems([&](const auto&, bool reply) { completions.push_back(reply); });
    cell->menuItemDelete();
    runUntilIdle();
    // Compares the whole list, so a second call or a true flag fails as well as no call at all.
    ASSERT_EQ(completions, std::vector<bool>{false});

    auto again = loadVideo();
    EXPECT_FALSE(find(again, own));
    // The count falls by one only: the reply to the deleted comment still counts.
    EXPECT_EQ(again->commentCount, video->commentCount - 1);
    // The deleted comment is no longer in the list but still comes along as its reply's parent,
    // with state -1 marking it as deleted.
    bool quoted = false;
    for (const auto& reply : again->commentList)
        if (reply->parentDiscuss && reply->hasParentDiscuss() && reply->parentDiscuss->state == -1) quoted = true;
    EXPECT_TRUE(quoted);
}

TEST_F(CommentActionRepliesTest, AVisitorAndSomeoneElsesCommentAreRefused) {
    // Loaded before anyone signs in. The two calls below carry no token either, so they arrive as
    // a visitor's.
    const int64_t cid = loadVideo()->commentList.front()->cid;
    EXPECT_EQ(callKey("LikeComment", {{"cid", cid}}).result->errcode, CommentActionReplies::kSignInNeeded);
    EXPECT_EQ(callKey("DeleteVideoComment", {{"cid", cid}}).result->errcode, CommentActionReplies::kSignInNeeded);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    // The account is brand new and has written nothing, so this comment must be someone else's.
    EXPECT_EQ(callKey("DeleteVideoComment", {{"cid", cid}, {"token", token}}).result->errcode,
              CommentActionReplies::kNotTheAuthor);
    // No comment has the id -1. The token goes along so that the refusal concerns the comment and
    // not the missing sign-in.
    EXPECT_EQ(callKey("UnLikeComment", {{"cid", -1}, {"token", token}}).result->errcode,
              CommentActionReplies::kUnknownComment);
}

TEST_F(CommentActionRepliesTest, APublishedReplyComesBackFirstWithItsTextAndParent) {
    const int64_t account = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    auto before = loadVideo();
    ASSERT_TRUE(before && !before->commentList.empty());
    const auto answered = before->commentList.front();
    // The bracketed part has to come back character for character, so the server must store the
    // text as it was sent.
    const std::string escaped = "好看[/d83dde00/]";
    auto call = callKey("PublishComment",
                        {{"vid", vid}, {"content", escaped}, {"pid", answered->cid}, {"videoProgress", 3}, {"token", token}});
    ASSERT_TRUE(call.result->success) << call.result->dataResponse().dump();

    auto after = loadVideo();
    ASSERT_FALSE(after->commentList.empty());
    // The new comment is expected at the front even though it answers another one; replies are not
    // placed below their parent.
    auto mine = after->commentList.front();
    EXPECT_EQ(mine->content, escaped);
    EXPECT_EQ(mine->uid, account);
    ASSERT_TRUE(mine->hasParentDiscuss());
    EXPECT_EQ(mine->parentDiscuss->cid, answered->cid);
    EXPECT_EQ(after->commentCount, before->commentCount + 1);
    // The separate comment list must agree with the video's first page about which comment comes
    // first, so one entry from position 0 is enough.
    auto page = callKey("GetVideoCommentList", {{"vid", vid}, {"from", 0}, {"cnt", 1}});
    ASSERT_TRUE(page.result->data.isList());
    EXPECT_EQ(page.result->data.list().at(0).objectAs<ZUVViedoDiscuss>()->cid, mine->cid);
}

TEST_F(CommentActionRepliesTest, APublishWithoutAccountVideoTextOrAParentOfTheVideoIsRefused) {
    EXPECT_EQ(callKey("PublishComment", {{"vid", vid}, {"content", "好"}}).result->errcode,
              CommentActionReplies::kSignInNeeded);
    signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    // Takes a comment from some other video that has one. It exists, so a refusal below can only
    // mean that it does not belong under this video.
    const int64_t otherVideosComment = server->withCatalogue([&](Catalogue& catalogue) {
        for (const CatalogueVideo& video : catalogue.videos())
            if (video.vid != vid && !catalogue.commentsOf(video.vid).empty())
                return catalogue.commentsOf(video.vid).front()->cid;
        return int64_t{0};
    });
    struct Case {
        Json parameters;
        int64_t errcode;
    };
    // Each case breaks one thing: an unknown video, text of nothing but white space, no text, text
    // one character too long, and a parent from another video.
    const Case cases[] = {
        {{{"vid", 999999999}, {"content", "好"}}, CommentActionReplies::kUnknownVideo},
        {{{"vid", vid}, {"content", " \n "}}, CommentActionReplies::kMalformedComment},
        {{{"vid", vid}}, CommentActionReplies::kMalformedComment},
        {{{"vid", vid}, {"content", std::string(400, 'a')}}, CommentActionReplies::kMalformedComment},
        {{{"vid", vid}, {"content", "好"}, {"pid", otherVideosComment}}, CommentActionReplies::kUnknownComment},
    };
    const std::size_t comments = loadVideo()->commentCount;
    // Taken by copy because the table is const and the token has to be added. With it in place, no
    // case is refused merely for lack of an account.
    for (auto check : cases) {
        check.parameters["token"] = token;
        EXPECT_EQ(callKey("PublishComment", check.parameters).result->errcode, check.errcode) << check.parameters.dump();
    }
    EXPECT_EQ(static_cast<std::size_t>(loadVideo()->commentCount), comments);
    // 399 characters pass where 400 were refused, which pins the limit. This comes after the count
    // check because it does add a comment.
    EXPECT_TRUE(callKey("PublishComment", {{"vid", vid}, {"content", std::string(399, 'a')}, {"token", token}})
                    .result->success);
}

}  // namespace
