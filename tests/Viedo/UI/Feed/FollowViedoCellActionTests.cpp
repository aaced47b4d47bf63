// The feed row's one-tap favour, like and follow against a real server:
// the optimistic change, the in-flight guard, success, refusal, a broken
// connection, and a row reused or released before the reply.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "FeedRowTest.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UIImage.h"

namespace {

// Drives the row's three toggles through changeFavorStatus, changeLikeStatus and
// changeFollowStatus. Each changes the record at once, marks it as in flight and sends a request;
// runUntilIdle then brings the reply, which either lets the change stand or takes it back. Checks
// placed before runUntilIdle therefore see the optimistic state, and those after it the settled
// one. The answer for a key has to be set before the tap that uses it.
class FollowViedoCellActionTest : public FeedRowTest {
protected:
    enum class Outcome { Done, Refused, Broken };

    // Refused is a complete reply with errcode -1, while Broken cuts the connection before a byte
    // of the body arrives. The row has to treat both as a failure, though they reach it by
    // different paths.
    void answerWith(const std::string& key, Outcome outcome) {
        if (outcome == Outcome::Broken)
            breakConnection(key);
        else
            answer(key, outcome == Outcome::Done ? kDone : kRefused);
    }

    // The block stands for the list that owns the row. It runs once for a failed request and not
    // at all for a success or a tap refused as busy, so blockCalls counts the redraws asked of the
    // owner.
    std::function<void()> countingBlock() {
        return [this] { ++blockCalls; };
    }

    std::shared_ptr<ZUVButtonView> love() const { return row->viewActions()->buttonNumberLove(); }
    std::string likeIcon() const {
        auto image = love()->imageView()->image();
        return image ? image->name() : "";
    }
    std::shared_ptr<ZUVViedoPersonInfoView> strip() const { return row->infoPersonView(); }

    int blockCalls = 0;
};

// --- Favour.

TEST_F(FollowViedoCellActionTest, AFavourStandsIsAnnouncedAndRefusesASecondTapMeanwhile) {
    std::vector<ValueMap> notes;
    // Registering under the fixture lets TearDown remove the observer with its single
    // removeObserver call.
    NSNotificationCenter::defaultCenter()->addObserver(this, ZUVFollowViedoCell::kCountFavorNotification,
                                                       [&](const auto& note) { notes.push_back(note->userInfo()); });
    answer("VideoFavor", kDone);
    video->favorCount = 3;
    // The count goes from 3 to 4 before the server has answered, and the reply must not add to it
    // again.
    row->changeFavorStatus(countingBlock());
    EXPECT_TRUE(video->favorIng);
    EXPECT_TRUE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 4);
    EXPECT_TRUE(strip()->viewCollection()->videoCollectionEnabled());

    // favorIng is still set, so this tap changes nothing and sends nothing: the list of requests
    // below holds one entry and the count stays at 4.
    row->changeFavorStatus(countingBlock());
    EXPECT_EQ(toast(), ZUVFollowViedoCell::kFavorBusyText);
    runUntilIdle();

    auto sent = sentTo("VideoFavor");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].query.find("vid=4242"), std::string::npos);
    EXPECT_NE(sent[0].query.find("token=tok-501"), std::string::npos);
    EXPECT_FALSE(video->favorIng);
    EXPECT_EQ(video->favorCount, 4);
    EXPECT_EQ(toast(), ZUVFollowViedoCell::kFavorDoneText);
    EXPECT_EQ(blockCalls, 0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("KeyInfo_Vid").json(), Json(kVid));
    EXPECT_EQ(notes[0].at("KeyInfo_IsFavor").json(), Json(true));
    EXPECT_EQ(notes[0].at("video").objectAs<ZUVViedoInfo>(), video);

    // Unfavouring from 0 stays at 0.
    clearToast();
    // The favour above left favorFlag set, so the same call now takes the unfavour path and its
    // own key.
    answer("VideoUnFavor", kDone);
    video->favorCount = 0;
    row->changeFavorStatus(countingBlock());
    EXPECT_FALSE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 0);
    // No toast yet, because the result is announced when the reply arrives and not on the tap.
    EXPECT_EQ(toast(), "");
    row->changeFavorStatus(countingBlock());
    EXPECT_EQ(toast(), ZUVFollowViedoCell::kUnfavorBusyText);
    runUntilIdle();
    EXPECT_EQ(sentTo("VideoUnFavor").size(), 1u);
    EXPECT_EQ(toast(), ZUVFollowViedoCell::kUnfavorDoneText);
    // One note for each settled change; the two busy taps added none.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].at("KeyInfo_IsFavor").json(), Json(false));
}

