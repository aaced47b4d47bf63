// The play screen: the loading row, the four sections of a full reply and
// their rows, a reply without a play URL, a gone video (-5) from a list and
// from the related strip, and the stack trimming when related videos are
// opened one after another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../App/RouterTestFixture.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVNavigationBar.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "PlayScreenReply.h"
#include "PlayScreenTest.h"
#include "Reachability.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/Info/ZUVPlayDiscussSubtitleCell.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayViedoInfoLoadingCell.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerTypes.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIMenuController.h"

namespace {

using PlayControllerTest = PlayScreenTest;

// The answer is stubbed before the screen opens and arrives kReplyDelay later, which leaves a span
// in which the loading state can be checked. Until then the table has one section with one row;
// afterwards it has four sections.
TEST_F(PlayControllerTest, TheLoadingRowThenTheFourSectionsOfAFullReply) {
    PlayScreenReply reply;
    answerVideo(reply.json());
    auto play = openFromList();
    const double height = play->heightPlayView();
    // The video area keeps the video's proportions at the screen's width: 375 * 360 / 640 =
    // 210.9375 points. It is known before the reply, and the same height is compared again once
    // the reply is in.
    EXPECT_DOUBLE_EQ(height, 375.0 * 360 / 640);
    EXPECT_TRUE(play->isLoadinginfo());
    EXPECT_EQ(sections(play), 1);
    EXPECT_EQ(rows(play, 0), 1);
    EXPECT_TRUE(cellAt<ZUVPlayViedoInfoLoadingCell>(play, 0, 0));
    EXPECT_DOUBLE_EQ(play->heightForRowAtIndexPath(play->tableView(), {0, 0}), 115);
    EXPECT_TRUE(play->footInputView()->isHidden());

    advance(kReplyDelay);
    EXPECT_FALSE(play->isLoadinginfo());
    EXPECT_TRUE(play->hasLoadInfo);
    ASSERT_EQ(sections(play), 4);
    EXPECT_EQ(rows(play, ZUVPlayController::SectionInfo), 1) << "no reward strip";
    EXPECT_EQ(rows(play, ZUVPlayController::SectionRelated), 1);
    EXPECT_EQ(rows(play, ZUVPlayController::SectionDiscussTitle), 1);
    // Row 0 is the hot sub-title, rows 1 to 3 the hot comments, row 4 the newest sub-title and
    // rows 5 to 14 the ten newest comments, fifteen in all. The indexes used further down follow
    // from this order.
    EXPECT_EQ(rows(play, ZUVPlayController::SectionDiscuss), 10 + 5) << "three hot comments between two sub-titles";
    EXPECT_DOUBLE_EQ(play->heightPlayView(), height) << "the reply does not move the video area";

    auto info = cellAt<ZUVPlayViedoInfoCell>(play, 0, 0);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->item(), play->infoViedo());
    auto related = cellAt<ZUVPlayRelatedRecommendCell>(play, 1, 0);
    ASSERT_TRUE(related);
    EXPECT_DOUBLE_EQ(play->heightForRowAtIndexPath(play->tableView(), {1, 0}), ZUVPlayRelatedRecommendCell::heightRelated());
    auto title = cellAt<ZUVPlayDiscussTitleCell>(play, 2, 0);
    ASSERT_TRUE(title);
    // The title shows the video's total comment count, not the number of comments the page
    // brought: 25 against three hot and ten newest ones.
    EXPECT_EQ(title->labelTitle()->text(), "评论 (25)");
    EXPECT_DOUBLE_EQ(play->heightForRowAtIndexPath(play->tableView(), {2, 0}), 35);

    auto hot = cellAt<ZUVPlayDiscussSubtitleCell>(play, 3, 0);
    auto newest = cellAt<ZUVPlayDiscussSubtitleCell>(play, 3, 4);
    ASSERT_TRUE(hot && newest);
    EXPECT_DOUBLE_EQ(play->heightForRowAtIndexPath(play->tableView(), {3, 0}), 20);
    auto firstHot = cellAt<ZUVPlayDiscussCell>(play, 3, 1);
    auto firstNewest = cellAt<ZUVPlayDiscussCell>(play, 3, 5);
    auto lastNewest = cellAt<ZUVPlayDiscussCell>(play, 3, 14);
    ASSERT_TRUE(firstHot && firstNewest && lastNewest);
    EXPECT_EQ(firstHot->item()->cid, 70000);
    EXPECT_EQ(firstNewest->item()->cid, 70100);
    EXPECT_EQ(lastNewest->item()->cid, 70109);
    EXPECT_GT(play->heightForRowAtIndexPath(play->tableView(), {3, 7}), 60) << "a reply's row holds its quote";
    // The way back from a comment to its row has to add what stands above it: 1 sub-title + 3 hot
    // comments + 1 sub-title + index 2 = row 7.
    EXPECT_EQ(play->rowForDiscuss(play->arrayDiscusses[2]), 7);

