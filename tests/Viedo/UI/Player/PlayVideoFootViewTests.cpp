// The play screen's foot bar: its two modes, the placeholder rule, the like
// and share counts, the optimistic like against stubbed replies, and the
// icon-and-count button's two layouts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../Account/LoginServiceTestFixture.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Foot/ZUVPlayVideoFootView.h"
#include "CGImage.h"
#include "UIImage.h"
#include "UIImageView.h"

namespace {

// SetUp puts this uid in both the login token and the person record, so the two agree about who is
// signed in.
constexpr int64_t kFootViewer = 501;
constexpr int64_t kFootVid = 4343;

class PlayVideoFootViewTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        ZUVLoginToken::setLoginToken("tok-501", kFootViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kFootViewer;
        ZUVPersonInfo::setMyself(myself);
        // The person record is stored before the bar is made and filled, because the default
        // placeholder depends on who is signed in.
        bar = ZUVPlayVideoFootView::create();
        bar->setFrame(CGRectMake(0, 617, 375, 50));
        bar->setSpecialList(true);
        window->addSubview(bar);
        video = ZUVViedoInfo::create();
        video->vid = kFootVid;
        video->likeCount = 1;
        bar->setItem(video);
        // Frames are valid after a layout pass, so the bar is laid out here and the tests can read
        // positions straight away.
        window->layoutIfNeeded();
    }

    void TearDown() override {
        // One test drops the bar itself, so the pointer may be null by now.
        if (bar) bar->removeFromSuperview();
        LoginServiceTestFixture::TearDown();
    }

    std::string likeText() const { return bar->buttonNumberLove()->label()->text(); }

    // Counts the requests whose path matches; each comparison adds 0 or 1. The query is not part
    // of the path, so the parameters make no difference.
    size_t requestsTo(const std::string& key) const {
        size_t count = 0;
        for (const auto& request : stubs->requests()) count += request.url.path() == "/qvapi/" + key;
        return count;
    }

    // Counts the image views that are direct children of the window, which is where the like pop
    // is added. The tests compare it with an earlier count, so other image views there do no harm.
    size_t popsOnWindow() const {
        size_t count = 0;
        for (const auto& view : window->subviews()) count += std::dynamic_pointer_cast<UIImageView>(view) != nullptr;
        return count;
    }

    std::shared_ptr<ZUVPlayVideoFootView> bar;
    std::shared_ptr<ZUVViedoInfo> video;
    int refills = 0;
};

TEST_F(PlayVideoFootViewTest, TheBarSwitchesBetweenBrowsingAndTyping) {
    // While browsing, the input ends at 375 - 200 = 175 and its text is 375 - 10 - 200 - 30 = 135
    // wide. The send button starts at 375 + 55 - 45 = 385, which is 10 points past the bar's right
    // edge, so it is out of sight as well as transparent.
    double w = ZUVPlayVideoFootView::actionAreaWidth();
    EXPECT_DOUBLE_EQ(w, 200);
    EXPECT_EQ(bar->baseViewButtons()->alpha(), 1);
    EXPECT_EQ(bar->buttonSend()->alpha(), 0);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->baseViewInput()->frame()), 375 - w);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(bar->buttonSend()->frame()), 375 + 55 - 45);
    EXPECT_DOUBLE_EQ(bar->textViewInput()->frame().size.width, 375 - 10 - w - 30);

    // The animated switch needs the clock moved by the whole animation before its end state can be
    // read. The icon buttons then start at 375, just outside the bar, and the text grows to 375 -
    // 20 - 45 - 30 = 280.
    bar->configViewShowButtonSend(true, true);
    advance(ZUVPlayVideoFootView::kModeAnimationDuration);
    window->layoutIfNeeded();
    EXPECT_EQ(bar->baseViewButtons()->alpha(), 0);
    EXPECT_EQ(bar->buttonSend()->alpha(), 1);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->baseViewInput()->frame()), 315);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->buttonSend()->frame()), 365);
    EXPECT_DOUBLE_EQ(CGRectGetMinX(bar->baseViewButtons()->frame()), 375);
    EXPECT_DOUBLE_EQ(bar->textViewInput()->frame().size.width, 375 - 20 - 45 - 30);

    // Repeating the mode without animation takes effect at the next layout, with no time to
    // advance. The input's right edge is expected at 320 here, against 315 after the animated
    // switch.
    bar->configViewShowButtonSend(true, false);
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->baseViewInput()->frame()), 320);

    // Going back must restore the browsing geometry from the top of this test, so no typing-mode
    // constraint may be left behind.
    bar->configViewShowButtonSend(false, false);
    window->layoutIfNeeded();
    EXPECT_EQ(bar->baseViewButtons()->alpha(), 1);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->baseViewButtons()->frame()), 375);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(bar->baseViewInput()->frame()), 375 - w);
}