TEST_F(FollowViedoCellActionTest, ARefusedOrBrokenFavourIsTakenBackWithItsToastAndTheOwnersRedraw) {
    struct Case {
        Outcome outcome;
        bool favoured;
        int64_t count;
    };
    // Traced by count: a refused favour goes 0, 1, 0 and a broken one 5, 6, 5. A broken unfavour
    // goes 5, 4, 5, but a refused one from 0 is held at 0 and then gets its one back, ending at 1.
    const std::vector<Case> cases = {{Outcome::Refused, false, 0}, {Outcome::Broken, false, 5},
                                     {Outcome::Refused, true, 0},  {Outcome::Broken, true, 5}};
    for (const auto& c : cases) {
        // The toast of the previous round has to be gone, or it could pass for the one this round
        // expects.
        clearToast();
        blockCalls = 0;
        video->favorFlag = c.favoured;
        video->favorCount = c.count;
        answerWith(c.favoured ? "VideoUnFavor" : "VideoFavor", c.outcome);
        row->changeFavorStatus(countingBlock());
        runUntilIdle();
        SCOPED_TRACE(std::to_string(static_cast<int>(c.outcome)) + (c.favoured ? " unfavour" : " favour"));
        EXPECT_FALSE(video->favorIng);
        EXPECT_EQ(video->favorFlag, c.favoured);
        // An unfavour from 0 stayed at 0, and its failure adds the one back.
        EXPECT_EQ(video->favorCount, c.favoured && c.count == 0 ? 1 : c.count);
        EXPECT_EQ(toast(), c.favoured ? ZUVFollowViedoCell::kUnfavorFailedText : ZUVFollowViedoCell::kFavorFailedText);
        EXPECT_EQ(blockCalls, 1);
        // The row leaves the toggle to the owner, whose redraw reads the record.
        row->resetStatusShowForType(ZUVStatusShowTypeLove);
        EXPECT_EQ(strip()->viewCollection()->videoCollectionEnabled(), c.favoured);
    }
}

// --- Like.

