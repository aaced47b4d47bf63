// The page-dot strip: how wide it is, where it sits, which dot is lit.
#include <gtest/gtest.h>

#include <memory>

#include "Common/Carousel/ZUVPageControl.h"
#include "Common/Carousel/ZUVPageControlCell.h"
#include "UIKitTest.h"
#include "UIWindow.h"

namespace {

class PageControlTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        control = ZUVPageControl::create(CGRectMake(20, 300, 200, 20));
        window->addSubview(control);
    }

    // Gives null when the collection view has no cell on screen for the index, for instance before
    // layout has run, so callers check the result before using it.
    std::shared_ptr<ZUVPageControlCell> dot(int64_t index) {
        return std::dynamic_pointer_cast<ZUVPageControlCell>(
            control->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUVPageControl> control;
};

TEST_F(PageControlTest, DotsSitAgainstTheRightEdgeInTheirColours) {
    EXPECT_DOUBLE_EQ(control->edge(), 3);
    EXPECT_EQ(control->colorNormal(), nullptr);
    // A null colour is accepted and leaves the default in force, which is why the unlit dots below
    // are expected to be grey.
    control->setColorNormal(nullptr);
    control->setColorSelect(UIColor::blueColor());
    // The gap between neighbouring dots; it replaces the default of 3 checked above.
    control->setEdge(5);
    control->setSizePage(5);
    control->setNumberOfPage(5);
    window->layoutIfNeeded();

    auto strip = control->collectionView();
    EXPECT_FALSE(strip->isHidden());
    // Five dots of 5 points and four gaps of 5 make 45. Against the right edge of the 200-point
    // control that gives x = 200 - 45 = 155, and centred in its height y = (20 - 5) / 2 = 7.5.
    EXPECT_EQ(strip->frame(), CGRectMake(155, 7.5, 45, 5));
    ASSERT_EQ(strip->visibleCells().size(), 5u);
    for (int64_t i = 0; i < 5; ++i) {
        auto cell = dot(i);
        ASSERT_NE(cell, nullptr);
        // One dot and one gap make a pitch of 10, so the last dot starts at 40 and ends exactly at
        // the strip's 45.
        EXPECT_EQ(cell->frame(), CGRectMake(static_cast<double>(i) * 10, 0, 5, 5));
        EXPECT_TRUE(cell->baseView()->backgroundColor()->isEqual(i == 0 ? *UIColor::blueColor() : *UIColor::grayColor()));
        EXPECT_DOUBLE_EQ(cell->baseView()->layer()->cornerRadius(), 2.5);
    }

    control->setCurrentPage(3);
    window->layoutIfNeeded();
    EXPECT_EQ(control->currentPage(), 3u);
    EXPECT_TRUE(dot(3)->baseView()->backgroundColor()->isEqual(*UIColor::blueColor()));
    EXPECT_TRUE(dot(0)->baseView()->backgroundColor()->isEqual(*UIColor::grayColor()));

    // A page beyond the count is ignored.
    control->setCurrentPage(5);
    EXPECT_EQ(control->currentPage(), 3u);
}

TEST_F(PageControlTest, OnePageShowsNoDots) {
    control->setSizePage(6);
    control->setNumberOfPage(1);
    window->layoutIfNeeded();
    EXPECT_TRUE(control->collectionView()->isHidden());
    control->setNumberOfPage(2);
    // No layout pass comes before this check: the strip is shown again by the setter itself.
    EXPECT_FALSE(control->collectionView()->isHidden());
}

}  // namespace
