/*
 * Drives the notice for a won prize with simulated taps and a clock the test moves by hand. show()
 * opens it, waits out the animation and finds it among the window's subviews, while its block adds
 * each event to a shared list. The tests compare that list with what the window still shows,
 * because an event is told when the fade starts and the view leaves only when the fade ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../Common/OverlayTest.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UIImageView+ImageLoading.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"

namespace {

class WinningNoticeViewTest : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        prize = ZUVTreasureModel::create();
        prize->issue = 42;
        prize->goodsName = "蓝牙耳机";
        // Only the address given to the image view is compared, so the picture never has to load.
        prize->img = "http://127.0.0.1:9/prize.png";
    }

    // Shows the notice and lets its opening animation end.
    std::shared_ptr<ZUVWinningNoticeView> show() {
        ZUVWinningNoticeView::showWithPrizeInfo(prize, [this](int64_t event) { events.push_back(event); });
        advance(ZUVWinningNoticeView::kShowDuration);
        for (const auto& view : window->subviews()) {
            if (auto notice = std::dynamic_pointer_cast<ZUVWinningNoticeView>(view)) return notice;
        }
        return nullptr;
    }

    // Looks at the window as it is, without moving the clock, so the caller decides how far a fade
    // has run.
    bool noticeShown() const {
        for (const auto& view : window->subviews()) {
            if (std::dynamic_pointer_cast<ZUVWinningNoticeView>(view)) return true;
        }
        return false;
    }

    std::shared_ptr<ZUVTreasureModel> prize;
    std::vector<int64_t> events;
};

TEST_F(WinningNoticeViewTest, ShowsThePrizeOverTheWholeWindow) {
    auto notice = show();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->frame(), window->bounds());
    EXPECT_EQ(notice->labelTitle->text(), "蓝牙耳机");
    EXPECT_EQ(UIImageView_ImageLoading::imageURL(notice->giftImageView)->absoluteString(), prize->img);
    EXPECT_TRUE(notice->imageViewBgAnimate->isAnimating());
    EXPECT_DOUBLE_EQ(notice->imageViewBg->alpha(), 1);
    // The card sits in the middle, the close button under it.
    CGRect card = notice->imageViewBg->frame();
    EXPECT_NEAR(CGRectGetMidX(card), CGRectGetMidX(window->bounds()), 0.5);
    EXPECT_NEAR(CGRectGetMidY(card), CGRectGetMidY(window->bounds()), 0.5);
    // The button's top edge lies 15 points below the bottom of the card; the half point of
    // tolerance allows for rounding.
    EXPECT_NEAR(notice->closeButton->frame().origin.y, CGRectGetMaxY(card) + 15, 0.5);

    // A tap on the shade or the card closes nothing, nor reaches the screen.
    finger.tap(CGPointMake(10, 10));
    finger.tap(notice->imageViewBg);
    advance(1);
    EXPECT_TRUE(noticeShown());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(screenTaps->count("screenTapped:"), 0u);
}

TEST_F(WinningNoticeViewTest, TheAddressButtonSaysWhetherTheWinnerHasDeliveryDetails) {
    struct Case {
        std::string address;
        std::string phone;
        std::string title;
        int64_t event;
    };
    // One of the two details is enough to turn the title and the event from filling in to
    // confirming.
    const std::vector<Case> cases = {
        {"", "", "填写收货地址", ZUVWinningNoticeEventFillInAddress},
        {"", "13800000000", "确认收货地址", ZUVWinningNoticeEventConfirmAddress},
        {"北京市", "", "确认收货地址", ZUVWinningNoticeEventConfirmAddress},
    };
    for (const auto& c : cases) {
        auto me = ZUVPersonInfo::create();
        me->address = c.address;
        me->linkPhone = c.phone;
        // The person is replaced before show(), since the button's title depends on the details on
        // record.
        ZUVPersonInfo::setMyself(me);
        // The list is shared by all rounds, and the comparison below expects this round's event
        // alone.
        events.clear();
        auto notice = show();
        ASSERT_TRUE(notice);
        EXPECT_EQ(notice->writeAddressBtn->currentTitle(), c.title);
        finger.tap(notice->writeAddressBtn);
        EXPECT_EQ(events, (std::vector<int64_t>{c.event}));  // told as the fade starts
        advance(ZUVWinningNoticeView::kDismissDuration);
        EXPECT_FALSE(noticeShown());
        // The local pointer keeps the removed view alive, so it can still be seen that its
        // background animation has stopped.
        EXPECT_FALSE(notice->imageViewBgAnimate->isAnimating());
    }
}

TEST_F(WinningNoticeViewTest, TheCloseButtonTellsOnceEvenWhenTappedAgainDuringTheFade) {
    auto notice = show();
    ASSERT_TRUE(notice);
    finger.tap(notice->closeButton);
    // The second tap falls within the fade and hits the other button, so a notice that still
    // listened would add an address event after the closing one.
    finger.tap(notice->writeAddressBtn);
    advance(ZUVWinningNoticeView::kDismissDuration);
    EXPECT_EQ(events, (std::vector<int64_t>{ZUVWinningNoticeEventClosed}));
    EXPECT_FALSE(noticeShown());
}

}  // namespace
