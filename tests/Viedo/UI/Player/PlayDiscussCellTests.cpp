// The comment row: its layout with and without the quoted comment it
// answers, the like count and heart, like and unlike against stubbed
// replies (taken back on failure), the menu per sign-in state and delete.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"
#include "UIImage.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"

namespace {

// The account signed in by SetUp. Comments by this uid count as one's own, while 20001 to 20004
// are other authors. The like test expects the literal token "tok-601", so a change here has to be
// made there too.
constexpr int64_t kDiscussViewer = 601;
// Text starts 55 from the left and ends 10 from the right, which gives the 375 - 65 = 310 points
// used in the layout tests. The quote lies 10 further in on both sides: 375 - 85 = 290.
constexpr double kScreenWidth = 375;

class PlayDiscussCellTest : public LoginServiceTestFixture {
protected:
    // The fixture comes first because it supplies the window, and the account is signed in before
    // the cell gets its comment. The cell has to be in a window for its layout to be solved, for
    // becoming first responder and for the heart that flies out over the row.
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        signIn(kDiscussViewer);
        cell = ZUVBaseCell::cellFromTableView<ZUVPlayDiscussCell>(nullptr);
        window->addSubview(cell);
        discuss = makeDiscuss(71, 20001, "第一条评论");
        cell->setItem(discuss);
        layOut();
    }

    void TearDown() override {
        cell->removeFromSuperview();
        LoginServiceTestFixture::TearDown();
    }

    // Sets three separate things: the stored token with its uid, the login state and the person
    // record. Tests further down change one of them and leave the others, for example signing out
    // while the uid stays stored.
    void signIn(int64_t uid) {
        ZUVLoginToken::setLoginToken("tok-" + std::to_string(uid), uid);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = uid;
        ZUVPersonInfo::setMyself(myself);
    }

    // Fills in just the id, author, nickname and text. Likes, parent, type and state keep their
    // defaults, and the tests count on these: no parent quoted, not liked, a count of 0.
    static std::shared_ptr<ZUVViedoDiscuss> makeDiscuss(int64_t cid, int64_t uid, const std::string& content) {
        auto item = ZUVViedoDiscuss::create();
        item->cid = cid;
        item->uid = uid;
        item->nick = "小雨";
        item->content = content;
        return item;
    }

    // The row as high as its constraints ask, at the screen's width.
    double layOut() {
        // The width is required while the height has the lowest fitting priority, so the target
        // height of 0 is a mere wish and the result is the smallest height the row's constraints
        // allow.
        CGSize fitting = cell->contentView()->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
            CGSizeMake(kScreenWidth, 0), UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel);
        cell->setFrame(CGRectMake(0, 0, kScreenWidth, fitting.height));
        // The cell sizes its content view first; then the window solves.
        cell->layoutIfNeeded();
        window->layoutIfNeeded();
        return fitting.height;
    }

    // Each comparison adds 0 or 1, so the sum is the number of requests sent to that path since
    // the stubs began recording.
    size_t requestsTo(const std::string& key) const {
        size_t count = 0;
        for (const auto& request : stubs->requests()) count += request.url.path() == "/qvapi/" + key;
        return count;
    }

    // More than a getter: it opens the menu and hands the cell a completion that appends to
    // completions. The cell keeps that completion, so a later direct call of menuItemDelete still
    // reports through it. The flag in each pair is true for a reply and false for a delete.
    std::vector<std::string> menuTitlesShown() {
        cell->showMenuItems([&](const auto& item, bool reply) { completions.push_back({item, reply}); });
        return UIMenuController::sharedMenuController()->visibleTitles();
    }

    std::string heart() const {
        auto image = cell->imageViewLike()->image();
        return image ? image->name() : "";
    }

    std::shared_ptr<ZUVPlayDiscussCell> cell;
    std::shared_ptr<ZUVViedoDiscuss> discuss;
    std::vector<std::pair<std::shared_ptr<ZUVViedoDiscuss>, bool>> completions;
};

// --- Layout.

