#include <cmath>
#include <memory>
#include <numbers>

#include "CABasicAnimation.h"
#include "Common/Refresh/ZUVDownRefreshView.h"
#include "Common/Refresh/ZUVRefreshDownHeader.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UIScrollViewDelegate.h"
#include "UIWindow.h"

namespace {

// The screen's part: it forwards the end of each drag of its table.
class DownHeaderForwarder : public UIScrollViewDelegate {
public:
    std::weak_ptr<ZUVRefreshDownHeader> header;
    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override {
        if (auto target = header.lock()) target->scrollViewDidEndDragging(scrollView, decelerate);
    }
};

class ZUVRefreshDownHeaderTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        root = UIView::create(window->bounds());
        window->addSubview(root);
        table = UIScrollView::create(CGRectMake(0, 0, 375, 667));
        table->setContentSize({375, 2000});
        root->addSubview(table);
        header = ZUVRefreshDownHeader::configRefreshHeader(table, [this] { ++loads; });
        root->addSubview(header);
        forwarder = std::make_shared<DownHeaderForwarder>();
        forwarder->header = header;
        table->setDelegate(forwarder);
    }

    // Pulls the table down by `depth` and lets go.
    void pullAndRelease(double depth) {
        finger.down({200, 100});
        finger.moveTo({200, 100 + 2 * depth}, 0.3, 10);
        finger.up();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIView> root;
    std::shared_ptr<UIScrollView> table;
    std::shared_ptr<ZUVRefreshDownHeader> header;
    std::shared_ptr<DownHeaderForwarder> forwarder;
    int loads = 0;
    Finger finger;
};

TEST_F(ZUVRefreshDownHeaderTest, ADeceleratingReleasePulledAtLeast64PointsStartsItOnce) {
    EXPECT_EQ(header->frame(), CGRectMake(177.5, -20, 20, 20)) << "waiting just above the screen";
    EXPECT_EQ(header->actionScrollView(), table);

    pullAndRelease(63);
    advance(2);
    EXPECT_EQ(loads, 0) << "63 pt is not enough";
    EXPECT_EQ(header->state(), 0u);

    table->setContentOffset({0, -80});
    header->scrollViewDidEndDragging(table, false);
    EXPECT_EQ(loads, 0) << "a release without deceleration starts nothing";
    table->setContentOffset({0, 0});

    pullAndRelease(80);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(header->state(), 1u);
    EXPECT_DOUBLE_EQ(CGRectGetMidY(header->frame()), 42) << "22 pt above the line under the bar";
    auto spin = std::dynamic_pointer_cast<CABasicAnimation>(header->imageViewRefresh()->layer()->animationForKey("animation"));
    ASSERT_TRUE(spin);
    EXPECT_DOUBLE_EQ(spin->duration, 0.5);
    EXPECT_EQ(std::get<double>(*spin->toValue), static_cast<double>(static_cast<float>(2 * std::numbers::pi)));
    advance(2);
    pullAndRelease(80);
    advance(2);
    EXPECT_EQ(loads, 1) << "a drag during the refresh starts nothing";

    header->stopAnimation();
    advance(0.1);
    EXPECT_EQ(header->state(), 1u) << "still fading";
    EXPECT_DOUBLE_EQ(header->alpha(), 0);
    advance(0.15);
    EXPECT_EQ(header->state(), 0u);
    EXPECT_DOUBLE_EQ(header->alpha(), 1);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(header->frame()), 0);
    EXPECT_FALSE(header->imageViewRefresh()->layer()->animationForKey("animation"));

    header->beginHeaderRefresh();  // the screen's first load
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(header->state(), 1u);
}

TEST_F(ZUVRefreshDownHeaderTest, TheSpareSpinnerViewIsCentredStartsAndHidesWhenStopped) {
    auto spare = ZUVDownRefreshView::create(CGRectMake(0, 0, 100, 60));
    EXPECT_EQ(spare->imageViewRefresh()->frame(), CGRectMake(35, 15, 30, 30));
    spare->startAnimation();
    EXPECT_TRUE(spare->imageViewRefresh()->layer()->animationForKey("animation"));
    spare->stopAnimation();
    EXPECT_FALSE(spare->imageViewRefresh()->layer()->hasAnimations());
    EXPECT_TRUE(spare->isHidden());
}

}  // namespace
