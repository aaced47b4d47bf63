// The today's picks deck layout on a 375-point screen: cards 325 wide at a
// pitch of 345, the middle card drawn at 1.05 and its neighbours just above
// 1.0, all on z-index 1; where releases come to rest with and without the
// layout's own paging step.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "UICollectionView.h"
#include "UICollectionViewCell.h"
#include "UICollectionViewDataSource.h"
#include "UIKitTest.h"
#include "UI/Home/TodayFeatures/ZUVFlowLayout.h"

namespace {

// Supplies 30 plain cards, so at the 345 pitch the last one is centred at offset 29 * 345 = 10005,
// and an offset far past that has no card near it.
class PlainCards : public UICollectionViewDataSource {
public:
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) override { return 30; }
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override {
        // The identifier must match the one registered in SetUp, or the dequeue has no class to
        // build a cell from.
        return collectionView->dequeueReusableCellWithReuseIdentifier("card", indexPath);
    }
};

class TodayFlowLayoutTest : public UIKitTest {
protected:
    // The cell class and data source are in place before reloadData, and the layout pass then runs
    // at once, so a test can ask for attributes without waiting for a frame.
    void SetUp() override {
        UIKitTest::SetUp();
        layout = ZUVFlowLayout::create();
        layout->setItemSize(CGSizeMake(325, 487));
        deck = UICollectionView::create(CGRectMake(0, 64, 375, 563), layout);
        deck->registerClassForCellWithReuseIdentifier<UICollectionViewCell>("card");
        deck->setDataSource(cards);
        deck->reloadData();
        deck->layoutIfNeeded();
    }
    void TearDown() override {
        deck = nullptr;
        layout = nullptr;
        UIKitTest::TearDown();
    }

    // The layout pass follows the new offset directly, because scale and resting point both depend
    // on where the deck currently stands.
    void scrollTo(double x) {
        deck->setContentOffset(CGPointMake(x, 0));
        deck->layoutIfNeeded();
    }

    // The attributes the layout gives the visible rect, by item.
    std::map<int64_t, UICollectionViewLayoutAttributesPtr> visibleAttributes() {
        // The bounds origin is the content offset, so this asks for what is on screen now.
        // Indexing the map with a missing item would insert a null pointer, which is why the tests
        // check count() before they dereference.
        std::map<int64_t, UICollectionViewLayoutAttributesPtr> byItem;
        for (const auto& attribute : layout->layoutAttributesForElementsInRect(deck->bounds()))
            byItem[attribute->indexPath.item()] = attribute;
        return byItem;
    }

    // Returns only the x of the resting point. The proposed y of 40 is deliberately not 0, though
    // only the last check of the resting test looks at y.
    double rest(double proposed, double velocity) {
        return layout->targetContentOffsetForProposedContentOffsetWithScrollingVelocity(CGPointMake(proposed, 40),
                                                                                         CGPointMake(velocity, 0))
            .x;
    }

    std::shared_ptr<PlainCards> cards = std::make_shared<PlainCards>();
    std::shared_ptr<ZUVFlowLayout> layout;
    std::shared_ptr<UICollectionView> deck;
};

TEST_F(TodayFlowLayoutTest, CardsSitAtThePitchWithTheFirstCentredAtZero) {
    scrollTo(0);
    auto attributes = visibleAttributes();
    ASSERT_TRUE(attributes.count(0));
    ASSERT_TRUE(attributes.count(1));
    // 187.5 is half of the 375 width, so card 0 spans 25 to 350. The pitch of 345 is the 325 card
    // plus a gap of 20.
    EXPECT_DOUBLE_EQ(attributes[0]->center().x, 187.5);
    EXPECT_DOUBLE_EQ(attributes[1]->center().x - attributes[0]->center().x, 345);
    EXPECT_FALSE(layout->isPagingEnabled());
    EXPECT_EQ(layout->move_x, 0);
    // A card's scale depends on its distance from the middle of the screen, so a mere scroll has
    // to make the layout compute again.
    EXPECT_TRUE(layout->shouldInvalidateLayoutForBoundsChange(CGRectMake(10, 0, 375, 563)));
}

TEST_F(TodayFlowLayoutTest, TheMiddleCardIsLargestAndEveryCardOnTop) {
    scrollTo(345);  // card 1 centred
    auto attributes = visibleAttributes();
    // At offset 345 the screen shows 345 to 720. Card 0 ends at 350 and card 2 starts at 715, so 5
    // points of each neighbour are still visible.
    ASSERT_TRUE(attributes.count(0) && attributes.count(1) && attributes.count(2));
    EXPECT_DOUBLE_EQ(attributes[1]->transform.a, 1.05);
    EXPECT_DOUBLE_EQ(attributes[1]->transform.d, 1.05);
    // A neighbour is 345 from the middle: 1 + 0.05 * (1 - 345 / 350) is about 1.0007.
    EXPECT_NEAR(attributes[0]->transform.a, 1.0007, 1e-4);
    EXPECT_NEAR(attributes[2]->transform.d, 1.0007, 1e-4);
    for (const auto& [item, attribute] : attributes) EXPECT_EQ(attribute->zIndex, 1) << item;

    // Halfway between cards 1 and 2 both are drawn alike.
    scrollTo(345 + 172.5);
    // The visible middle is now 517.5 + 187.5 = 705, which is 172.5 from both centres, 532.5 and
    // 877.5. The scale there is about 1.0254.
    attributes = visibleAttributes();
    EXPECT_DOUBLE_EQ(attributes[1]->transform.a, attributes[2]->transform.a);
    EXPECT_NEAR(attributes[1]->transform.a, 1 + 0.05 * (1 - 172.5 / 350), 1e-12);
}

