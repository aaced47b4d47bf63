#include <memory>

#include "CAKeyframeAnimation.h"
#include "Common/Refresh/UIScrollView+ElasticRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "RefreshListTest.h"

using namespace UIScrollView_ElasticRefresh;

namespace {

class ElasticViewTest : public RefreshListTest {
protected:
    void SetUp() override {
        RefreshListTest::SetUp();
        pm_RefreshHeaderWithBlock(list, [this] { ++refreshes; });
        elastic = elasticView(*list);
    }

    // Pulls the content down by `depth` (the finger goes twice as far) and holds.
    void pullDown(double depth) {
        finger.down({200, 20});
        finger.moveTo({200, 20 + 2 * depth}, 0.4, 20);
    }

    std::shared_ptr<PMElasticView> elastic;
    int refreshes = 0;
};

TEST_F(ElasticViewTest, TheShapeFillsTheGapEdgeToEdgeAndSagsOnlyWhileHeld) {
    ASSERT_TRUE(elastic);
    EXPECT_EQ(elastic->superview(), list);
    EXPECT_EQ(elastic->bindingScrollView(), list);
    EXPECT_EQ(UIColor_Extend::hex(*elastic->elasticShaperLayer()->fillColor()), 0xE6453Cu);

    pullDown(200);
    EXPECT_EQ(elastic->frame(), CGRectMake(0, -200, 375, 200)) << "the view covers the gap";
    EXPECT_DOUBLE_EQ(elastic->offSet_Y, -200);
    CGPath shape = elastic->elasticShaperLayer()->path();
    EXPECT_EQ(shape, elastic->calculateAnimaPathWithOriginY(200));
    EXPECT_EQ(shape.boundingBox(), CGRectMake(0, 0, 375, 200)) << "a plain rectangle below 500 pt";
    EXPECT_TRUE(shape.containsPoint({2, 199}));
    EXPECT_TRUE(shape.containsPoint({373, 199}));
    EXPECT_FALSE(shape.containsPoint({187.5, 201}));
    finger.up();
    advance(3);
    EXPECT_EQ(elastic->frame().size.height, 0);
    EXPECT_EQ(refreshes, 0);

    // Held at 500 pt: sides of 100 pt, the middle of the bottom edge at the depth's half way.
    elastic->offSet_Y = -500;
    CGPath held = elastic->calculateAnimaPathWithOriginY(500);
    EXPECT_TRUE(held.containsPoint({2, 99}));
    EXPECT_FALSE(held.containsPoint({2, 120})) << "the sides stop at 100 pt";
    EXPECT_TRUE(held.containsPoint({187.5, 299}));
    EXPECT_FALSE(held.containsPoint({187.5, 301})) << "a quadratic edge through its control point's half";
    CGPath deeper = elastic->calculateAnimaPathWithOriginY(650);
    EXPECT_TRUE(deeper.containsPoint({187.5, 370}));
    EXPECT_FALSE(deeper.containsPoint({187.5, 380}));
    elastic->offSet_Y = 0;
}

TEST_F(ElasticViewTest, LettingGoPast500HoldsTheContentRefreshesOnceAndWobbles) {
    pullDown(540);
    ASSERT_DOUBLE_EQ(list->contentOffset().y, -540);
    EXPECT_EQ(refreshes, 0) << "nothing while the finger is down";
    finger.up();
    runUntilIdle();
    advance(0.05);
    EXPECT_EQ(refreshes, 1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -500) << "held 500 pt down";
    auto wobble = std::dynamic_pointer_cast<CAKeyframeAnimation>(
        elastic->elasticShaperLayer()->animationForKey("elasticAnimation"));
    ASSERT_TRUE(wobble);
    EXPECT_EQ(wobble->keyPath, "path");
    ASSERT_EQ(wobble->values.size(), 6u);
    EXPECT_TRUE(CAAnimationValues::equal(wobble->values[1], elastic->calculateAnimaPathWithOriginY(350)));
    EXPECT_TRUE(CAAnimationValues::equal(wobble->values[5], elastic->calculateAnimaPathWithOriginY(500)));
    EXPECT_DOUBLE_EQ(wobble->duration, 1.0);
    EXPECT_EQ(elastic->elasticShaperLayer()->path(), elastic->calculateAnimaPathWithOriginY(500));

    advance(1.2);
    EXPECT_FALSE(elastic->elasticShaperLayer()->animationForKey("elasticAnimation")) << "removed once it ran";
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -500);
    EXPECT_EQ(refreshes, 1) << "holding the content does not start it again";

    // A second pull and release during the refresh keeps it held and starts nothing.
    finger.down({200, 20});
    finger.moveTo({200, 200}, 0.3, 10);
    finger.up();
    advance(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -500);

    endRefresh(*list);
    EXPECT_TRUE(elastic->isEndAnimation());
    advance(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
    EXPECT_FALSE(elastic->isEndAnimation()) << "back at rest";

    pullDown(520);
    finger.up();
    advance(1.5);
    EXPECT_EQ(refreshes, 2) << "once per release";
}

TEST_F(ElasticViewTest, TheElasticViewDoesNotKeepItsScrollViewAlive) {
    auto loose = UIScrollView::create(CGRectMake(0, 0, 375, 667));
    pm_RefreshHeaderWithBlock(loose, nullptr);
    std::weak_ptr<PMElasticView> view = elasticView(*loose);
    ASSERT_FALSE(view.expired());
    std::weak_ptr<UIScrollView> weakList = loose;
    loose.reset();
    EXPECT_TRUE(weakList.expired());
    EXPECT_TRUE(view.expired());
}

}  // namespace
