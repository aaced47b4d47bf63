// Following, favouring and liking from the play screen's views against the
// local server: the catalogue keeps each change, so the video read again
// shows the same counts and flags, and a visitor is refused.
#include <gtest/gtest.h>

#include <memory>

#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DevServerTest.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "VideoActionReplies.h"

namespace {

// Runs the play screen's cell and foot bar against the local server and then reads the video again
// to see what the catalogue kept. Both views work on one shared video object, while loadVideo
// fetches a new one, so the second read shows the server's state and not what the views changed
// locally. The second test skips the views and sends the requests directly to see the refusals.
class VideoActionRepliesTest : public DevServerTest {
protected:
    // The transforms are registered before the first request, as loadVideo takes its reply as a
    // ZUVViedoInfo object and not as raw Json.
    void SetUp() override {
        DevServerTest::SetUp();
        registerResultTransforms();
    }

    // Adds the token when someone is signed in, so that the reply can carry that account's own
    // flags.
    std::shared_ptr<ZUVViedoInfo> loadVideo(int64_t vid) {
        Json parameters = {{"vid", vid}};
        if (auto token = ZUVLoginToken::getToken()) parameters["token"] = *token;
        auto call = callKey("GetVideoInfoWithFirstPage", parameters);
        return call.result->data.objectAs<ZUVViedoInfo>();
    }

    int64_t firstVideo() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos().front().vid; });
    }
};

TEST_F(VideoActionRepliesTest, ActionsFromTheViewsStayInTheCatalogue) {
    signInNewAccount();
    auto video = loadVideo(firstVideo());
    ASSERT_TRUE(video);
    // The counts are copied now, because the views are about to work on this same object.
    const int64_t favours = video->favorCount;
    const int64_t likes = video->likeCount;

    auto cell = ZUVBaseCell::cellFromTableView<ZUVPlayViedoInfoCell>(nullptr);
    cell->setItem(video);
    auto bar = ZUVPlayVideoFootView::create();
    bar->setItem(video);
    int refills = 0;
    // The callbacks are merely counted: for actions the server accepts, none of them may run.
    cell->changeFollowStatus([&] { ++refills; });
    cell->changeFavorStatus([&] { ++refills; });
    bar->changeLikeStatus([&] { ++refills; });
    runUntilIdle();
    EXPECT_EQ(refills, 0);
    EXPECT_FALSE(video->followIng || video->favorIng || video->likeIng);

    auto again = loadVideo(video->vid);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->followFlag());
    EXPECT_TRUE(again->favorFlag);
    EXPECT_EQ(again->favorCount, favours + 1);
    EXPECT_TRUE(again->likeFlag);
    EXPECT_EQ(again->likeCount, likes + 1);

    // The same calls again take the favour and the like back, so the counts return from favours +
    // 1 and likes + 1 to where they began. The follow is left alone.
    cell->changeFavorStatus([&] { ++refills; });
    bar->changeLikeStatus([&] { ++refills; });
    runUntilIdle();
    again = loadVideo(video->vid);
    EXPECT_FALSE(again->favorFlag);
    EXPECT_EQ(again->favorCount, favours);
    EXPECT_FALSE(again->likeFlag);
    EXPECT_EQ(again->likeCount, likes);
    EXPECT_EQ(refills, 0);
}

TEST_F(VideoActionRepliesTest, AVisitorOrAnUnknownVideoIsRefused) {
    const int64_t vid = firstVideo();
    // Has to come before signInNewAccount, while nobody is signed in.
    EXPECT_EQ(callKey("LikeVideo", {{"vid", vid}}).result->errcode, VideoActionReplies::kSignInNeeded);
    const int64_t account = signInNewAccount();
    const std::string token = ZUVLoginToken::getToken().value_or("");
    // The token is valid here, so the refusal is about the target.
    EXPECT_EQ(callKey("VideoFavor", {{"vid", -1}, {"token", token}}).result->errcode,
              VideoActionReplies::kUnknownTarget);
    EXPECT_EQ(callKey("FollowUser", {{"uid", -1}, {"token", token}}).result->errcode,
              VideoActionReplies::kUnknownTarget);
    // Doing it twice is no error and counts once.
    EXPECT_TRUE(callKey("LikeVideo", {{"vid", vid}, {"token", token}}).result->success);
    EXPECT_TRUE(callKey("LikeVideo", {{"vid", vid}, {"token", token}}).result->success);
    EXPECT_TRUE(server->withCatalogue([&](Catalogue& catalogue) { return catalogue.likes(account, vid); }));
}

}  // namespace
