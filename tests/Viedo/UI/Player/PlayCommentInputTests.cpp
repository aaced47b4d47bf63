// The play screen's comments as a viewer writes and reads them: the input
// bar with the keyboard and the cover that closes it, the quick-comment
// panel, the checks before publishing (in order), publishing with the local
// insert and the refetch, replying, paging and the commenter's centre.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../App/RouterTestFixture.h"
#include "../../DataCenter/ZUVStatisticData/StatisticTest.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "Finger.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "PlayScreenReply.h"
#include "RefreshState.h"
#include "SoftwareKeyboard.h"
#include "UI/PersonalCenter/Controllers/ZUVOtherCenterController.h"
#include "UI/Player/Discuss/ZUVDiscussTipsView.h"
#include "UI/Player/Discuss/ZUVPlayDiscussCell.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UIScrollView+Refresh.h"
#include "UITextView.h"

namespace {

// Also used as a comment's author id, to make a comment the viewer's own.
constexpr int64_t kCommentViewer = 601;
const std::string kSmile = "\xF0\x9F\x98\x80";  // U+1F600, escaped "[/d83dde00/]"

// Tests drive a real play screen against stubbed replies. answer() sets what the server says,
// open() loads the screen, and the requests kept by the stubs show what was sent.
class PlayCommentInputTest : public RouterTestFixture {
protected:
    // The base class goes first, since the stubs and the signed-in user are set up on top of it.
    void SetUp() override {
        RouterTestFixture::SetUp();
        // Picture and media addresses in the test data point here and fail at once, so no test
        // waits for a real connection.
        stubs->stub(RequestStubs::urlStartsWith("http://127.0.0.1:9/"),
                    StubbedReply::failure(URLErrorKind::CannotConnectToHost));
        stubs->stub(RequestStubs::pathIs("/qvapi/GetAdInfoForVideo"),
                    StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
        ZUVLoginToken::setLoginToken("tok-601", kCommentViewer);
        // Kept because tests change this object in place, such as muting the user after the screen
        // has opened.
        me = signIn(kCommentViewer);
        me->head = "http://127.0.0.1:9/me.jpg";
        // The block captures this, so the observer must not outlive the fixture; TearDown removes
        // it.
        NSNotificationCenter::defaultCenter()->addObserver(this, "KeyNotification_CountComment", [this](const auto& note) {
            countedVids.push_back(JsonValue::integerValue(note->userInfoValue("KeyInfo_Vid").toJson()));
        });
    }

    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        // Asking for the shared player would create it, so it is stopped only if a test has
        // already brought it to life.
        if (SingletonRegistry::exists<ZUVPlayerView>()) ZUVPlayerView::sharedPlayerView()->stop();
        RouterTestFixture::TearDown();
    }

    // Tests call this again for the same key to change the reply midway; they rely on the latest
    // stub winning.
    void answer(const std::string& key, const StubbedReply& reply) {
        stubs->stub(RequestStubs::pathIs("/qvapi/" + key), reply);
    }

    // A loaded play screen of `reply`'s video, opened from the list.
    std::shared_ptr<ZUVPlayController> open(const PlayScreenReply& reply = PlayScreenReply()) {
        // The reply has to be in place before the push, because the screen fetches its video as it
        // opens.
        answer("GetVideoInfoWithFirstPage", StubbedReply::json(reply.json()));
        auto video = ZUVViedoInfo::create();
        video->vid = reply.vid;
        video->width = 640;
        video->height = 360;
        auto play = ZUVPlayController::create();
        play->setInfoViedo(video);
        navigation->pushViewController(play, true);
        // One second covers the push and the fetch; the added delay lets the postponed header
        // layout run, so tests start from settled frames.
        advance(1 + ZUVPlayController::kHeaderLayoutDelay);
        play->view()->layoutIfNeeded();
        return play;
    }

    static std::shared_ptr<UITextView> input(const std::shared_ptr<ZUVPlayController>& play) {
        return play->footInputView()->textViewInput();
    }

