// The play screen's first row: the uploader strip with its right-end items
// and favour toggle, the description and tags, and the optimistic follow and
// favour actions against stubbed replies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSAttributedString.h"
#include "NSNotificationCenter.h"
#include "TextAttributes.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVPlayDiscussSubtitleCell.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/ZUVVideoTagsView.h"

namespace {

// The viewer and the uploader differ, so a query carrying the wrong one of the two ids would show
// up in the follow test.
constexpr int64_t kInfoViewer = 501;
constexpr int64_t kInfoUploader = 777;
constexpr int64_t kInfoVid = 4242;

class PlayViedoInfoCellTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        ZUVLoginToken::setLoginToken("tok-501", kInfoViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        // There is no table view here, so the cell gets its frame by hand and goes straight into
        // the window.
        cell = ZUVBaseCell::cellFromTableView<ZUVPlayViedoInfoCell>(nullptr);
        cell->setFrame(CGRectMake(0, 0, 375, 200));
        window->addSubview(cell);
        video = ZUVViedoInfo::create();
        video->vid = kInfoVid;
        video->uid = kInfoUploader;
        video->userNick = "阿星";
        video->playCount = 12345;
        video->favorCount = 3;
        cell->setItem(video);
        // Starts with the plain follow button at the right end. The arguments are whether to show
        // it and whether the uploader is already followed; a third one asks for the private
        // picture.
        strip()->showButtonFollow(true, false);
        window->layoutIfNeeded();
    }

    void TearDown() override {
        // The favour test registers this fixture with a block that refers to a local vector.
        // Without the removal, a later notification would call a block whose vector is gone.
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        // The cell is used without a null check, so a test that drops it has to put another in its
        // place.
        cell->removeFromSuperview();
        LoginServiceTestFixture::TearDown();
    }

    std::shared_ptr<ZUVViedoPersonInfoView> strip() const { return cell->infoPersonView(); }
    std::shared_ptr<ZUVCollectionVideoView> toggle() const { return strip()->viewCollection(); }

    size_t requestsTo(const std::string& key) const {
        size_t count = 0;
        for (const auto& request : stubs->requests()) count += request.url.path() == "/qvapi/" + key;
        return count;
    }

    // Later matches overwrite earlier ones, so this gives the newest request's query, or an empty
    // string if none was sent.
    std::string lastQueryTo(const std::string& key) const {
        std::string query;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) query = request.url.query();
        return query;
    }

    // The description's line spacing; 0 for plain text.
    double lineSpacing() const {
        // Text without a paragraph style reports 0 as well, so 0 stands for plain or missing text
        // and a positive value shows that a style was applied.
        auto text = cell->labelDescViedo()->attributedText();
        if (!text || text->length() == 0) return 0;
        auto style = TextAttributes::paragraphStyle(text->attributesAtIndex(0));
        return style ? style->lineSpacing : 0;
    }

    std::shared_ptr<ZUVPlayViedoInfoCell> cell;
    std::shared_ptr<ZUVViedoInfo> video;
    int refills = 0;
};

// --- The strip and its toggle.