    EXPECT_FALSE(play->footInputView()->isHidden());
    EXPECT_EQ(play->viedomaskView()->item(), play->infoViedo());
    // The header view is set on the table only after a delay of its own following the reply, so
    // the clock must move on before the header and footer are compared.
    advance(ZUVPlayController::kHeaderLayoutDelay);
    EXPECT_EQ(play->tableView()->tableHeaderView(), play->headerView());
    EXPECT_EQ(play->tableView()->tableFooterView(), nullptr) << "comments: no footer view";
}

// Two hot comments are too few for a hot part, so both sub-titles vanish as well and the section
// holds just the ten newest, starting with 70100 at row 0. An empty related strip gives its
// section zero rows but keeps the section, so the comments stay in section 3.
TEST_F(PlayControllerTest, WithoutThreeHotCommentsTheLatestAreAllThereIsAndNoCommentsShowTheSofaView) {
    PlayScreenReply reply;
    reply.hotComments = 2;
    reply.related = 0;
    answerVideo(reply.json());
    auto play = openFromList();
    advance(kReplyDelay);
    EXPECT_EQ(rows(play, ZUVPlayController::SectionRelated), 0);
    EXPECT_EQ(rows(play, ZUVPlayController::SectionDiscuss), 10);
    EXPECT_EQ(cellAt<ZUVPlayDiscussCell>(play, 3, 0)->item()->cid, 70100);

    // With a count of 0 the title drops its brackets, and the table's footer is the view for a
    // video without comments instead of nullptr.
    reply.hotComments = 0;
    reply.comments = 0;
    reply.commentCount = 0;
    answerVideo(reply.json());
    auto second = openFromList(3002);
    advance(kReplyDelay + ZUVPlayController::kHeaderLayoutDelay);
    EXPECT_EQ(rows(second, ZUVPlayController::SectionDiscuss), 0);
    EXPECT_EQ(cellAt<ZUVPlayDiscussTitleCell>(second, 2, 0)->labelTitle()->text(), "评论");
    EXPECT_EQ(second->tableView()->tableFooterView(), second->footerNoDiscussView());
}

// The exchange itself succeeds here; the empty play URL alone makes the screen fail. No section is
// left to carry a message, so the failed view becomes the table's footer, and both the header view
// and the foot bar stay away.
TEST_F(PlayControllerTest, AReplyWithoutAPlayUrlShowsTheFailedViewAndNoFootBar) {
    PlayScreenReply reply;
    reply.mp4Url = "";
    answerVideo(reply.json());
    auto play = openFromList();
    advance(kReplyDelay + ZUVPlayController::kHeaderLayoutDelay);
    EXPECT_EQ(sections(play), 0);
    EXPECT_TRUE(play->footInputView()->isHidden());
    EXPECT_EQ(play->tableView()->tableHeaderView(), nullptr);
    EXPECT_EQ(play->tableView()->tableFooterView(), play->loadFailedView());
    EXPECT_EQ(play->loadFailedView()->labelDesc->text(), ZUVPlayController::kNoNetworkText);
}

// What happens to a gone video depends on how its screen was opened. Coming from a list the screen
// stays, loses its report button and still shows four sections, because the record handed over by
// the list has a play URL although the reply's data is null.
TEST_F(PlayControllerTest, AGoneVideoFromAListIsMarkedAndStays) {
    answerVideo({{"errcode", ZUVPlayController::kVideoGoneErrcode}, {"errmsg", "gone"}, {"data", nullptr}});
    auto play = openFromList();
    EXPECT_TRUE(play->navBar()->rightView()) << "the report button";
    // The extra second is longer than the half second after which a related video's screen would
    // pop, so finding this one still on top proves that it stays.
    advance(kReplyDelay + 1);
    EXPECT_TRUE(play->notExistVideo());
    EXPECT_FALSE(play->navBar()->rightView());
    EXPECT_EQ(top<ZUVPlayController>(), play);
    EXPECT_EQ(sections(play), 4) << "the list's record keeps its play URL";
    EXPECT_EQ(play->loadFailedView()->labelDesc->text(), ZUVPlayController::kVideoGoneText);
}