    // Starts editing and types `text` as the keyboard does.
    void typeComment(const std::shared_ptr<ZUVPlayController>& play, const std::string& text) {
        // Typed text goes to the first responder, so focus comes first. Passing an empty text only
        // brings up the keyboard.
        input(play)->becomeFirstResponder();
        runUntilIdle();
        Finger::type(text);
        runUntilIdle();
    }

    // Queries come in the order they were sent, which lets tests take [1] as the second fetch and
    // back() as the latest.
    std::vector<StatisticTest::QueryPairs> queriesSentTo(const std::string& key) const {
        std::vector<StatisticTest::QueryPairs> queries;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) queries.push_back(StatisticTest::queryPairs(request.url.query()));
        return queries;
    }

    // The message of the alert over the window, empty when none shows.
    std::string alertMessage() const {
        // The first alert found is the one reported, and an alert without a message reads the same
        // as no alert.
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) return alert->message().value_or("");
        return "";
    }

    // Takes alerts away without pressing their buttons. An old alert left in the window would be
    // found before the next one by alertMessage().
    void dismissAlerts() {
        for (const auto& view : window->subviews())
            if (auto alert = std::dynamic_pointer_cast<ZUVAlert>(view)) alert->removeFromSuperview();
    }

    static double footBottom(const std::shared_ptr<ZUVPlayController>& play) {
        // Pending layout is applied first; otherwise the frame could be the one from before the
        // keyboard or panel moved the bar.
        play->view()->layoutIfNeeded();
        return CGRectGetMaxY(play->footInputView()->frame());
    }

    // Asks the data source directly, so the row need not be scrolled into view. The row counts
    // from the top of the section, including rows ahead of the latest comments; a row of another
    // kind gives null.
    std::shared_ptr<ZUVPlayDiscussCell> commentCell(const std::shared_ptr<ZUVPlayController>& play, int64_t row) {
        return std::dynamic_pointer_cast<ZUVPlayDiscussCell>(play->cellForRowAtIndexPath(
            play->tableView(), NSIndexPath::indexPathForRow(row, ZUVPlayController::SectionDiscuss)));
    }

    static RefreshState footerState(const std::shared_ptr<ZUVPlayController>& play) {
        auto footer = UIScrollView_Refresh::footer(*play->tableView());
        // A table without a footer counts as idle, so an idle result alone does not prove that a
        // footer exists.
        return footer ? footer->state() : RefreshStateIdle;
    }

    std::shared_ptr<ZUVPersonInfo> me;
    // Video ids from the comment-count notifications, in order; a failed publish must leave it
    // empty.
    std::vector<int64_t> countedVids;
};

TEST_F(PlayCommentInputTest, EditingRaisesTheBarWithTheKeyboardAndTheCoverClosesIt) {
    auto play = open();
    EXPECT_DOUBLE_EQ(footBottom(play), 667);
    typeComment(play, "");
    ASSERT_TRUE(input(play)->isFirstResponder());
    // Measured from the keyboard itself, so the check holds for whatever height it has.
    const double keyboard = SoftwareKeyboard::shared()->frame().size.height;
    EXPECT_DOUBLE_EQ(footBottom(play), 667 - keyboard);
    ASSERT_TRUE(play->viewTapDismiss()->superview());
    EXPECT_FALSE(play->footInputView()->buttonTipIcon()->isHidden());
    EXPECT_DOUBLE_EQ(play->footInputView()->buttonSend()->alpha(), 1);

    // Three lines make the bar taller; the fourth line is the last it grows by.
    Finger::type("一\n二\n三");
    const double three = play->footInputView()->frame().size.height;
    Finger::type("\n四\n五\n六");
    const double six = play->footInputView()->frame().size.height;
    EXPECT_GT(three, ZUVPlayController::kFootHeight);
    EXPECT_GT(six, three);
    // Six lines were typed, but the bar stops at four lines of the font plus 14 pt of padding,
    // with 1 pt allowed for rounding.
    EXPECT_LE(six, 4 * input(play)->font()->lineHeight() + 14 + 1);
    EXPECT_TRUE(play->footInputView()->labelPlaceHolder()->isHidden());

    // A tap on the cover puts everything away; the text stays.
    Finger().tap(CGPointMake(187, 200));
    // The closing animation takes kInputCloseDuration; the extra 0.1 s puts the checks past its
    // end.
    advance(ZUVPlayController::kInputCloseDuration + 0.1);
    EXPECT_FALSE(input(play)->isFirstResponder());
    EXPECT_DOUBLE_EQ(footBottom(play), 667);
    EXPECT_FALSE(play->viewTapDismiss()->superview());
    EXPECT_TRUE(play->footInputView()->buttonTipIcon()->isHidden());
    EXPECT_DOUBLE_EQ(play->footInputView()->buttonSend()->alpha(), 0);
    EXPECT_EQ(input(play)->text(), "一\n二\n三\n四\n五\n六");
}