TEST_F(PlayViedoInfoCellTest, TheRightEndItemSwitchesWithoutLeftoverConstraints) {
    auto person = strip();
    // These are lambdas so that each check reads the frames of the latest layout. The strip's
    // content ends 10 points inside its right edge.
    auto followLeft = [&] { return CGRectGetMinX(person->buttonFollow()->frame()); };
    auto toggleRight = [&] { return CGRectGetMaxX(toggle()->frame()); };
    auto endRight = [&] { return person->bounds().size.width - 10; };

    EXPECT_FALSE(person->buttonFollow()->isHidden());
    EXPECT_TRUE(person->buttonCareCancle()->isHidden());
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(person->buttonFollow()->frame()), endRight());
    // The toggle hangs 5 points left of whichever item stands at the right end, so it has to be
    // tied anew each time that item changes.
    EXPECT_DOUBLE_EQ(toggleRight(), followLeft() - 5);

    // The private picture takes the follow button's place. It is 25 points wide, and the toggle
    // moves to stand beside it.
    person->showButtonFollow(false, false, true);
    window->layoutIfNeeded();
    EXPECT_FALSE(person->imageViewPrivate()->isHidden());
    EXPECT_TRUE(person->buttonFollow()->isHidden());
    EXPECT_DOUBLE_EQ(person->imageViewPrivate()->frame().size.width, 25);
    EXPECT_DOUBLE_EQ(toggleRight(), CGRectGetMinX(person->imageViewPrivate()->frame()) - 5);

    // Back to the follow button: only the newest constraints hold.
    person->showButtonFollow(true, true, true);
    window->layoutIfNeeded();
    // The private picture was asked for again, yet the follow button wins when both are requested.
    EXPECT_TRUE(person->imageViewPrivate()->isHidden());
    EXPECT_FALSE(person->buttonCareCancle()->isHidden());
    // The button for a followed uploader covers the same spot as the follow button, so the
    // toggle's position does not depend on which of the two is visible.
    EXPECT_EQ(person->buttonCareCancle()->frame(), person->buttonFollow()->frame());
    EXPECT_DOUBLE_EQ(toggleRight(), followLeft() - 5);

    person->showButtonFollow(false, false);
    window->layoutIfNeeded();
    EXPECT_TRUE(person->imageViewPrivate()->isHidden());
    // With nothing at the right end the toggle moves to the edge itself, and its width must stay
    // 50.
    EXPECT_DOUBLE_EQ(toggleRight(), endRight());
    EXPECT_DOUBLE_EQ(toggle()->frame().size.width, 50);
}

TEST_F(PlayViedoInfoCellTest, TheToggleShowsBothLooksAndLeavesTapsToItsHost) {
    auto view = toggle();
    // The second argument is whether to animate, so this look can be read after a layout alone.
    // The corner shrinks to the right half of the 50-point toggle, from x = 25.
    view->setVideoCollectionEnabled(true, false);
    window->layoutIfNeeded();
    EXPECT_EQ(view->viewCorner()->frame(), CGRectMake(25, 0, 25, 25));
    EXPECT_EQ(view->imageViewIconSelected()->alpha(), 1);
    EXPECT_EQ(view->labelDesc()->alpha(), 0);

    view->setVideoCollectionEnabled(false, true);
    // The animated change to the wide look is finished once its duration has passed.
    advance(ZUVCollectionVideoView::kAnimationDuration);
    window->layoutIfNeeded();
    EXPECT_EQ(view->viewCorner()->frame(), CGRectMake(0, 0, 50, 25));
    EXPECT_EQ(view->imageViewIconNormal()->alpha(), 1);
    EXPECT_EQ(view->labelDesc()->alpha(), 1);

    // No block: a tap does nothing, not even to the look.
    view->clickView();
    EXPECT_FALSE(view->videoCollectionEnabled());
    std::shared_ptr<ZUVCollectionVideoView> tapped;
    // The block receives the toggle that was tapped. The look stays as it was afterwards, because
    // the host has to change it through setVideoCollectionEnabled.
    view->setBlockClick([&](const auto& sender) { tapped = sender; });
    view->clickView();
    EXPECT_EQ(tapped, view);
    EXPECT_FALSE(view->videoCollectionEnabled());
}

// --- Filling the cell.

TEST_F(PlayViedoInfoCellTest, FillingShowsTheRecordAndIgnoresOtherObjects) {
    EXPECT_EQ(strip()->labelName()->text(), "阿星");
    // 12345 is 1.2345 units of ten thousand, shown with two decimals.
    EXPECT_EQ(strip()->labelNumberPlay()->text(), "1.23万次播放");
    EXPECT_TRUE(strip()->imageViewVip()->isHidden());

    // A wrong type leaves both the record and the labels alone, whereas null further down is
    // accepted and clears them.
    cell->setItem(ZUVVideoLabel::create());
    EXPECT_EQ(cell->item(), video);
    EXPECT_EQ(strip()->labelName()->text(), "阿星");

    cell->setItem(nullptr);
    EXPECT_EQ(cell->item(), nullptr);
    EXPECT_EQ(strip()->labelName()->text(), "");
    EXPECT_EQ(strip()->labelTime()->text(), "");
    // Without a record the play count reads as zero instead of going blank.
    EXPECT_EQ(strip()->labelNumberPlay()->text(), "0次播放");
    EXPECT_EQ(cell->labelDescViedo()->text(), "");
}