TEST_F(PlayVideoFootViewTest, TheSendButtonIsRedAndGreyWhenDisabledOnEveryBar) {
    // The second bar is never added to the window, so the button pictures cannot depend on layout.
    // The last check compares pointers: both bars must hold the same image object, not merely
    // equal pixels.
    auto second = ZUVPlayVideoFootView::create();
    for (const auto& button : {bar->buttonSend(), second->buttonSend()}) {
        auto normal = button->backgroundImageForState(UIControlStateNormal);
        auto disabled = button->backgroundImageForState(UIControlStateDisabled);
        // Stops the test before the pixel reads below would go through a null image.
        ASSERT_TRUE(normal && disabled);
        EXPECT_EQ(normal->cgImage()->pixelAt(0, 0), (CGPixel{0xE6, 0x45, 0x3C, 0xFF}));
        EXPECT_EQ(disabled->cgImage()->pixelAt(0, 0), (CGPixel{0xD9, 0xD9, 0xD9, 0xFF}));
    }
    // Drawn once, shared by every bar.
    EXPECT_EQ(bar->buttonSend()->backgroundImageForState(UIControlStateNormal),
              second->buttonSend()->backgroundImageForState(UIControlStateNormal));
}

TEST_F(PlayVideoFootViewTest, ThePlaceholderDefaultsByVisitorAndTakesGivenText) {
    EXPECT_EQ(bar->labelPlaceHolder()->text(), ZUVPlayVideoFootView::kPlaceHolder);
    auto visitor = ZUVPersonInfo::create();
    // Type 7 is what selects the visitor wording. The record has to be in place before
    // setPlaceHolder, which picks the default.
    visitor->type = 7;
    ZUVPersonInfo::setMyself(visitor);
    // No text, empty text and text of spaces alone all count as blank and fall back to the
    // default.
    for (const auto& blank : {std::optional<std::string>(), std::optional<std::string>(""),
                              std::optional<std::string>("   ")}) {
        bar->setPlaceHolder(blank);
        EXPECT_EQ(bar->labelPlaceHolder()->text(), ZUVPlayVideoFootView::kVisitorPlaceHolder);
    }
    // Given text wins over the default, even while the visitor record is in place.
    bar->setPlaceHolder("@阿星");
    EXPECT_EQ(bar->labelPlaceHolder()->text(), "@阿星");
    // With no person record at all the ordinary wording is used, not the visitor one.
    ZUVPersonInfo::setMyself(nullptr);
    bar->setPlaceHolder(std::nullopt);
    EXPECT_EQ(bar->labelPlaceHolder()->text(), ZUVPlayVideoFootView::kPlaceHolder);
}