TEST_F(PlayDiscussCellTest, WithoutAParentTheTextFollowsTheTimeAndTheRowEndsFifteenBelowIt) {
    // The quote box stays in the chain of constraints even when there is nothing to quote. It
    // shrinks to height 0 directly under the time, and the text hangs 10 below it, so the text
    // needs no second set of constraints for this case.
    auto box = cell->viewDiscussParent()->frame();
    auto time = cell->labelTime()->frame();
    auto text = cell->labelDiscussContent()->frame();
    EXPECT_DOUBLE_EQ(box.size.height, 0);
    EXPECT_DOUBLE_EQ(CGRectGetMinY(box), CGRectGetMaxY(time));
    EXPECT_DOUBLE_EQ(CGRectGetMinY(text), CGRectGetMaxY(box) + 10);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(text), 55);
    EXPECT_DOUBLE_EQ(cell->bounds().size.height, CGRectGetMaxY(text) + 15);
    EXPECT_EQ(cell->labelDiscussParent()->frame(), CGRectZero);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(cell->labelName()->frame()), 55);
    EXPECT_DOUBLE_EQ(CGRectGetMinY(cell->labelName()->frame()), 16);
    EXPECT_EQ(cell->imageViewIcon()->frame(), CGRectMake(10, 15, 30, 30));
}

TEST_F(PlayDiscussCellTest, AParentIsQuotedInAGreyBoxAndADeletedOneInThirtyFivePoints) {
    // Measured before the parent is set, as the base for the height comparison further down.
    const double plainHeight = layOut();
    auto parent = makeDiscuss(70, 20002, "被回复的话");
    parent->nick = "阿星";
    discuss->parentDiscuss = parent;
    // The comment is the same object as before, but it is set again so that the row takes up the
    // new parent.
    cell->setItem(discuss);
    const double quotedHeight = layOut();

    auto box = cell->viewDiscussParent()->frame();
    auto quote = cell->labelDiscussParent()->frame();
    EXPECT_DOUBLE_EQ(CGRectGetMinY(box), CGRectGetMaxY(cell->labelTime()->frame()) + 10);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(box), 55);
    EXPECT_DOUBLE_EQ(box.size.width, kScreenWidth - 65);
    EXPECT_EQ(quote.origin, CGPointMake(10, 10));
    EXPECT_DOUBLE_EQ(quote.size.width, kScreenWidth - 85);
    EXPECT_GT(quote.size.height, 0);
    // The box is the quote plus 10 above and 10 below it.
    EXPECT_DOUBLE_EQ(box.size.height, quote.size.height + 20);
    EXPECT_DOUBLE_EQ(CGRectGetMinY(cell->labelDiscussContent()->frame()), CGRectGetMaxY(box) + 10);
    // The quoted row grows by the box and by the 10 points that now separate it from the time. The
    // gap between box and text exists in both layouts and so does not count.
    EXPECT_DOUBLE_EQ(quotedHeight, plainHeight + 10 + box.size.height);
    EXPECT_EQ(cell->labelDiscussParent()->text(), "阿星: 被回复的话");
    ASSERT_EQ(cell->labelDiscussParent()->links().size(), 1u) << "the nickname is a link";
    // The link's range counts characters, not bytes: the nickname has two characters but takes six
    // bytes in UTF-8.
    EXPECT_EQ(cell->labelDiscussParent()->links()[0].range.length, 2u);

    // A visitor's nickname is no link.
    parent->type = 7;
    cell->setItem(discuss);
    EXPECT_TRUE(cell->labelDiscussParent()->links().empty());

    // A deleted parent loses its nickname and text to a fixed line. The label then fills the box
    // from top to bottom, 35 points high at y 0, without the 10 point margins of a normal quote.
    parent->state = -1;
    cell->setItem(discuss);
    layOut();
    EXPECT_EQ(cell->labelDiscussParent()->text(), ZUVPlayDiscussCell::kDeletedParentText);
    EXPECT_EQ(cell->labelDiscussParent()->frame(), CGRectMake(10, 0, kScreenWidth - 85, 35));
    EXPECT_DOUBLE_EQ(cell->viewDiscussParent()->frame().size.height, 35);

    // Reused for a comment without a parent: the box closes again.
    cell->setItem(makeDiscuss(72, 20003, "x"));
    layOut();
    EXPECT_DOUBLE_EQ(cell->viewDiscussParent()->frame().size.height, 0);
}