TEST_F(PlayViedoInfoCellTest, OneLineStaysPlainLongTextGetsLineSpacingAndTagsTakeRoomOnlyWhenThere) {
    // Spaces and line breaks around the description are trimmed before it is shown, and a text
    // that fits one line gets no paragraph style.
    video->des = "  \n 短描述 \n";
    cell->setItem(video);
    EXPECT_EQ(cell->labelDescViedo()->text(), "短描述");
    EXPECT_EQ(lineSpacing(), 0);

    // 400 characters cannot fit on one line of a 375-point cell, so this takes the styled path.
    // The text itself must come through unchanged.
    video->des = std::string(400, 'x');
    cell->setItem(video);
    EXPECT_EQ(lineSpacing(), 1);
    EXPECT_EQ(cell->labelDescViedo()->text(), std::string(400, 'x'));

    window->layoutIfNeeded();
    // Without tags their view collapses to no height and the separator hangs 20 points below the
    // description.
    EXPECT_DOUBLE_EQ(cell->viewVideoTags()->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMinY(cell->viewSep()->frame()), CGRectGetMaxY(cell->labelDescViedo()->frame()) + 20);

    // One label is enough to give the tag view its 30 points. The separator then hangs 15 points
    // below the tags instead.
    video->labels = {ZUVVideoLabel::create()};
    cell->setItem(video);
    window->layoutIfNeeded();
    EXPECT_EQ(cell->viewVideoTags()->labels().size(), 1u);
    EXPECT_DOUBLE_EQ(cell->viewVideoTags()->frame().size.height, 30);
    EXPECT_DOUBLE_EQ(CGRectGetMinY(cell->viewSep()->frame()), CGRectGetMaxY(cell->viewVideoTags()->frame()) + 15);
}

// --- Following.

TEST_F(PlayViedoInfoCellTest, AFollowStandsOnSuccessAndRefusesASecondTapMeanwhile) {
    // A follow takes the relation from 2 to 3 at once, and a failure has to bring back exactly 2.
    video->userRelation = 2;
    answer("FollowUser", StubbedReply::json({{"errcode", 0}}));
    cell->changeFollowStatus([&] { ++refills; });
    // The loop has not run yet, so the relation, the busy flag and the swapped buttons are all set
    // before any reply.
    EXPECT_EQ(video->userRelation, 3);
    EXPECT_TRUE(video->followIng);
    EXPECT_TRUE(strip()->buttonFollow()->isHidden());
    EXPECT_FALSE(strip()->buttonCareCancle()->isHidden());

    // While followIng is set, another tap shows the busy toast and leaves the relation alone. The
    // request count below shows that it sent nothing.
    cell->changeFollowStatus([&] { ++refills; });
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kFollowBusyText);

    runUntilIdle();
    EXPECT_EQ(requestsTo("FollowUser"), 1u);
    // The id sent is the uploader's, while the viewer is identified by the token.
    EXPECT_NE(lastQueryTo("FollowUser").find("uid=777"), std::string::npos);
    EXPECT_NE(lastQueryTo("FollowUser").find("token=tok-501"), std::string::npos);
    EXPECT_FALSE(video->followIng);
    EXPECT_EQ(video->userRelation, 3);
    // This flag belongs to a follow that succeeded; the failure test expects it to be false.
    EXPECT_TRUE(video->followBecauseOneClick);
    EXPECT_EQ(refills, 0);
}