TEST_F(PlayControllerTest, AGoneRelatedVideoPopsItselfHalfASecondLaterWithItsToast) {
    PlayScreenReply reply;
    answerVideo(reply.json());
    auto play = openFromList();
    advance(kReplyDelay);

    // The new answer is stubbed only after the first screen has its reply; stubbed earlier, it
    // would make the list's video the gone one.
    answerVideo({{"errcode", ZUVPlayController::kVideoGoneErrcode}, {"errmsg", "gone"}, {"data", nullptr}});
    play->openRelatedVideo(play->infoViedo()->relatedVideos[0], {0, 0});
    advance(0.1);
    // Held weakly so that the test does not keep the related screen alive once the navigation
    // stack lets go of it.
    std::weak_ptr<ZUVPlayController> related = top<ZUVPlayController>();
    ASSERT_NE(related.lock(), play);
    EXPECT_TRUE(related.lock()->pushFromSamePlayController);
    EXPECT_EQ(related.lock()->route, "A01");
    // The reply is in after this step, yet the pop waits another kGonePopDelay. The two checks
    // around that delay show that the screen goes neither at once nor late.
    advance(kReplyDelay);
    EXPECT_EQ(top<ZUVPlayController>(), related.lock()) << "still there before half a second";
    advance(ZUVPlayController::kGonePopDelay);
    EXPECT_EQ(toast(), ZUVPlayController::kVideoGoneText);
    EXPECT_EQ(top<ZUVPlayController>(), play) << "popped without animation";
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the list's screen and its play screen";

    // A failed exchange pops too, with its own toast.
    answerVideo({});
    // A transport failure has no JSON body, so it is stubbed on the request's path instead of
    // through answerVideo.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoInfoWithFirstPage"),
                StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    play->openRelatedVideo(play->infoViedo()->relatedVideos[1], {0, 1});
    // The wait covers 0.1 for opening the screen, the pop delay and 0.1 to spare; unlike the JSON
    // answers, this failure needs no kReplyDelay.
    advance(0.1 + ZUVPlayController::kGonePopDelay + 0.1);
    EXPECT_EQ(toast(), ZUVPlayController::kLoadFailedText);
    EXPECT_EQ(top<ZUVPlayController>(), play);
}

// Opening related videos in a row must not pile up screens. Each new screen lies on top of the old
// one until its reply arrives, then the old one is taken out from below it. After three steps the
// stack still holds two controllers, where plain pushing would leave five: the list, the first
// play screen and three related ones.
TEST_F(PlayControllerTest, RelatedVideosReplaceTheScreenBelowWithoutStoppingThePlayer) {
    PlayScreenReply reply;
    answerVideo(reply.json());
    // A weak pointer, because a strong one would keep the first play screen alive and the final
    // check that it was released could never hold.
    std::weak_ptr<ZUVPlayController> fromList = openFromList();
    advance(kReplyDelay);

    for (int step = 0; step < 3; ++step) {
        auto previous = top<ZUVPlayController>();
        // The reply has to carry the id of the video about to be opened, so it is rebuilt in each
        // step from the related video that gets tapped.
        reply.vid = previous->infoViedo()->relatedVideos[0]->vid;
        answerVideo(reply.json());
        previous->openRelatedVideo(previous->infoViedo()->relatedVideos[0], {0, 0});
        advance(0.1);
        auto opened = top<ZUVPlayController>();
        ASSERT_NE(opened, previous);
        // The related screen plays its video before its reply is in.
        opened->clickHeaderPlayViedo();
        EXPECT_EQ(ZUVPlayerView::sharedPlayerView()->infoPlay(), opened->infoViedo());
        // Counting starts after the new screen has taken over the shared player, so just the stops
        // caused by removing the old screen are seen.
        playerStops = 0;
        std::weak_ptr<ZUVPlayController> replaced = previous;
        // The test's own strong pointer must go before the reply arrives. Otherwise the old screen
        // would outlive its removal from the stack, and the check on expired() would fail because
        // of the test itself.
        previous.reset();
        if (step == 0) {
            EXPECT_EQ(navigation->viewControllers().size(), 3u) << "until the reply is in";
        }

        advance(kReplyDelay);
        ASSERT_EQ(navigation->viewControllers().size(), 2u) << "step " << step;
        EXPECT_EQ(navigation->viewControllers()[0], first);
        EXPECT_EQ(navigation->viewControllers()[1], opened);
        // An expired pointer means the old screen's destructor has run. The two player checks that
        // follow therefore include whatever that destructor does: the player is shared, and by now
        // it plays the new screen's video.
        EXPECT_TRUE(replaced.expired()) << "the screen below is released";
        EXPECT_EQ(playerStops, 0) << "releasing it leaves the shared player alone";
        EXPECT_NE(ZUVPlayerView::sharedPlayerView()->state(), ZUVPlayerStateStopped);
    }
    EXPECT_TRUE(fromList.expired());

    // Back returns to the list.
    navigation->popViewControllerAnimated(false);
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), first);
}