TEST_F(PlayVideoFootViewTest, CountsShowAsTextAndPaidVideosDimTheShareButton) {
    struct Case {
        int64_t count;
        const char* like;
        const char* share;
    };
    // The cases sit on the edges: 0 shows a word instead of a number, 10000 is still written out,
    // and 10001 is the first in units of ten thousand, 1.0001 shown with two decimals as 1.00.
    for (const Case& c : {Case{0, "点赞", "分享"}, Case{10000, "10000", "10000"}, Case{10001, "1.00万", "1.00万"}}) {
        video->likeCount = c.count;
        video->shareCount = c.count;
        // The record was changed in place, so the same object is set again to refresh the labels.
        bar->setItem(video);
        EXPECT_EQ(likeText(), c.like);
        EXPECT_EQ(bar->buttonShare()->label()->text(), c.share);
    }
    EXPECT_EQ(bar->buttonShare()->alpha(), 1);
    // A negative price dims the button too, so the rule cannot be a plain "greater than zero".
    video->price = -5;
    bar->setItem(video);
    EXPECT_EQ(bar->buttonShare()->alpha(), 0.4);
    // An object of another type is ignored and the bar keeps its video.
    bar->setItem(ZUVPersonInfo::create());
    EXPECT_EQ(bar->item(), video);
}

TEST_F(PlayVideoFootViewTest, ALikeStandsOnSuccessWithThePopAndRefusesASecondTap) {
    answer("LikeVideo", StubbedReply::json({{"errcode", 0}}));
    size_t before = popsOnWindow();
    // Nothing has run the loop yet, so the flag, the count (1 + 1 = 2), the label and the pop
    // below are the optimistic change, made before any reply.
    bar->changeLikeStatus([&] { ++refills; });
    EXPECT_TRUE(video->likeFlag);
    EXPECT_TRUE(video->likeIng);
    EXPECT_EQ(video->likeCount, 2);
    EXPECT_EQ(likeText(), "2");
    EXPECT_EQ(popsOnWindow(), before + 1);
    // likeIng is still set, so this tap shows the busy toast and changes nothing. The single
    // request counted further down proves that it sent none.
    bar->changeLikeStatus([&] { ++refills; });
    EXPECT_EQ(toast(), ZUVPlayVideoFootView::kLikeBusyText);
    runUntilIdle();
    // The reply does not remove the pop; its own animation time has to pass first.
    advance(ZUVButtonView::kPopDuration);
    EXPECT_EQ(popsOnWindow(), before);
    EXPECT_EQ(requestsTo("LikeVideo"), 1u);
    EXPECT_FALSE(video->likeIng);
    EXPECT_TRUE(video->likeFlag);
    // The block asks the screen to refill after an undo, so a like that stands leaves it uncalled.
    EXPECT_EQ(refills, 0);

    // Unliking back to 0 shows "点赞" and plays no pop.
    video->likeCount = 1;
    answer("UnLikeVideo", StubbedReply::json({{"errcode", 0}}));
    bar->changeLikeStatus([&] { ++refills; });
    EXPECT_EQ(popsOnWindow(), before);
    EXPECT_EQ(likeText(), "点赞");
    runUntilIdle();
    EXPECT_FALSE(video->likeFlag);
    EXPECT_EQ(video->likeCount, 0);
}