TEST_F(PlayViedoInfoCellTest, AFailedFollowIsUndoneWithItsToast) {
    // The first reply carries a message of its own, but the toast expected below is the cell's
    // fixed text in both cases.
    const StubbedReply replies[] = {StubbedReply::json({{"errcode", -1}, {"errmsg", "no"}}),
                                    StubbedReply::failure(URLErrorKind::NotConnectedToInternet)};
    for (const auto& reply : replies) {
        // The relation and the counter are reset so that the second failure is judged from the
        // same start as the first.
        video->userRelation = 2;
        refills = 0;
        answer("FollowUser", reply);
        cell->changeFollowStatus([&] { ++refills; });
        runUntilIdle();
        EXPECT_FALSE(video->followIng);
        EXPECT_EQ(video->userRelation, 2);
        EXPECT_FALSE(video->followBecauseOneClick);
        EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kFollowFailedText);
        EXPECT_EQ(refills, 1);
    }
}

TEST_F(PlayViedoInfoCellTest, AFollowReplyAfterTheCellIsGoneStillEndsTheRequestOnTheRecord) {
    // A refusal is used because it needs an undo: the relation has to return to the 0 it had in
    // SetUp even though no cell is left to show it.
    answer("FollowUser", StubbedReply::json({{"errcode", -1}}));
    cell->changeFollowStatus([&] { ++refills; });
    cell->removeFromSuperview();
    // The window let go in the line before, so this drops the test's own hold on the cell. The
    // fixture still holds the record.
    cell.reset();
    runUntilIdle();
    EXPECT_FALSE(video->followIng);
    EXPECT_EQ(video->userRelation, 0);
    EXPECT_EQ(refills, 0);
    // TearDown calls into the cell without checking it, so it needs one here.
    cell = ZUVBaseCell::cellFromTableView<ZUVPlayViedoInfoCell>(nullptr);
}

// --- Favouring.

TEST_F(PlayViedoInfoCellTest, AFavourIsAnnouncedWithTheRecord) {
    std::vector<ValueMap> notes;
    // Keeps each notification's contents for the checks below. The fixture is the observer, which
    // lets TearDown remove it.
    NSNotificationCenter::defaultCenter()->addObserver(
        this, ZUVPlayViedoInfoCell::kCountFavorNotification,
        [&](const auto& note) { notes.push_back(note->userInfo()); });
    answer("VideoFavor", StubbedReply::json({{"errcode", 0}}));
    cell->changeFavorStatus([&] { ++refills; });
    // The flag, the count (3 + 1 = 4) and the toggle's look change with the tap, before the reply.
    EXPECT_TRUE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 4);
    EXPECT_TRUE(toggle()->videoCollectionEnabled());

    cell->changeFavorStatus([&] { ++refills; });
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kFavorBusyText);

    runUntilIdle();
    EXPECT_EQ(requestsTo("VideoFavor"), 1u);
    EXPECT_NE(lastQueryTo("VideoFavor").find("vid=4242"), std::string::npos);
    EXPECT_FALSE(video->favorIng);
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kFavorDoneText);
    // One favour gives one notification, and the refused second tap adds none. The assertion also
    // guards the indexing that follows.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].at("KeyInfo_Vid").json(), kInfoVid);
    EXPECT_EQ(notes[0].at("KeyInfo_IsFavor").json(), true);
    // The notification carries the same record object, so a listener sees its current state and
    // not a copy.
    EXPECT_EQ(notes[0].at("video").objectAs<ZUVViedoInfo>(), video);

    answer("VideoUnFavor", StubbedReply::json({{"errcode", 0}}));
    // Now that the first request has ended, the same call goes the other way: 4 becomes 3 and a
    // second notification says the video is no longer a favourite.
    cell->changeFavorStatus([&] { ++refills; });
    runUntilIdle();
    EXPECT_FALSE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 3);
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kUnfavorDoneText);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].at("KeyInfo_IsFavor").json(), false);
    EXPECT_EQ(refills, 0);
}