TEST_F(PlayControllerTest, TappingACommentFlashesItAndOffersItsMenuAndADeleteRemovesItsRow) {
    PlayScreenReply reply;
    // Without hot comments there are no sub-titles, so comment 0 sits at row 0 and needs no
    // offset.
    reply.hotComments = 0;
    answerVideo(reply.json());
    auto play = openFromList();
    advance(kReplyDelay + ZUVPlayController::kHeaderLayoutDelay);
    // cellForRowAtIndexPath gives a cell just for rows on show, so the table has to be laid out
    // before the first comment's cell can be fetched.
    play->tableView()->layoutIfNeeded();

    auto discuss = play->arrayDiscusses[0];
    auto row = NSIndexPath::indexPathForRow(0, ZUVPlayController::SectionDiscuss);
    auto cell = std::dynamic_pointer_cast<ZUVPlayDiscussCell>(play->tableView()->cellForRowAtIndexPath(row));
    ASSERT_TRUE(cell) << "the first comment shows";
    play->didSelectRowAtIndexPath(play->tableView(), row);
    EXPECT_EQ(play->itemGesturePress, discuss);
    // The flash runs in two halves of kHighlightDuration each, and the menu comes up once both are
    // over.
    advance(2 * ZUVPlayDiscussCell::kHighlightDuration);
    EXPECT_TRUE(UIMenuController::sharedMenuController()->isMenuVisible());

    // "DeleteVideoComment" answered: the row and a count go.
    play->deleteDiscussContentSuccess(discuss);
    // No request is sent here, since the success handler is called directly. It keeps three
    // numbers in step: the loaded comments go from 10 to 9, the video's total from 25 to 24, and
    // the section's rows from 10 to 9.
    EXPECT_EQ(play->arrayDiscusses.size(), 9u);
    EXPECT_EQ(play->infoViedo()->commentCount, 24);
    EXPECT_EQ(rows(play, ZUVPlayController::SectionDiscuss), 9);
}

TEST_F(PlayControllerTest, ABlacklistedVideoAsksNothingAndLeavesOnTheAlertsButton) {
    // The video must be on the blacklist before the screen opens, because the check decides
    // whether the page is requested at all.
    ZUVDataManager::sharedDataManager()->addVideoBlackList(3001);
    // An answer is stubbed even though none should be fetched, so a request sent by mistake would
    // show up in the loop over the requests and not as a missing stub.
    answerVideo(PlayScreenReply().json());
    auto play = openFromList();
    advance(kReplyDelay);
    for (const auto& request : stubs->requests())
        EXPECT_NE(request.url.path(), "/qvapi/GetVideoInfoWithFirstPage");
    // The delegate method is called directly with an alert that carries the blacklist text; index
    // 0 is its one button. The screen then leaves and the list is on top again.
    play->clickedButtonAtIndex(ZUVAlert::create(std::nullopt, ZUVPlayController::kBlackListedText,
                                                std::weak_ptr<ZUVAlertDelegate>(), {"确定"}),
                               0);
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), first);
}

}  // namespace