TEST_F(PlayDiscussCellTest, ALongCommentWrapsOverSeveralLines) {
    const double oneLine = layOut();
    // Two runs of 300 and 200 letters with one blank between them: breaking at the blank alone
    // would not fit 310 points, so lines have to break inside a word too.
    discuss->content = std::string(300, 'w') + " " + std::string(200, 'v');
    cell->setItem(discuss);
    EXPECT_GT(layOut(), oneLine + 30);
    EXPECT_LE(cell->labelDiscussContent()->frame().size.width, kScreenWidth - 65);
}

TEST_F(PlayDiscussCellTest, TheCountReadsLikeOrTheCountAndTheButtonIsAtLeastFortyWide) {
    EXPECT_EQ(cell->labelLike()->text(), ZUVPlayDiscussCell::kLikeTitle);
    auto button = cell->buttonClickLike()->frame();
    // The heart and the short title are narrower than 40, so the minimum width decides and the
    // button reaches from 325 to 365.
    EXPECT_DOUBLE_EQ(button.size.width, 40);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(button), kScreenWidth - 10);
    EXPECT_DOUBLE_EQ(button.origin.y, 4);
    EXPECT_DOUBLE_EQ(button.size.height, 44);

    discuss->likeCount = 12345;
    cell->setItem(discuss);
    layOut();
    // From ten thousand on the count is written in units of 万 with two decimals: 12345 / 10000 =
    // 1.2345, shown as 1.23.
    EXPECT_EQ(cell->labelLike()->text(), "1.23万");
    auto wide = cell->buttonClickLike()->frame();
    // Once heart and count together need more than the minimum, the button spans exactly from the
    // heart's left edge to the count's right edge. The nickname has to end at least 37 points
    // before that, so it gives way as the count widens.
    EXPECT_DOUBLE_EQ(wide.size.width, CGRectGetMaxX(cell->labelLike()->frame()) -
                                          CGRectGetMinX(cell->imageViewLike()->frame()));
    EXPECT_GE(wide.size.width, 40);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->labelLike()->frame()), kScreenWidth - 10);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->imageViewLike()->frame()), CGRectGetMinX(cell->labelLike()->frame()) - 3);
    EXPECT_LE(CGRectGetMaxX(cell->labelName()->frame()), CGRectGetMinX(wide) - 37);
}

// --- Like and unlike.

TEST_F(PlayDiscussCellTest, ALikeCountsAtOnceAnimatesAndRefusesASecondTapMeanwhile) {
    answer("LikeComment", StubbedReply::json({{"errcode", 0}}));
    int redraws = 0;
    // The comment is changed before any reply: the flag is set, the count goes from 0 to 1 and
    // likeIng marks the request as under way.
    cell->changeLikeStatus([&] { ++redraws; });
    EXPECT_TRUE(discuss->likeFlag);
    EXPECT_EQ(discuss->likeCount, 1);
    EXPECT_TRUE(discuss->likeIng);
    EXPECT_EQ(heart(), "videolike_sel");
    EXPECT_EQ(cell->labelLike()->text(), "1");
    EXPECT_EQ(window->subviews().back()->className(), "UIImageView") << "the heart flies out";

    // likeIng is still set, so the second tap ends in a toast. It neither sends a request nor
    // turns the like into an unlike, which the single request counted below confirms.
    cell->changeLikeStatus([&] { ++redraws; });
    EXPECT_EQ(toast(), ZUVPlayDiscussCell::kLikeBusyText);
    runUntilIdle();
    EXPECT_EQ(requestsTo("LikeComment"), 1u);
    EXPECT_FALSE(discuss->likeIng);
    EXPECT_TRUE(discuss->likeFlag);
    // The callback is for failures; after a success the row already shows the right state.
    EXPECT_EQ(redraws, 0);
    const auto body = bodiesSentTo("LikeComment");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]["cid"], 71);
    EXPECT_EQ(body[0]["myuid"], kDiscussViewer);
    EXPECT_EQ(body[0]["token"], "tok-601");
}