TEST_F(FollowViedoCellActionTest, ALikeShowsAtOnceAndAnUnlikeBackToZeroShowsTheWord) {
    answer("LikeVideo", kDone);
    answer("UnLikeVideo", kDone);
    // Taken before the tap, since the fixture's row is already a subview of the window; the like's
    // animation must add exactly one more.
    const std::size_t windowViews = window->subviews().size();
    row->changeLikeStatus(countingBlock());
    EXPECT_TRUE(video->likeIng);
    EXPECT_EQ(love()->label()->text(), "1");
    EXPECT_EQ(likeIcon(), "videolike_sel");
    EXPECT_TRUE(love()->label()->textColor()->isEqual(*UIColor_Extend::colorWithRGBHex(ZUVViedoActionView::kLikedColor)));
    EXPECT_EQ(window->subviews().size(), windowViews + 1);  // the pop

    // A busy tap must not flip the like back: the record still ends at one like after the reply.
    row->changeLikeStatus(countingBlock());
    EXPECT_EQ(toast(), ZUVFollowViedoCell::kLikeBusyText);
    runUntilIdle();
    auto sent = sentTo("LikeVideo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].query.find("myuid=501"), std::string::npos);
    EXPECT_NE(sent[0].query.find("token=tok-501"), std::string::npos);
    EXPECT_FALSE(video->likeIng);
    EXPECT_TRUE(video->likeFlag);
    EXPECT_EQ(video->likeCount, 1);

    // The busy toast is still up, and the later check for an empty toast would trip over it.
    clearToast();
    // likeFlag is set by now, so this is an unlike: the count goes from 1 to 0 and the label falls
    // back to its word instead of a digit.
    row->changeLikeStatus(countingBlock());
    EXPECT_EQ(love()->label()->text(), "点赞");
    EXPECT_EQ(likeIcon(), "videolike_nor");
    runUntilIdle();
    EXPECT_EQ(sentTo("UnLikeVideo").size(), 1u);
    EXPECT_EQ(video->likeCount, 0);
    EXPECT_EQ(toast(), "");  // a like shows no toast
    EXPECT_EQ(blockCalls, 0);
}

TEST_F(FollowViedoCellActionTest, AFailedLikeIsTakenBackSilentlyAndTheRedrawShowsZero) {
    for (Outcome outcome : {Outcome::Refused, Outcome::Broken}) {
        blockCalls = 0;
        video->likeFlag = false;
        video->likeCount = 0;
        // Fills the row again from the reset record, so that the second round does not start from
        // what the first one left on screen.
        row->setItem(video);
        answerWith("LikeVideo", outcome);
        row->changeLikeStatus(countingBlock());
        runUntilIdle();
        EXPECT_FALSE(video->likeIng);
        EXPECT_FALSE(video->likeFlag);
        EXPECT_EQ(video->likeCount, 0);
        EXPECT_EQ(blockCalls, 1);
        EXPECT_EQ(toast(), "");
        // Plays the owner's part after the block has run. This redraw prints the bare count, so
        // zero reads "0" here, unlike the word shown after a tap that unlikes.
        row->resetStatusShowForType(ZUVStatusShowTypeLike);
        EXPECT_EQ(love()->label()->text(), "0");
        EXPECT_EQ(likeIcon(), "videolike_nor");
    }
    // A failed unlike puts the like back.
    video->likeFlag = true;
    video->likeCount = 7;
    answerWith("UnLikeVideo", Outcome::Refused);
    row->changeLikeStatus(countingBlock());
    // The count drops from 7 to 6 on the tap, and the refusal brings it back to 7.
    EXPECT_EQ(video->likeCount, 6);
    runUntilIdle();
    EXPECT_TRUE(video->likeFlag);
    EXPECT_EQ(video->likeCount, 7);
    row->resetStatusShowForType(ZUVStatusShowTypeLike);
    EXPECT_EQ(love()->label()->text(), "7");
    EXPECT_EQ(likeIcon(), "videolike_sel");
}

// --- Follow.

TEST_F(FollowViedoCellActionTest, AOneTapFollowOfAFollowerMakesItMutual) {
    // Relation 2 still offers the follow button; following from it gives 3, not 1, so the part
    // that was already there is kept.
    video->userRelation = 2;
    row->setItem(video);
    answer("FollowUser", kDone);
    std::vector<ValueMap> notes;
    NSNotificationCenter::defaultCenter()->addObserver(this, "KeyNotification_FollowUnFollow",
                                                       [&](const auto& note) { notes.push_back(note->userInfo()); });
    row->changeFollowStatus(countingBlock());
    EXPECT_EQ(video->userRelation, 3);
    EXPECT_TRUE(video->followIng);
    // This mark makes the strip show the followed button. With relation 3 alone both buttons would
    // be hidden.
    EXPECT_TRUE(video->followBecauseOneClick);
    EXPECT_TRUE(strip()->buttonFollow()->isHidden());
    EXPECT_FALSE(strip()->buttonCareCancle()->isHidden());
    row->changeFollowStatus(countingBlock());
    EXPECT_EQ(toast(), ZUVFollowViedoCell::kFollowBusyText);
    runUntilIdle();

    auto sent = sentTo("FollowUser");
    ASSERT_EQ(sent.size(), 1u);
    // The request names the uploader (777), not the video.
    EXPECT_NE(sent[0].query.find("uid=777"), std::string::npos);
    EXPECT_FALSE(video->followIng);
    EXPECT_EQ(video->userRelation, 3);
    EXPECT_EQ(blockCalls, 0);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("KeyInfo_Uid").json(), Json(kUploader));
}