// The limit counts the escaped form, where one smile takes 12 units. These 33 smiles and "abc" are
// only 69 UTF-16 units as typed, yet 33 * 12 + 3 = 399 escaped.
TEST_F(PlayCommentInputTest, TheSendButtonIsOffOnceTheEscapedTextReachesFourHundredUnits) {
    auto play = open();
    std::string text;
    for (int i = 0; i < 33; ++i) text += kSmile;  // 33 * 12 escaped units
    typeComment(play, text + "abc");                // 399
    EXPECT_TRUE(play->footInputView()->buttonSend()->isEnabled());
    // The 400th unit already switches the button off, so 399 is the longest text that can be sent.
    Finger::type("d");                              // 400
    EXPECT_FALSE(play->footInputView()->buttonSend()->isEnabled());
}

TEST_F(PlayCommentInputTest, MutedUsersCannotStartTypingNorSend) {
    auto play = open();
    // Set after the screen has opened, so the state must be read when the user starts to type and
    // not remembered from loading.
    me->state = -2;
    input(play)->becomeFirstResponder();
    runUntilIdle();
    EXPECT_FALSE(input(play)->isFirstResponder());
    EXPECT_EQ(alertMessage(), ZUVPlayController::kMutedEditingText);
    dismissAlerts();

    // Setting the text directly gets past the refused keyboard, which shows that sending has a
    // check of its own with its own message.
    input(play)->setText("好看");
    play->buttonSendDiscuss();
    runUntilIdle();
    EXPECT_EQ(alertMessage(), ZUVPlayController::kMutedSendingText);
    EXPECT_TRUE(bodiesSentTo("PublishComment").empty());
}

TEST_F(PlayCommentInputTest, PublishChecksComeInOrderAndSendNothing) {
    auto play = open();
    std::string longText;
    for (int i = 0; i < 34; ++i) longText += kSmile;  // 68 units typed, 408 escaped
    struct Case {
        std::string text;
        const char* toast;
    };
    // The second case breaks two rules, 34 * 12 + 11 = 419 units and a forbidden word, and must
    // report the length. That fixes the order: empty, then length, then wording.
    const Case cases[] = {
        {" \n \n  ", ZUVPlayController::kEmptyCommentText},
        {longText + "testbadword", ZUVPlayController::kLongCommentText},
        {"这个testbadword不行", ZUVPlayController::kIllegalCommentText},
    };
    for (const auto& check : cases) {
        input(play)->setText(check.text);
        play->buttonSendDiscuss();
        runUntilIdle();
        EXPECT_EQ(toast(), check.toast) << check.text;
        // Lets the toast go away, so the next case cannot pass or fail on the message of the one
        // before.
        advance(5);
    }
    EXPECT_TRUE(bodiesSentTo("PublishComment").empty());
}