TEST_F(TodayFlowLayoutTest, ScaleFallsBelowOneBeyond350Points) {
    EXPECT_DOUBLE_EQ(ZUVFlowLayout::scaleForDistance(0), 1.05);
    EXPECT_DOUBLE_EQ(ZUVFlowLayout::scaleForDistance(350), 1.0);
    EXPECT_DOUBLE_EQ(ZUVFlowLayout::scaleForDistance(-350), 1.0);
    // The scale is not held at 1: by the same straight line, 700 points would give 1 + 0.05 * (1 -
    // 2) = 0.95.
    EXPECT_LT(ZUVFlowLayout::scaleForDistance(700), 1.0);
}

TEST_F(TodayFlowLayoutTest, ScalingLeavesTheFlowLayoutsOwnAttributesPlain) {
    scrollTo(0);
    // Called only for its effect, as it makes the layout scale card 0. If it scaled the flow
    // layout's own attributes instead of copies, the 1.05 would show up below.
    visibleAttributes();
    const auto own = layout->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
    ASSERT_TRUE(own);
    EXPECT_DOUBLE_EQ(own->transform.a, 1);
    EXPECT_EQ(own->zIndex, 0);
}

TEST_F(TodayFlowLayoutTest, ARestingPointCentresACard) {
    struct Case {
        double current, proposed, velocity, expected;
        const char* what;
    };
    // In the first row the middle lands at 387.5, 145 from card 1 but 200 from card 0, so card 1
    // wins. In the third, the card nearest to 100 rests at 0, and one width of 325, not the 345
    // pitch, is added. In the fourth, the nearest rests at 345, and 345 - 325 = 20.
    const Case cases[] = {
        {0, 200, 0, 345, "a slow release centres the nearest card"},
        {0, 100, 0, 0, "short of half a card it falls back"},
        {200, 100, 1.5, 325, "a fling right pulled back left goes one card width right"},
        {200, 400, -1.5, 20, "a fling left pulled right goes one card width left"},
        {0, 200, 1.5, 345, "a fling towards the nearest card keeps it"},
        {0, -10, 0, 0, "the bounce at the start rests at 0"},
        {0, 50000, 0, 50000, "no card in reach keeps the proposed offset"},
    };
    for (const auto& c : cases) {
        // The starting offset matters for the fling rows, which are judged against where the deck
        // stands, so it is set anew for each case.
        scrollTo(c.current);
        const double target = rest(c.proposed, c.velocity);
        EXPECT_DOUBLE_EQ(target, c.expected) << c.what;
        // The comparison above treats -0.0 and 0.0 as equal, so the sign needs its own check.
        EXPECT_FALSE(std::signbit(target)) << c.what;
    }
    // The proposed y never counts.
    EXPECT_EQ(layout->targetContentOffsetForProposedContentOffsetWithScrollingVelocity(CGPointMake(0, 99),
                                                                                       CGPointMake(0, 3))
                  .y,
              0);
}

TEST_F(TodayFlowLayoutTest, PagingStepsOneScreenLessTheSpacingPerRelease) {
    layout->setPagingEnabled(true);
    EXPECT_TRUE(layout->isPagingEnabled());
    scrollTo(0);
    // However far the fling, move_x goes one step of 375 - 40.
    EXPECT_DOUBLE_EQ(rest(3000, 4), 345);
    // The step gives 335, and the nearest card to that rests at 345. move_x keeps the raw 335, not
    // the card's offset, so the next step leads to 670 and card 2 at 690. The deck itself is not
    // scrolled between the two calls; the position is carried in move_x.
    EXPECT_DOUBLE_EQ(layout->move_x, 335);
    EXPECT_DOUBLE_EQ(rest(3000, 4), 690);
    EXPECT_DOUBLE_EQ(layout->move_x, 670);
    // Back by one step, and an equal proposal leaves it.
    EXPECT_DOUBLE_EQ(layout->PageMove(0), 335);
    // PageMove compares the proposal with move_x: 0 is below 670 and takes off 335, while 335
    // equals what is stored and changes nothing.
    EXPECT_DOUBLE_EQ(layout->PageMove(335), 335);
    // This setter and setPagingEnabled work on the same state, read back through isPagingEnabled.
    layout->setIsPagingEnabled(false);
    EXPECT_FALSE(layout->isPagingEnabled());
}

}  // namespace
