// The splash-ad view: its count-down, the one event it reports however it
// ends, and the analytics of show, skip and click.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../RouterTestFixture.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLaunchAdView.h"
#include "Finger.h"
#include "UIApplication.h"
#include "UILabel.h"

namespace {

// Shows an ad in the test window, moves time by hand and collects what the view reports through
// its callback.
class LaunchAdViewTest : public RouterTestFixture {
protected:
    // The default kind 3 has a video to open. A test that needs an ad without a target passes a
    // kind with no screen, such as 9.
    static std::shared_ptr<ZUVLaunchAdInfo> ownAd(int32_t showTime, int32_t kind = 3) {
        auto ad = ZUVLaunchAdInfo::create();
        ad->kpAdId = 12;
        ad->kpAdType = kind;
        ad->kpAdVid = 3001;
        ad->kpAdShowTime = showTime;
        ad->kpAdImgUrl = "https://img.quavel.test/ad12.jpg";
        return ad;
    }
    // A partner's ad is counted under its request id instead of kpAdId, and brings its own
    // addresses to call when it is shown and when it is clicked.
    static std::shared_ptr<ZUVLaunchAdInfo> partnerAd() {
        auto ad = ZUVLaunchAdInfo::create();
        ad->isTouTiaoAd = true;
        ad->kpAdType = 2;
        ad->kpAdGoUrl = "https://partner.test/landing";
        ad->kpAdShowTime = 3;
        ad->requestId = "rq-5";
        ad->showUrls = {"https://partner.test/show"};
        ad->clickUrls = {"https://partner.test/click1", "https://partner.test/click2"};
        return ad;
    }

    void SetUp() override {
        RouterTestFixture::SetUp();
        stubs->stub(RequestStubs::urlStartsWith("https://img.quavel.test/"), StubbedReply::failure(URLErrorKind::CannotFindHost));
        stubs->stub(RequestStubs::urlStartsWith("https://partner.test/"), StubbedReply::bytes(""));
    }

    // Shows the ad the way the screens do and records what it reports.
    void show(const std::shared_ptr<ZUVLaunchAdInfo>& ad) {
        // The callback writes into the fixture, so an ad still counting down would append to the
        // events of the next one shown; tests clear the list between ads.
        ZUVLaunchAdView::showAdInfo(ad, [this](int64_t event, const std::shared_ptr<ZUVLaunchAdInfo>& adInfo) {
            events.emplace_back(event, adInfo);
        });
        // The view is found by its tag and then held here, so its button and picture can still be
        // reached after it has left the window.
        view = std::dynamic_pointer_cast<ZUVLaunchAdView>(window->viewWithTag(ZUVLaunchAdView::kShownTag));
    }
    std::string countDown() const { return view->buttonSkip->titleLabel()->text(); }
    // Asks the window again, because the pointer held in view stays set after the ad has gone.
    bool inWindow() const { return window->viewWithTag(ZUVLaunchAdView::kShownTag) != nullptr; }
    size_t requestsTo(const std::string& url) {
        size_t count = 0;
        for (const auto& request : stubs->requests())
            if (request.url.absoluteString() == url) ++count;
        return count;
    }