TEST_F(PlayDiscussCellTest, AFailedLikeOrUnlikeIsTakenBackAndTheOwnerRedraws) {
    // A refusal by the server and a broken connection must end the same way, so each runs through
    // the whole test.
    const StubbedReply failures[] = {StubbedReply::json({{"errcode", -1}}),
                                     StubbedReply::failure(URLErrorKind::NotConnectedToInternet)};
    for (const auto& failure : failures) {
        // A like at 0 is taken back to 0.
        discuss->likeFlag = false;
        discuss->likeCount = 0;
        cell->setItem(discuss);
        int redraws = 0;
        answer("LikeComment", failure);
        // The cell puts the comment back but leaves the drawing to its owner, so this callback
        // redraws the row as the owner would. Without it the heart and the count would go on
        // showing the failed like.
        cell->changeLikeStatus([&] {
            ++redraws;
            cell->resetStatusShowForLike();
        });
        runUntilIdle();
        EXPECT_FALSE(discuss->likeFlag);
        EXPECT_EQ(discuss->likeCount, 0);
        EXPECT_FALSE(discuss->likeIng);
        EXPECT_EQ(redraws, 1);
        EXPECT_EQ(heart(), "videolike_discuss_nor");
        EXPECT_EQ(cell->labelLike()->text(), ZUVPlayDiscussCell::kLikeTitle);

        // An unlike: the heart reads liked again after the redraw.
        discuss->likeFlag = true;
        // An unlike counts down at once, from 5 to 4, and the failure brings back both the flag
        // and the 5. The second round begins with this liked comment, which is why the loop resets
        // both fields at its start.
        discuss->likeCount = 5;
        cell->setItem(discuss);
        answer("UnLikeComment", failure);
        cell->changeLikeStatus([&] {
            ++redraws;
            cell->resetStatusShowForLike();
        });
        EXPECT_EQ(heart(), "videolike_nor");
        EXPECT_EQ(cell->labelLike()->text(), "4");
        runUntilIdle();
        EXPECT_TRUE(discuss->likeFlag);
        EXPECT_EQ(discuss->likeCount, 5);
        EXPECT_EQ(redraws, 2);
        EXPECT_EQ(heart(), "videolike_sel");
        EXPECT_EQ(cell->labelLike()->text(), "5");
    }
}

// The row shows another comment by the time the refusal arrives. Taking the like back must work on
// the comment the request was sent for; if it used the row's current one, the other count would
// fall from 0 to -1, and the first comment would keep its like and stay busy.
TEST_F(PlayDiscussCellTest, AReplyAfterTheRowWasReusedEndsOnTheCommentItWasSentFor) {
    answer("LikeComment", StubbedReply::json({{"errcode", -1}}));
    cell->changeLikeStatus([] {});
    auto other = makeDiscuss(99, 20004, "另一条");
    cell->setItem(other);
    runUntilIdle();
    EXPECT_FALSE(discuss->likeIng);
    EXPECT_FALSE(discuss->likeFlag);
    EXPECT_EQ(discuss->likeCount, 0);
    EXPECT_EQ(other->likeCount, 0);
}

// --- Menu and delete.

TEST_F(PlayDiscussCellTest, DeleteIsOfferedOnlyOnOnesOwnCommentWhileSignedIn) {
    struct Case {
        const char* what;
        int64_t commentUid;
        bool signedIn;
        bool offersDelete;
    };
    // The third row keeps the stored uid at 601 and changes just the login state, so equal ids are
    // not enough without being signed in.
    const Case cases[] = {
        {"someone else's comment", 20001, true, false},
        {"one's own comment", kDiscussViewer, true, true},
        {"one's own comment after signing out", kDiscussViewer, false, false},
        {"a comment without an author", 0, true, false},
    };
    for (const auto& test : cases) {
        discuss->uid = test.commentUid;
        ZUVLoginToken::setLoginState(test.signedIn ? ZUVLoginStateSignedIn : ZUVLoginStateSignedOut);
        std::vector<std::string> expected = {"复制", "回复"};
        if (test.offersDelete) expected.push_back("删除");
        EXPECT_EQ(menuTitlesShown(), expected) << test.what;
        // The menu belongs to the first responder, so the cell has to take that role whenever it
        // shows the menu.
        EXPECT_TRUE(cell->isFirstResponder()) << test.what;
        UIMenuController::sharedMenuController()->setMenuVisible(false);
    }
    // With no stored account id nothing is one's own.
    ZUVLoginToken::setLoginToken("tok", 0);
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    // Now both ids are 0 and equal. A plain comparison would offer the delete entry, so an id of 0
    // must count as no account.
    discuss->uid = 0;
    EXPECT_EQ(menuTitlesShown(), (std::vector<std::string>{"复制", "回复"}));
}