TEST_F(PlayVideoFootViewTest, AFailedLikeOrUnlikeIsUndoneSilently) {
    // A refusal from the server and a lost connection must end in the same undo.
    const StubbedReply replies[] = {StubbedReply::json({{"errcode", -1}}),
                                    StubbedReply::failure(URLErrorKind::NotConnectedToInternet)};
    for (const auto& reply : replies) {
        // Both passes share one video and one counter, so each starts from the same state.
        refills = 0;
        video->likeFlag = false;
        video->likeCount = 1;
        answer("LikeVideo", reply);
        bar->changeLikeStatus([&] { ++refills; });
        runUntilIdle();
        EXPECT_FALSE(video->likeIng);
        EXPECT_FALSE(video->likeFlag);
        EXPECT_EQ(video->likeCount, 1);
        EXPECT_EQ(refills, 1);
        // The undo shows no toast, unlike a failed follow or favour on the info cell.
        EXPECT_EQ(toast(), "");
    }
    // An inconsistent liked record at 0 stays at 0, then gets its like back.
    video->likeFlag = true;
    // Unliking at 0 cannot go below 0, while the undo still adds one: 0, 0, then 1. The record
    // therefore ends one higher than it began.
    video->likeCount = 0;
    answer("UnLikeVideo", StubbedReply::json({{"errcode", -1}}));
    bar->changeLikeStatus([&] { ++refills; });
    EXPECT_EQ(video->likeCount, 0);
    // The busy wording follows the request under way, here an unlike.
    bar->changeLikeStatus([&] { ++refills; });
    EXPECT_EQ(toast(), ZUVPlayVideoFootView::kUnlikeBusyText);
    runUntilIdle();
    EXPECT_TRUE(video->likeFlag);
    EXPECT_EQ(video->likeCount, 1);
}

TEST_F(PlayVideoFootViewTest, ALikeReplyAfterTheBarIsGoneStillEndsTheRequestOnTheRecord) {
    answer("LikeVideo", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    bar->changeLikeStatus([&] { ++refills; });
    bar->removeFromSuperview();
    // The window and this pointer both hold the bar, so both must let go before the reply arrives.
    // The record outlives it in the fixture, and the undo has to reach it there.
    bar.reset();
    runUntilIdle();
    EXPECT_FALSE(video->likeIng);
    EXPECT_FALSE(video->likeFlag);
    EXPECT_EQ(video->likeCount, 1);
    // With the bar gone there is no screen to refill, so the block must not run.
    EXPECT_EQ(refills, 0);
}

TEST(ButtonViewLayout, BothModesPlaceIconLabelTapAreaAndSeparator) {
    // The frame is 100 by 50, which makes the centring sums below easy to follow: the middle is at
    // x = 50 and a 20-point icon sits at y = (50 - 20) / 2 = 15.
    auto button = ZUVButtonView::create(CGRectMake(0, 0, 100, 50));
    button->specialList = true;
    button->configMiddleShow();
    // An empty label (2 points of slack, no gap): the icon in the middle,
    // the tap area half wide.
    EXPECT_EQ(button->imageView()->frame(), CGRectMake(39, 15, 20, 20));
    // The tap area is half of 100 wide and centred, so it starts at 25.
    EXPECT_EQ(button->buttonClick()->frame(), CGRectMake(25, 0, 50, 50));
    EXPECT_EQ(button->lineSepView()->frame(), CGRectMake(99.5, 15, 0.5, 20));

    button->label()->setText("12");
    button->configMiddleShow();
    double labelWidth = button->label()->frame().size.width;
    // The text's measured width, the 20-point icon and the 5-point gap are centred as one block,
    // so the icon starts half the block's width left of 50.
    double content = labelWidth + 20 + 5;
    EXPECT_DOUBLE_EQ(button->imageView()->frame().origin.x, 50 - content / 2);
    EXPECT_DOUBLE_EQ(button->label()->frame().origin.x, CGRectGetMaxX(button->imageView()->frame()) + 5);
    EXPECT_DOUBLE_EQ(button->label()->frame().size.height, 50);

    // Without specialList the content starts at the left edge: icon at 0, label at 20 + 5 = 25.
    // The tap area follows the content's width up to 50, and the separator gets no frame.
    auto plain = ZUVButtonView::create(CGRectMake(0, 0, 100, 50));
    plain->label()->setText("12");
    plain->configMiddleShow();
    EXPECT_DOUBLE_EQ(plain->imageView()->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(plain->label()->frame().origin.x, 25);
    EXPECT_DOUBLE_EQ(plain->buttonClick()->frame().size.width, std::min(content, 50.0));
    EXPECT_EQ(plain->lineSepView()->frame(), CGRectZero);
}

}  // namespace