    std::vector<std::pair<int64_t, std::shared_ptr<ZUVLaunchAdInfo>>> events;
    std::shared_ptr<ZUVLaunchAdView> view;
};

// The label starts at three or more while the clock runs for two seconds or more, and the two
// limits are separate. A show time of 0 therefore starts at 3 and jumps to 1 after one second,
// because 2 - 1 = 1. From 3 upwards both agree and the text falls by one a second.
TEST_F(LaunchAdViewTest, TheCountDownStartsAtThreeAtLeastAndRunsTwoSecondsAtLeast) {
    struct Case {
        int32_t showTime;
        std::vector<std::string> texts;  // at 0 s, 1 s, 2 s ...
    };
    const std::vector<Case> cases = {
        {0, {"3秒 | 跳过", "1秒 | 跳过", "0秒 | 跳过"}},
        {1, {"3秒 | 跳过", "1秒 | 跳过", "0秒 | 跳过"}},
        {2, {"3秒 | 跳过", "1秒 | 跳过", "0秒 | 跳过"}},
        {3, {"3秒 | 跳过", "2秒 | 跳过", "1秒 | 跳过", "0秒 | 跳过"}},
        {5, {"5秒 | 跳过", "4秒 | 跳过", "3秒 | 跳过", "2秒 | 跳过", "1秒 | 跳过", "0秒 | 跳过"}},
    };
    for (const auto& c : cases) {
        events.clear();
        show(ownAd(c.showTime));
        ASSERT_TRUE(view) << c.showTime;
        EXPECT_TRUE(UIApplication::sharedApplication()->isStatusBarHidden());
        std::vector<std::string> seen = {countDown()};
        // The first text was read at 0 s, so a case with three texts advances two seconds and ends
        // exactly on the 0.
        for (size_t second = 1; second < c.texts.size(); ++second) {
            advance(1);
            seen.push_back(countDown());
        }
        EXPECT_EQ(seen, c.texts) << c.showTime;
        EXPECT_TRUE(events.empty()) << "the fade is still running";
        // Time-out is reported after the fade, not when the text reaches 0; half a second is
        // enough for it to finish.
        advance(0.5);
        ASSERT_EQ(events.size(), 1u) << c.showTime;
        EXPECT_EQ(events[0].first, ZUVLaunchAdViewEventTimedOut);
        // A time-out carries no ad, so the receiver has nothing to open.
        EXPECT_EQ(events[0].second, nullptr);
        EXPECT_FALSE(inWindow());
        EXPECT_FALSE(UIApplication::sharedApplication()->isStatusBarHidden());
        // Waits well past the end to catch a timer that goes on ticking after the view has left.
        advance(3);
        EXPECT_EQ(events.size(), 1u) << "reported once";
    }
    // Each own ad counted its show once.
    auto shows = eventQueries("e3002");
    // Five cases give five show events. The value is the ad's id, and for a show the position and
    // the route are the same.
    ASSERT_EQ(shows.size(), cases.size());
    EXPECT_EQ(queryValue(shows[0], "v"), "12");
    EXPECT_EQ(queryValue(shows[0], "pos"), "A39");
    EXPECT_EQ(queryValue(shows[0], "route"), "A39");
}

TEST_F(LaunchAdViewTest, ASkipReportsOnceEvenInTheLastSecond) {
    show(ownAd(5));
    advance(0.2);
    Finger().tap(view->buttonSkip);
    advance(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, ZUVLaunchAdViewEventSkipped);
    EXPECT_EQ(events[0].second, nullptr);
    EXPECT_FALSE(inWindow());
    auto skips = eventQueries("e3001");
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(queryValue(skips[0], "v"), "12");
    // Skip and click share the event e3001 and are told apart by position: 103 is the skip, 102
    // the click on the picture.
    EXPECT_EQ(queryValue(skips[0], "pos"), "A39:103");
    EXPECT_EQ(queryValue(skips[0], "route"), "A39:103");
    EXPECT_NE(queryValue(skips[0], "custom_dim").find("qv_kp"), std::string::npos);

    // Skipped 0.2 s before the time-out: the fade spans the last tick.
    events.clear();
    show(ownAd(2));
    advance(1.8);
    Finger().tap(view->buttonSkip);
    advance(5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, ZUVLaunchAdViewEventSkipped);

    // A partner's skip names the partner and its request id.
    show(partnerAd());
    Finger().tap(view->buttonSkip);
    advance(1);
    skips = eventQueries("e3001");
    // The event log covers the whole test, so the partner's skip is the third, at index 2.
    ASSERT_EQ(skips.size(), 3u);
    EXPECT_EQ(queryValue(skips[2], "v"), "rq-5");
    EXPECT_NE(queryValue(skips[2], "custom_dim").find("tt_kp"), std::string::npos);
}

TEST_F(LaunchAdViewTest, ATapHandsTheAdOnOnce) {
    // An ad with a target leaves at once.
    show(ownAd(5));
    Finger().tap(view->imageViewAd);
    // No time passes between the tap and this check: an ad that leads somewhere reports within the
    // tap, without waiting for a fade.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, ZUVLaunchAdViewEventTapped);
    ASSERT_TRUE(events[0].second);
    EXPECT_EQ(events[0].second->kpAdId, 12u);
    EXPECT_FALSE(inWindow());
    // Six seconds outlast the ad's five, so a count-down left running would add a time-out here.
    advance(6);
    EXPECT_EQ(events.size(), 1u);
    auto clicks = eventQueries("e3001");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(queryValue(clicks[0], "pos"), "A39:102");

    // The partner's ad fades (after the fade, the tap) and its click URLs are
    // called, its request id the event's value.
    events.clear();
    show(partnerAd());
    // The show address is called as soon as the ad appears; the click addresses follow with the
    // tap.
    EXPECT_EQ(requestsTo("https://partner.test/show"), 1u);
    Finger().tap(view->imageViewAd);
    runUntilIdle();
    EXPECT_EQ(requestsTo("https://partner.test/click1"), 1u);
    EXPECT_EQ(requestsTo("https://partner.test/click2"), 1u);
    ASSERT_EQ(eventQueries("e3039").size(), 1u);
    EXPECT_EQ(queryValue(eventQueries("e3039")[0], "v"), "rq-5");
    ASSERT_EQ(events.size(), 1u) << "a linked partner ad leaves at once too";
    EXPECT_EQ(events[0].first, ZUVLaunchAdViewEventTapped);

    // Nothing to open: the fade runs first.
    events.clear();
    // Kind 9 opens no screen, so there is no hurry: the event stays away until the fade is over,
    // yet it is still reported as a tap.
    show(ownAd(5, 9));
    Finger().tap(view->imageViewAd);
    EXPECT_TRUE(events.empty());
    advance(0.5);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, ZUVLaunchAdViewEventTapped);
}

TEST_F(LaunchAdViewTest, TheAdStaysInFrontOfAScreenShownLater) {
    show(ownAd(5));
    auto cover = UIView::create(window->bounds());
    // The screen added last covers the ad. The static call takes no view, so it has to find the
    // shown ad itself.
    window->addSubview(cover);
    EXPECT_EQ(window->subviews().back(), cover);
    ZUVLaunchAdView::changePositionToFront();
    EXPECT_EQ(window->subviews().back(), view);
    EXPECT_EQ(ZUVLaunchAdView::bottomBandHeight(480), 90);
    EXPECT_EQ(ZUVLaunchAdView::bottomBandHeight(768), 100);
    // The band does not simply grow with the height: 667 gives 127, more than the 100 for 768.
    // Each height needs its own check.
    EXPECT_EQ(ZUVLaunchAdView::bottomBandHeight(667), 127);
    // Ends the ad inside the test, so no count-down runs on and the status bar comes back.
    Finger().tap(view->buttonSkip);
    advance(1);
}

}  // namespace