TEST_F(PlayCommentInputTest, AReplyIsSentEscapedShownFirstWithItsParentAndTheVideoIsFetchedAgain) {
    PlayScreenReply reply;
    auto play = open(reply);
    auto answered = play->arrayDiscusses[1];
    play->replyDiscussContent(answered);
    EXPECT_EQ(play->footInputView()->labelPlaceHolder()->text(), "@" + answered->nick);
    EXPECT_TRUE(input(play)->isFirstResponder());
    // The outer spaces must be trimmed and the two line breaks become one space, giving the
    // content expected in the request below.
    Finger::type("  好看" + kSmile + "\n\n真的  ");
    runUntilIdle();

    StubbedReply published = StubbedReply::json({{"errcode", 0}, {"data", nullptr}});
    // Both replies take half a second, which leaves a moment after publishing and before the
    // refetch answers in which the local insert can be seen alone.
    published.delay = 0.5;
    answer("PublishComment", published);
    // The refetch answers the comment the server now keeps first.
    PlayScreenReply after = reply;
    // The second reply brings no related videos, so any still there afterwards must have been kept
    // from the first.
    after.related = 0;
    after.commentCount = 26;
    Json refetched = after.json();
    Json mine = PlayScreenReply::comment(70200, false);
    mine["content"] = "好看[/d83dde00/] 真的";
    refetched["data"]["commentList"].insert(refetched["data"]["commentList"].begin(), mine);
    StubbedReply again = StubbedReply::json(refetched);
    again.delay = 0.5;
    // The opening fetch has already been answered, so only the refetch gets this reply.
    answer("GetVideoInfoWithFirstPage", again);

    play->buttonSendDiscuss();
    EXPECT_FALSE(input(play)->isFirstResponder()) << "the input closes before sending";
    // The publish reply arrives now; the refetch it sets off is still waiting for its own half
    // second.
    advance(0.5);
    auto bodies = bodiesSentTo("PublishComment");
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0]["content"], "好看[/d83dde00/] 真的");
    EXPECT_EQ(bodies[0]["pid"], answered->cid);
    EXPECT_EQ(bodies[0]["vid"], reply.vid);
    EXPECT_EQ(bodies[0]["videoProgress"], 0);
    EXPECT_EQ(bodies[0]["token"], "tok-601");
    EXPECT_EQ(toast(), ZUVPlayController::kPublishedText);

    // At once: the new comment first, counted, the input emptied.
    ASSERT_EQ(play->arrayDiscusses.size(), 11u);
    auto added = play->arrayDiscusses[0];
    // The new comment points to the very object that was answered, which is what its cell quotes.
    EXPECT_EQ(added->parentDiscuss, answered);
    EXPECT_EQ(added->uid, kCommentViewer);
    EXPECT_EQ(play->infoViedo()->commentCount, 26);
    EXPECT_EQ(countedVids, std::vector<int64_t>{reply.vid});
    EXPECT_EQ(input(play)->text(), "");
    // Clearing the target matters, because otherwise the next comment would go out as a reply to
    // the same person.
    EXPECT_EQ(play->itemDiscussReply, nullptr);
    EXPECT_EQ(play->footInputView()->labelPlaceHolder()->text(), ZUVPlayVideoFootView::kPlaceHolder);
    // Five rows stand before the latest comments in this section, so the first of them,
    // arrayDiscusses[0], is row 5.
    auto cell = commentCell(play, 5);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labelDiscussContent()->text(), "好看" + kSmile + " 真的") << "shown back intact";
    EXPECT_TRUE(added->hasParentDiscuss()) << "quotes the answered comment";

    // The refetch: the first page only, no related videos asked for, and
    // the related videos shown before are kept.
    const auto related = play->infoViedo()->relatedVideos;
    advance(0.5);
    auto queries = queriesSentTo("GetVideoInfoWithFirstPage");
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(StatisticTest::queryValue(queries[1], "size"), "10");
    EXPECT_EQ(StatisticTest::queryValue(queries[1], "closeRV"), "1");
    ASSERT_EQ(play->arrayDiscusses.size(), 11u);
    // The server's comment has taken the place of the local one: the list stays at 11 and the
    // first entry now has the server's id.
    EXPECT_EQ(play->arrayDiscusses[0]->cid, 70200);
    EXPECT_EQ(play->infoViedo()->relatedVideos, related);
    // Without this, two empty lists would also pass the comparison above.
    EXPECT_FALSE(related.empty());
    EXPECT_FALSE(play->notExistVideo());

    // The result goes to analytics as "1".
    runUntilIdle();
    bool recorded = false;
    // Other events go to the same address, so all the queries are searched for the one that
    // carries both values.
    for (const auto& query : queriesSentTo("Statistics"))
        recorded |= StatisticTest::queryValue(query, "e") == "e3012" && StatisticTest::queryValue(query, "v") == "1";
    EXPECT_TRUE(recorded);
}

