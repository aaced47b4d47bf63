// The gender page: the ticks for each opening gender, which taps send
// "UserSetGender", and what a success, a refusal and a failed exchange do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountPageTestFixture.h"
#include "UI/Account/ZUVSelectGenderCell.h"
#include "UI/Account/ZUVSelectGenderController.h"

namespace {

using GenderPage = ZUVSelectGenderController;

// Pushes a gender page over the fixture's opener, taps its rows and reads back what was sent, with
// the server's side played by stubbed replies. A test stubs its reply with answerGender first,
// opens the page, taps, and lets runUntilIdle deliver the reply. Closing is animated, so
// finishSlide has to run before top() is compared.
class SelectGenderTest : public AccountPageTestFixture {
protected:
    std::shared_ptr<GenderPage> openPage(int64_t gender) {
        auto page = GenderPage::create();
        page->setGender(gender);
        page->setDelegate(opener);
        push(page);
        return page;
    }

    // The cast gives null when the index has no cell or the cell has another class. Tests that
    // pass the result straight to a tap rely on both rows being laid out by the push.
    static std::shared_ptr<ZUVSelectGenderCell> row(const std::shared_ptr<GenderPage>& page, int64_t index) {
        return std::dynamic_pointer_cast<ZUVSelectGenderCell>(
            page->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(index, 0)));
    }

    void answerGender(const StubbedReply& reply) { answer(GenderPage::kSetGenderKey, reply); }

    // Collected over the whole test, oldest first. A body without a gender is listed as -1, which
    // matches neither real gender, so the request still counts.
    std::vector<int64_t> gendersSent() {
        std::vector<int64_t> sent;
        for (const auto& body : bodiesSentTo(GenderPage::kSetGenderKey)) sent.push_back(body.value("gender", int64_t(-1)));
        return sent;
    }
};

TEST_F(SelectGenderTest, TicksFollowTheOpeningGenderAndOnlyAChangeIsSent) {
    answerGender(StubbedReply::json({{"errcode", 0}, {"data", Json::object()}}));
    struct Case {
        int64_t opened;
        bool maleTicked;
        int64_t tappedRow;
        int64_t sent;  // 0: nothing is sent
    };
    // The last column follows from comparing the tapped row's gender (row + 1) with the opening
    // one. Opened at 1, row 1 means 2, which differs and is sent; opened at 2, row 1 means 2 again
    // and nothing goes out. Opened at 0, row 0 means 1, so the tap on a row already ticked is
    // still a change.
    for (const Case& c : {
             Case{0, true, 0, 1},  // "男" is ticked, yet only gender 1 counts as male
             Case{1, true, 0, 0},
             Case{1, true, 1, 2},
             Case{2, false, 1, 0},
             Case{2, false, 0, 1},
         }) {
        SCOPED_TRACE(testing::Message() << "opened " << c.opened << ", row " << c.tappedRow);
        // Requests pile up across the cases, so each case is judged by the growth of the list and
        // not by its total.
        size_t sentBefore = gendersSent().size();
        auto page = openPage(c.opened);
        auto male = row(page, 0);
        auto female = row(page, 1);
        ASSERT_TRUE(male && female);
        EXPECT_EQ(male->titleLabel()->text(), "男");
        EXPECT_EQ(female->titleLabel()->text(), "女");
        EXPECT_EQ(male->isSelect(), c.maleTicked);
        EXPECT_EQ(male->selectImage()->isHidden(), !c.maleTicked);
        EXPECT_EQ(female->isSelect(), c.opened == 2);
        EXPECT_TRUE(male->bottomLine()->isHidden());
        EXPECT_FALSE(female->bottomLine()->isHidden()) << "shown whatever the gender";

        finger.tap(c.tappedRow == 0 ? male : female);
        runUntilIdle();
        auto sent = gendersSent();
        if (c.sent) {
            ASSERT_EQ(sent.size(), sentBefore + 1);
            EXPECT_EQ(sent.back(), c.sent);
            EXPECT_EQ(bodiesSentTo(GenderPage::kSetGenderKey).back()["token"], kToken);
        } else {
            EXPECT_EQ(sent.size(), sentBefore);
        }
        // The next case pushes a new page, so this one has to be gone first.
        finishSlide();
        EXPECT_EQ(top(), opener) << "the page closes either way";
    }
    // Five cases each opened the page once; a record sent again on a tap or on closing would raise
    // the count.
    EXPECT_EQ(eventQueries("e3002").size(), 5u) << "one page-shown record per opening";
    EXPECT_EQ(queryValue(eventQueries("e3002").front(), "pos"), GenderPage::kShownPosition);
}