TEST_F(PlayDiscussCellTest, CopyTakesTheDecodedTextAndReplyReportsTheComment) {
    // The mark holds a UTF-16 surrogate pair in hex: 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00
    // - 0xDC00) = 0x1F600, the character expected on the pasteboard.
    discuss->content = "好看[/d83dde00/]";
    menuTitlesShown();
    ASSERT_TRUE(UIMenuController::sharedMenuController()->tapEntry(ZUVPlayDiscussCell::kMenuCopyAction));
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "好看\U0001F600");

    menuTitlesShown();
    ASSERT_TRUE(UIMenuController::sharedMenuController()->tapEntry(ZUVPlayDiscussCell::kMenuReplyAction));
    // The menu was opened twice and two entries were tapped, but one report came in: copying
    // finishes inside the cell, and just the reply is passed on.
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].first, discuss);
    EXPECT_TRUE(completions[0].second);
}

TEST_F(PlayDiscussCellTest, DeleteReportsSuccessOrShowsTheServersMessage) {
    discuss->uid = kDiscussViewer;
    // Three outcomes follow one another: a refusal shows the server's own message, a broken
    // connection has none and shows the fixed text, and a success reports through the completion.
    // Neither failure may report, as the owner would then remove a row that still exists on the
    // server.
    answer("DeleteVideoComment", StubbedReply::json({{"errcode", -4}, {"errmsg", "不能删除"}}));
    menuTitlesShown();
    ASSERT_TRUE(UIMenuController::sharedMenuController()->tapEntry(ZUVPlayDiscussCell::kMenuDeleteAction));
    runUntilIdle();
    EXPECT_EQ(toast(), "不能删除");
    EXPECT_TRUE(completions.empty());

    answer("DeleteVideoComment", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    // Called without opening the menu again; the completion handed over by menuTitlesShown above
    // is still in place.
    cell->menuItemDelete();
    runUntilIdle();
    EXPECT_EQ(toast(), ZUVPlayDiscussCell::kDeleteFailedText);

    answer("DeleteVideoComment", StubbedReply::json({{"errcode", 0}}));
    cell->menuItemDelete();
    runUntilIdle();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].first, discuss);
    EXPECT_FALSE(completions[0].second);
    const auto body = bodiesSentTo("DeleteVideoComment");
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back()["cid"], 71);
    EXPECT_EQ(body.back()["myuid"], kDiscussViewer);
}

TEST_F(PlayDiscussCellTest, TheFlashCallsBackAfterBothHalvesAndTheHighlightShowsTheCover) {
    bool called = false;
    cell->configViewMenuShowCompletion(true, [&] { called = true; });
    EXPECT_FALSE(cell->viewLikeMask()->isHidden());
    // This is the end of the first half only. The callback is due after the second, at twice
    // kHighlightDuration.
    advance(ZUVPlayDiscussCell::kHighlightDuration);
    EXPECT_FALSE(called);
    advance(ZUVPlayDiscussCell::kHighlightDuration);
    EXPECT_TRUE(called);

    called = false;
    // Without the flash the callback is never made, so a caller must not wait for it, and the
    // cover is hidden.
    cell->configViewMenuShowCompletion(false, [&] { called = true; });
    advance(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(cell->viewLikeMask()->isHidden());

    // With false as the second argument the colours are in place at once, so the clock is not
    // advanced before they are compared.
    cell->configViewMenuShowAnimated(true, false);
    EXPECT_FALSE(cell->viewLikeMask()->isHidden());
    EXPECT_TRUE(cell->contentView()->backgroundColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0xE6E6E6)));
    cell->configViewMenuShowAnimated(false, false);
    EXPECT_TRUE(cell->contentView()->backgroundColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0xFFFFFF)));
}

}  // namespace