TEST_F(PlayCommentInputTest, AFailedPublishKeepsTheTextAndAddsNothing) {
    auto play = open();
    typeComment(play, "说点什么");
    // The server answers but refuses with an error code, which must be handled as a failure
    // although the exchange itself worked.
    answer("PublishComment", StubbedReply::json({{"errcode", -1}, {"errmsg", "busy"}}));
    play->buttonSendDiscuss();
    advance(0.5);
    EXPECT_EQ(toast(), ZUVPlayController::kPublishFailedText);
    // The text stays in the input so that the user can send it again.
    EXPECT_EQ(input(play)->text(), "说点什么");
    EXPECT_EQ(play->arrayDiscusses.size(), 10u);
    EXPECT_TRUE(countedVids.empty());
    // The one request is the fetch made when the screen opened.
    EXPECT_EQ(queriesSentTo("GetVideoInfoWithFirstPage").size(), 1u) << "no refetch";
}

TEST_F(PlayCommentInputTest, TheQuickCommentPanelHandsItsFirstPhraseAtOnceAndAPickReplacesTheLast) {
    auto play = open();
    typeComment(play, "前缀");
    // The button switches between keyboard and panel: from the keyboard it opens the panel, and
    // from the panel it brings the keyboard back.
    play->buttonTipIconClick(play->footInputView()->buttonTipIcon());
    advance(ZUVPlayController::kInputCloseDuration + 0.1);
    EXPECT_TRUE(play->showingTipView);
    EXPECT_TRUE(play->footInputView()->buttonTipIcon()->isSelected());
    EXPECT_FALSE(input(play)->isFirstResponder());
    EXPECT_EQ(play->tipDiscussView()->arrayItems(), ZUVDiscussTipsView::defaultItems());
    // Opening the panel adds its first phrase after what was typed, without waiting for a pick.
    EXPECT_EQ(input(play)->text(), "前缀厉害了，Word的哥！");
    // The panel's height is a design value scaled to the screen, so the expected edge is computed
    // the same way.
    const double panel = ZUVCommonDefine::changeHeight(ZUVPlayController::kTipsPanelDesignHeight);
    EXPECT_DOUBLE_EQ(footBottom(play), 667 - panel) << "the bar sits on the panel once the keyboard is gone";
    EXPECT_DOUBLE_EQ(CGRectGetMinY(play->tipDiscussView()->frame()), 667 - panel);
    EXPECT_TRUE(play->viewTapDismiss()->superview());

    play->discussTipsViewSelected("蓝瘦！香菇！");
    // Only the phrase put in by the panel is swapped; the typed "前缀" before it is kept.
    EXPECT_EQ(input(play)->text(), "前缀蓝瘦！香菇！");

    // The button again: the keyboard comes back, the panel goes down.
    play->buttonTipIconClick(play->footInputView()->buttonTipIcon());
    advance(0.5);
    EXPECT_FALSE(play->showingTipView);
    EXPECT_TRUE(input(play)->isFirstResponder());
    // A top edge at 667, the screen's height, means the panel stands just below the visible area.
    EXPECT_DOUBLE_EQ(CGRectGetMinY(play->tipDiscussView()->frame()), 667);

    // A video with phrases of its own offers only those.
    play->infoViedo()->preDefineDiscussList = {"好好看", "再来一个"};
    // Emptied, with the caret at the start, so that the phrase the panel inserts is the whole
    // text.
    input(play)->setText("");
    input(play)->setSelectedRange(NSMakeRange(0, 0));
    play->buttonTipIconClick(play->footInputView()->buttonTipIcon());
    advance(0.5);
    EXPECT_EQ(play->tipDiscussView()->arrayItems(), (std::vector<std::string>{"好好看", "再来一个"}));
    EXPECT_EQ(input(play)->text(), "好好看");

    // Closing from the panel, with no keyboard up, must also take the panel out of its superview
    // and lower the bar.
    play->tapViewToDismissInput();
    advance(0.5);
    EXPECT_FALSE(play->tipDiscussView()->superview());
    EXPECT_FALSE(play->showingTipView);
    EXPECT_DOUBLE_EQ(footBottom(play), 667);
}