TEST_F(PlayViedoInfoCellTest, AFailedFavourOrUnfavourIsUndoneAndTheScreenRefills) {
    answer("VideoFavor", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    cell->changeFavorStatus([&] { ++refills; });
    runUntilIdle();
    EXPECT_FALSE(video->favorFlag);
    EXPECT_FALSE(video->favorIng);
    // The count went from 3 to 4 with the tap and back to 3 with the failure.
    EXPECT_EQ(video->favorCount, 3);
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kFavorFailedText);
    EXPECT_EQ(refills, 1);

    // Unfavouring at a count of 0 stays at 0; the refusal gives one back.
    video->favorFlag = true;
    // Unfavouring cannot take the count below 0, yet the undo still adds one: 0, 0, then 1.
    video->favorCount = 0;
    answer("VideoUnFavor", StubbedReply::json({{"errcode", -3}}));
    cell->changeFavorStatus([&] { ++refills; });
    EXPECT_EQ(video->favorCount, 0);
    // The busy wording follows the request under way, here an unfavour.
    cell->changeFavorStatus([&] { ++refills; });
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kUnfavorBusyText);
    runUntilIdle();
    EXPECT_EQ(requestsTo("VideoUnFavor"), 1u);
    EXPECT_TRUE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 1);
    EXPECT_FALSE(video->favorIng);
    EXPECT_EQ(toast(), ZUVPlayViedoInfoCell::kUnfavorFailedText);
    // One refill for each failed request; the tap refused as busy adds none.
    EXPECT_EQ(refills, 2);
}

TEST_F(PlayViedoInfoCellTest, AReusedCellEndsTheFavourOnTheRecordItWasSentFor) {
    answer("VideoFavor", StubbedReply::json({{"errcode", -1}}));
    cell->changeFavorStatus([&] { ++refills; });
    auto other = ZUVViedoInfo::create();
    // The cell gets another record between the request and its reply, as happens when a table
    // reuses cells. The undo must go to the record the request was sent for, 3 to 4 and back to 3,
    // and leave the new one untouched.
    cell->setItem(other);
    runUntilIdle();
    EXPECT_FALSE(video->favorIng);
    EXPECT_FALSE(video->favorFlag);
    EXPECT_EQ(video->favorCount, 3);
    EXPECT_FALSE(other->favorFlag);
    EXPECT_EQ(other->favorCount, 0);
}

TEST_F(PlayViedoInfoCellTest, TheVipBadgeTapIsRecorded) {
    // This grow value is enough for the badge to have a picture and to take taps, which is checked
    // before the tap is simulated.
    video->growValue = 700;
    cell->setItem(video);
    EXPECT_NE(strip()->imageViewUserVIP()->image(), nullptr);
    EXPECT_TRUE(strip()->imageViewUserVIP()->isUserInteractionEnabled());
    // Calls the tap handler directly, so no touch has to be delivered to the badge.
    cell->event_tapImageViewUserVip();
    runUntilIdle();
    bool recorded = false;
    // Other events may have been sent as well, so it is enough that one query has both the event
    // and the position.
    for (const auto& query : statisticsQueries())
        recorded |= queryValue(query, "e") == ZUVPlayViedoInfoCell::kVipBadgeEvent &&
                    queryValue(query, "pos") == ZUVPlayViedoInfoCell::kVipBadgePosition;
    EXPECT_TRUE(recorded);
}

// --- The comment headers.

TEST_F(PlayViedoInfoCellTest, CommentHeadersShowTheirTexts) {
    // A count of 0 leaves the number out altogether, and above 10000 the number switches to units
    // of ten thousand, as with the play count.
    EXPECT_EQ(ZUVPlayDiscussTitleCell::titleForCommentCount(0), "评论");
    EXPECT_EQ(ZUVPlayDiscussTitleCell::titleForCommentCount(12), "评论 (12)");
    EXPECT_EQ(ZUVPlayDiscussTitleCell::titleForCommentCount(10001), "评论 (1.00万)");
    auto title = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussTitleCell>(nullptr);
    // A new title cell already shows the wording for no comments.
    EXPECT_EQ(title->labelTitle()->text(), "评论");

    auto subtitle = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussSubtitleCell>(nullptr);
    // Stops before the label is used if the cell came without one.
    ASSERT_NE(subtitle->commentTitleLabel(), nullptr);
    // The subtitle has no default wording and stays empty until a name is set.
    EXPECT_EQ(subtitle->commentTitleLabel()->text(), "");
    subtitle->setTitleName(ZUVPlayDiscussSubtitleCell::kHotTitle);
    EXPECT_EQ(subtitle->commentTitleLabel()->text(), "热门评论");
}

}  // namespace