TEST_F(FollowViedoCellActionTest, AFailedFollowReturnsTheRelationAndTheCareRedrawShowsFollowAgain) {
    for (Outcome outcome : {Outcome::Refused, Outcome::Broken}) {
        clearToast();
        blockCalls = 0;
        // The relation starts at 2 and not 0, so a rollback that simply cleared it would be
        // caught.
        video->userRelation = 2;
        video->followBecauseOneClick = false;
        row->setItem(video);
        answerWith("FollowUser", outcome);
        row->changeFollowStatus(countingBlock());
        runUntilIdle();
        EXPECT_FALSE(video->followIng);
        EXPECT_EQ(video->userRelation, 2);
        EXPECT_FALSE(video->followBecauseOneClick);
        EXPECT_EQ(toast(), ZUVFollowViedoCell::kFollowFailedText);
        EXPECT_EQ(blockCalls, 1);
        // The relation is back at 2 and the mark is cleared, so the redraw has what it needs to
        // bring the follow button back.
        row->resetStatusShowForType(ZUVStatusShowTypeCare);
        EXPECT_FALSE(strip()->buttonFollow()->isHidden());
        EXPECT_TRUE(strip()->buttonCareCancle()->isHidden());
    }
}

// --- Rows that moved on before the reply.

TEST_F(FollowViedoCellActionTest, AReusedRowLeavesItsNewVideoAloneAndTheSentRecordIsSettled) {
    answer("VideoFavor", kRefused);
    answer("LikeVideo", kRefused);
    answer("FollowUser", kRefused);
    video->favorCount = 2;
    video->likeCount = 2;
    // Three requests are in flight together. Each action has a flag of its own, so one does not
    // block the others.
    row->changeFavorStatus(countingBlock());
    row->changeLikeStatus(countingBlock());
    row->changeFollowStatus(countingBlock());

    auto next = makeVideo(99);
    next->favorCount = 8;
    next->likeCount = 8;
    // The row changes its record while the replies are pending. Each reply has to settle the
    // record that was tapped, not the one the row shows when it arrives.
    row->setItem(next);
    runUntilIdle();

    EXPECT_FALSE(video->favorIng || video->likeIng || video->followIng);
    EXPECT_FALSE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 2);
    EXPECT_FALSE(video->likeFlag);
    EXPECT_EQ(video->likeCount, 2);
    EXPECT_EQ(video->userRelation, 0);
    // A rollback applied to the row's current record would leave 7 here.
    EXPECT_EQ(next->favorCount, 8);
    EXPECT_EQ(next->likeCount, 8);
    EXPECT_FALSE(next->favorFlag || next->likeFlag || next->followBecauseOneClick);
    // The row is alive: its owner still hears of each failure.
    EXPECT_EQ(blockCalls, 3);
}

TEST_F(FollowViedoCellActionTest, AReleasedRowStillSettlesTheRecordAndTheFavourIsStillAnnounced) {
    int notes = 0;
    NSNotificationCenter::defaultCenter()->addObserver(this, ZUVFollowViedoCell::kCountFavorNotification,
                                                       [&](const auto&) { ++notes; });
    // One success, one refusal and one broken connection, so that each way a request can end is
    // met without a row.
    answer("VideoFavor", kDone);
    answer("LikeVideo", kRefused);
    breakConnection("FollowUser");
    row->changeFavorStatus(countingBlock());
    row->changeLikeStatus(countingBlock());
    row->changeFollowStatus(countingBlock());
    // The window and the fixture each hold the row; both references must go for it to be released
    // before the replies come.
    row->removeFromSuperview();
    row.reset();
    runUntilIdle();

    EXPECT_FALSE(video->favorIng || video->likeIng || video->followIng);
    EXPECT_TRUE(video->favorFlag);  // the favour stood
    EXPECT_EQ(video->favorCount, 1);
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(video->likeFlag);  // the like and the follow were taken back
    EXPECT_EQ(video->likeCount, 0);
    EXPECT_EQ(video->userRelation, 0);
    EXPECT_FALSE(video->followBecauseOneClick);
    // Two requests failed, yet the block stays silent, because the row that would call it is gone.
    // The reused row above, still alive, did report its failures.
    EXPECT_EQ(blockCalls, 0);
    EXPECT_EQ(toast(), "");

    // The next row can act on the record at once.
    row = ZUVBaseCell::cellFromTableView<ZUVFollowViedoCell>(nullptr);
    // Had likeIng been left set on the record, the tap below would be refused as busy and send
    // nothing.
    row->setItem(video);
    answer("LikeVideo", kDone);
    row->changeLikeStatus(countingBlock());
    runUntilIdle();
    // The refused like of the first row and this one.
    EXPECT_EQ(sentTo("LikeVideo").size(), 2u);
    EXPECT_TRUE(video->likeFlag);
}

}  // namespace