TEST_F(PlayCommentInputTest, LatestCommentsPageByTwentyFromWhatIsShown) {
    auto play = open();
    EXPECT_EQ(footerState(play), RefreshStateIdle) << "a first page of exactly ten may have more";

    Json page = Json::array();
    // Twenty comments make a full page, so more may follow and the footer must stay usable. Their
    // ids start at 70300, which shows where the page was joined on.
    for (int i = 0; i < 20; ++i) page.push_back(PlayScreenReply::comment(70300 + i, false));
    answer("GetVideoCommentList", StubbedReply::json({{"errcode", 0}, {"data", page}}));
    play->refreshFooter();
    runUntilIdle();
    auto queries = queriesSentTo("GetVideoCommentList");
    ASSERT_EQ(queries.size(), 1u);
    // The offset is the number of comments already shown, not a page number: 10 now, and 30 after
    // this page.
    EXPECT_EQ(StatisticTest::queryValue(queries[0], "from"), "10");
    EXPECT_EQ(StatisticTest::queryValue(queries[0], "cnt"), "20");
    EXPECT_EQ(StatisticTest::queryValue(queries[0], "vid"), "3001");
    EXPECT_EQ(StatisticTest::queryValue(queries[0], "token"), "tok-601");
    ASSERT_EQ(play->arrayDiscusses.size(), 30u);
    EXPECT_EQ(play->arrayDiscusses[10]->cid, 70300);
    // The 30 comments plus the five rows that come before them.
    EXPECT_EQ(play->numberOfRowsInSection(play->tableView(), ZUVPlayController::SectionDiscuss), 35);
    EXPECT_NE(footerState(play), RefreshStateNoMoreData);

    // A failed exchange can be pulled again; an empty page is the end.
    answer("GetVideoCommentList", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    play->refreshFooter();
    runUntilIdle();
    EXPECT_NE(footerState(play), RefreshStateNoMoreData);
    EXPECT_EQ(play->arrayDiscusses.size(), 30u);
    answer("GetVideoCommentList", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    play->refreshFooter();
    runUntilIdle();
    // The failed pull in between added nothing, so the offset is still 30 and no comment is
    // skipped.
    EXPECT_EQ(StatisticTest::queryValue(queriesSentTo("GetVideoCommentList").back(), "from"), "30");
    EXPECT_EQ(footerState(play), RefreshStateNoMoreData);

    // Nine comments fall short of a first page of ten, so the end is known without asking for
    // another page.
    PlayScreenReply nine;
    nine.vid = 3002;
    nine.comments = 9;
    auto short_ = open(nine);
    EXPECT_EQ(footerState(short_), RefreshStateNoMoreData) << "nine: no more at once";
}

TEST_F(PlayCommentInputTest, AvatarsOpenTheCommentersCentreButNotOnesOwnOrAVisitors) {
    PlayScreenReply reply;
    // Without hot comments the rows match the list: row n shows arrayDiscusses[n], which the taps
    // below depend on.
    reply.hotComments = 0;
    auto play = open(reply);
    auto cell = commentCell(play, 0);
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->imageViewIcon()->gestureRecognizers().size(), 1u);
    // Calls the tap handler directly with the avatar's own recognizer, from a cell fetched anew
    // each time so that it reflects the changed comments. The wait lets a pushed screen arrive.
    auto tapOn = [&](int64_t row) {
        auto shown = commentCell(play, row);
        play->gotoDiscussPersonInfo(shown->imageViewIcon()->gestureRecognizers()[0]);
        advance(0.6);
    };
    // The data is changed after loading, giving row 1 the viewer's own id; row 2 then gets its
    // special type.
    play->arrayDiscusses[1]->uid = kCommentViewer;
    play->arrayDiscusses[2]->type = 7;
    tapOn(1);
    tapOn(2);
    // The two taps that must do nothing come first, while the play screen is still on top; the one
    // that opens a centre has to be last.
    EXPECT_EQ(top<ZUVPlayController>(), play);
    tapOn(0);
    EXPECT_TRUE(top<ZUVOtherCenterController>());
}

}  // namespace
