// The play screen's reward strip on the virtual clock: one pass over the
// pages every 1.5 s and then a stop for good, one timer however often the
// pages are set, no timer for one page or off the window; its pages' cells
// (the top rewarders' avatars with the viewer's pop-in, a single reward's
// cut nickname) and the taps that reach its delegate.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "Finger.h"
#include "RequestStubs.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"
#include "UI/Reward/ZUVRewardTopFewCell.h"
#include "UI/Reward/ZUVRewardTopSingleCell.h"
#include "UI/Reward/ZUVRewardVideoView.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

class TapCounter : public ZUVRewardVideoViewDelegate {
public:
    void tapRewardVideoView(const std::shared_ptr<ZUVRewardVideoView>&) override { ++taps; }
    int taps = 0;
};

std::shared_ptr<ZUVRewardInfo> rewardEntry(int64_t uid, const std::string& nick = "打赏者") {
    auto info = ZUVRewardInfo::create();
    info->vid = 3001;
    info->rewardPersonInfo = ZUVRewardPersonInfo::create();
    info->rewardPersonInfo->uid = uid;
    info->rewardPersonInfo->nick = nick;
    info->rewardPersonInfo->giftDes = "送出了鲜花";
    return info;
}

// The pages the play screen gives: the heads of `heads` entries, then the
// first three singly (so 2 to 4 pages).
Value::List stripPages(int heads) {
    Value::List top;
    Value::List pages;
    for (int i = 0; i < heads; ++i) top.emplace_back(rewardEntry(30001 + i));
    pages.emplace_back(top);
    for (int i = 0; i < heads && i < 3; ++i) pages.push_back(top[static_cast<std::size_t>(i)]);
    return pages;
}

class RewardVideoViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        stubs = RequestStubs::shared();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        delegate = std::make_shared<TapCounter>();
    }
    void TearDown() override {
        if (strip) strip->invalidateTimer();
        strip.reset();
        window.reset();
        UIKitTest::TearDown();
    }

    // As the play screen makes it: 1.5 s, paging by itself, vertical,
    // placed before it has pages.
    std::shared_ptr<ZUVRewardVideoView> makeStrip(int64_t mode = 1) {
        auto made = ZUVRewardVideoView::create(CGRectMake(0, 0, 375, 55));
        made->setDuration(1.5);
        made->setIsAutoScroll(true);
        made->setMode(mode);
        made->setDelegate(std::weak_ptr<ZUVRewardVideoViewDelegate>(delegate));
        window->addSubview(made);
        window->layoutIfNeeded();
        return made;
    }
    // The item the paging area rests on.
    static int64_t itemShown(const std::shared_ptr<ZUVRewardVideoView>& view) {
        const CGPoint offset = view->collectionView()->contentOffset();
        const double along = view->mode() == 1 ? offset.y : offset.x;
        return std::lround(along / (view->mode() == 1 ? 55.0 : 275.0));
    }
    // The item shown now, then after each of `ticks` ticks, sampled
    // mid-period (a move slides for a moment).
    std::vector<int64_t> itemsOverTicks(int ticks) {
        std::vector<int64_t> items{itemShown(strip)};
        advance(0.75);
        for (int i = 0; i < ticks; ++i) {
            advance(1.5);
            items.push_back(itemShown(strip));
        }
        return items;
    }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TapCounter> delegate;
    std::shared_ptr<ZUVRewardVideoView> strip;
};

TEST_F(RewardVideoViewTest, FourPagesPassOnceThenStopForGood) {
    strip = makeStrip();
    EXPECT_EQ(strip->pageControl(), nullptr) << "vertical strips have no dots";
    strip->setRewardInfoArr(stripPages(4));
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), 6) << "the last page, the four, the first again";
    EXPECT_EQ(itemShown(strip), 1);
    ASSERT_TRUE(strip->timer());

    // Pages 1, 2, 3, 4 and the first again, then no further.
    EXPECT_EQ(itemsOverTicks(6), (std::vector<int64_t>{1, 2, 3, 4, 5, 5, 5}));
    EXPECT_EQ(strip->timer(), nullptr);
    EXPECT_EQ(strip->count(), 5);

    // The same pages set again neither move it nor keep a timer running.
    strip->setRewardInfoArr(stripPages(4));
    EXPECT_EQ(itemShown(strip), 5);
    advance(1.5);
    EXPECT_EQ(itemShown(strip), 5);
    EXPECT_EQ(strip->timer(), nullptr);
}

TEST_F(RewardVideoViewTest, PagesSetTwiceInARowKeepOneTimer) {
    strip = makeStrip();
    strip->setRewardInfoArr(stripPages(2));
    std::weak_ptr<NSTimer> first = strip->timer();
    strip->setRewardInfoArr(stripPages(2));
    EXPECT_TRUE(!first.lock() || !first.lock()->isValid());
    ASSERT_TRUE(strip->timer());
    EXPECT_TRUE(strip->timer()->isValid());
    // Three pages, and the second setting counted as a move: pages 1, 2
    // and 3 one step a tick, then the pass is over.
    EXPECT_EQ(itemsOverTicks(4), (std::vector<int64_t>{1, 2, 3, 3, 3}));
    EXPECT_EQ(strip->timer(), nullptr);
}