TEST_F(SelectGenderTest, ASuccessfulChangeUpdatesTheUserTellsTheOpenerAndCloses) {
    answerGender(StubbedReply::json({{"errcode", 0}, {"data", {{"yzb_login_sign", signedInfo("sign-2")}}}}));
    auto page = openPage(1);
    std::weak_ptr<GenderPage> watched = page;
    finger.tap(row(page, 1));
    EXPECT_EQ(page->gender(), 2);
    // The model already holds 2 here while the cell keeps its old state, so a redraw on the tap
    // would fail this line.
    EXPECT_FALSE(row(page, 1)->isSelect()) << "the ticks stay until the page closes";
    runUntilIdle();
    EXPECT_EQ(myself->gender, 2);
    EXPECT_EQ(opener->genders, std::vector<int64_t>{2});
    ASSERT_TRUE(manager->oneLiveSignInfo());
    EXPECT_EQ(manager->oneLiveSignInfo()->sign, "sign-2");
    // The test's own reference has to go first, or the weak pointer could not expire even with the
    // page properly released.
    page.reset();
    finishSlide();
    EXPECT_EQ(top(), opener);
    EXPECT_TRUE(watched.expired());
}

TEST_F(SelectGenderTest, ARefusalSaysSoClosesAndLeavesTheUserAlone) {
    answerGender(StubbedReply::json({{"errcode", -5}, {"data", {{"yzb_login_sign", signedInfo("sign-x")}}}}));
    auto page = openPage(1);
    finger.tap(row(page, 1));
    runUntilIdle();
    EXPECT_EQ(toast(), GenderPage::kRefusedToast);
    EXPECT_EQ(myself->gender, 1);
    EXPECT_TRUE(opener->genders.empty());
    // The refusal carries sign info on purpose: the stored object must still be the one from
    // before the tap, so a reply's data counts only when its errcode is 0.
    EXPECT_EQ(manager->oneLiveSignInfo(), startingSignInfo);
    finishSlide();
    EXPECT_EQ(top(), opener);
}

TEST_F(SelectGenderTest, AFailedExchangeKeepsThePageAtItsOldGender) {
    answerGender(StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    auto page = openPage(1);
    finger.tap(row(page, 1));
    runUntilIdle();
    EXPECT_EQ(toast(), GenderPage::kRequestFailedToast);
    // The tap had moved the page's gender to 2. Left there, the second tap on the same row would
    // look like no change and send nothing.
    EXPECT_EQ(page->gender(), 1) << "nothing was saved";
    EXPECT_EQ(myself->gender, 1);
    EXPECT_TRUE(opener->genders.empty());
    finishSlide();
    EXPECT_EQ(top(), page);

    // So the same tap sends again, and this time it goes through.
    answerGender(StubbedReply::json({{"errcode", 0}}));
    finger.tap(row(page, 1));
    runUntilIdle();
    // The failed attempt is recorded too, hence two entries for one saved change.
    EXPECT_EQ(gendersSent(), (std::vector<int64_t>{2, 2}));
    EXPECT_EQ(myself->gender, 2);
    EXPECT_EQ(opener->genders, std::vector<int64_t>{2});
    finishSlide();
    EXPECT_EQ(top(), opener);
}

TEST_F(SelectGenderTest, AReplyAfterTheBackTapClosesNothingMore) {
    auto reply = StubbedReply::json({{"errcode", 0}});
    // The reply has to outlast the slide started by the back tap, so that it arrives when the page
    // is already off the stack.
    reply.delay = 2;
    answerGender(reply);
    auto page = openPage(1);
    finger.tap(row(page, 1));
    finger.tap(page->bar()->leftView());
    finishSlide();
    EXPECT_EQ(top(), opener);
    advance(2);
    runUntilIdle();
    EXPECT_EQ(myself->gender, 2) << "the server saved it";
    EXPECT_EQ(opener->genders, std::vector<int64_t>{2});
    // A second pop started by the late reply would need this time to finish and show up in top().
    finishSlide();
    EXPECT_EQ(top(), opener) << "the opener stays";
}

}  // namespace