TEST_F(RewardVideoViewTest, OnePageNeverPagesAndLeavingTheWindowStopsTheTimer) {
    strip = makeStrip(0);
    Value::List onePage{Value(Value::List{Value(rewardEntry(30001))})};
    strip->setRewardInfoArr(onePage);
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), 1);
    EXPECT_EQ(strip->timer(), nullptr);
    ASSERT_TRUE(strip->pageControl());
    EXPECT_TRUE(strip->pageControl()->isHidden());
    advance(3);
    EXPECT_EQ(itemShown(strip), 0);

    strip->setRewardInfoArr(stripPages(3));
    ASSERT_TRUE(strip->timer());
    EXPECT_FALSE(strip->pageControl()->isHidden());
    std::weak_ptr<NSTimer> timer = strip->timer();
    strip->removeFromSuperview();
    EXPECT_EQ(strip->timer(), nullptr);
    EXPECT_TRUE(!timer.lock() || !timer.lock()->isValid());

    // A strip let go while its timer runs is released, timer and all.
    auto loose = makeStrip();
    loose->setRewardInfoArr(stripPages(4));
    std::weak_ptr<ZUVRewardVideoView> gone = loose;
    loose->removeFromSuperview();
    loose.reset();
    advance(2);
    EXPECT_FALSE(gone.lock());
}

TEST_F(RewardVideoViewTest, TheCountAndTheTapsReachTheDelegate) {
    strip = makeStrip();
    strip->setTotalReawardPerson(12);
    EXPECT_EQ(strip->rewardMemberNumLabel()->text(), "12人打赏");
    strip->setRewardInfoArr(stripPages(4));
    window->layoutIfNeeded();
    Finger().tap(strip->rightView());
    EXPECT_EQ(delegate->taps, 1);

    // An avatar of the top-few page, and not a single-reward page.
    strip->collectionView()->layoutIfNeeded();
    auto few = std::dynamic_pointer_cast<ZUVRewardTopFewCell>(
        strip->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_TRUE(few);
    ASSERT_EQ(few->rows().size(), 4u);
    Finger().tap(few->rows()[2]);
    EXPECT_EQ(delegate->taps, 2);
    advance(1.6);
    window->layoutIfNeeded();
    auto single = std::dynamic_pointer_cast<ZUVRewardTopSingleCell>(
        strip->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0)));
    ASSERT_TRUE(single);
    Finger().tap(single);
    EXPECT_EQ(delegate->taps, 2);
}

TEST_F(RewardVideoViewTest, TheTopFewPageShowsSixAndPopsTheViewersEntryInOnce) {
    auto cell = ZUVRewardTopFewCell::create(CGRectMake(0, 0, 275, 55));
    window->addSubview(cell);
    std::vector<std::shared_ptr<ZUVRewardInfo>> entries;
    for (int i = 0; i < 8; ++i) entries.push_back(rewardEntry(30001 + i));
    cell->setDataArray(entries);
    EXPECT_EQ(cell->rows().size(), 6u);
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->rows()[0]->frame().origin.x, 7.5);
    EXPECT_DOUBLE_EQ(cell->rows()[5]->frame().origin.x, 7.5 + 5 * 35);
    EXPECT_EQ(cell->rows()[0]->iconImageView()->image()->name(), "placeholder_head");

    // An empty list leaves the avatars as they were.
    cell->setDataArray({});
    EXPECT_EQ(cell->rows().size(), 6u);

    entries.resize(3);
    entries.back()->rewardPersonInfo->isNeedAnimation = true;
    cell->setDataArray(entries);
    EXPECT_EQ(cell->rows().size(), 3u);
    advance(0.05);
    EXPECT_LT(cell->rows()[2]->layer()->presentationLayer()->affineTransform().a, 0.9) << "popping in";
    advance(0.5);
    EXPECT_FALSE(entries.back()->rewardPersonInfo->isNeedAnimation);
    EXPECT_DOUBLE_EQ(cell->rows()[2]->transform().a, 1);
    cell->setDataArray(entries);
    advance(0.05);
    EXPECT_DOUBLE_EQ(cell->rows()[2]->layer()->presentationLayer()->affineTransform().a, 1) << "only once";
}

TEST_F(RewardVideoViewTest, ALongNicknameIsCutToKeepTheGiftPicture) {
    auto cell = ZUVRewardTopSingleCell::create(CGRectMake(0, 0, 275, 55));
    cell->setRewardInfo(rewardEntry(30001, "短名"));
    EXPECT_GT(cell->nameMaxWidth(), 0);
    EXPECT_LT(cell->nameMaxWidth(), 40);
    EXPECT_DOUBLE_EQ(cell->giftDesMaxWidth(), 275 - 10 - 35 - 68 - cell->nameMaxWidth());
    EXPECT_EQ(cell->userNameLabel()->text(), "短名");
    EXPECT_EQ(cell->giftDesLabel()->text(), "送出了鲜花");

    cell->setRewardInfo(rewardEntry(30001, std::string(60, 'W')));
    EXPECT_DOUBLE_EQ(cell->nameMaxWidth(), 275 - 10 - 35 - 68);
    EXPECT_DOUBLE_EQ(cell->giftDesMaxWidth(), 0);
    cell->layoutIfNeeded();
    EXPECT_LE(CGRectGetMaxX(cell->giftPicView()->frame()), 275.0 + 0.001) << "the picture stays on the page";
}

}  // namespace
