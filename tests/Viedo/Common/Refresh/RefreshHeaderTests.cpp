/*
 * Checks what pull-to-refresh headers show at a given pull fraction and in a given refresh state,
 * on a real scroll view. Tests either set the fraction directly, laying the header out at once, or
 * drag the fixture's finger so that the fraction and state follow from the list's offset. State
 * and alpha are read straight after the call that changes them, while recorded actions and content
 * offsets are read after the clock has been advanced. Three ways of attaching a header are
 * covered, followed by the list operations that start, stop, remove and replace one.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "CABasicAnimation.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Refresh/ZUVRefreshStateHeader.h"
#include "RefreshListTest.h"
#include "UIScrollView+Refresh.h"

using namespace UIScrollView_ZUVRefresh;

namespace {

class ZUVRefreshHeaderTest : public RefreshListTest {
protected:
    void SetUp() override {
        RefreshListTest::SetUp();
        // The base SetUp has to run first, because it creates `images` and points the named-image
        // search at its folder.
        for (const char* name : {"refresh_load", "refresh_direction", "myCenterRefresh"}) images->write(name);
    }

    // The header at pull fraction `percent`, laid out.
    void pullTo(const std::shared_ptr<ZUVRefreshHeader>& header, double percent) {
        // The layout pass runs any pending layout at once, so a test can read frames right after
        // this call without running the clock.
        header->setPullingPercent(percent);
        header->layoutIfNeeded();
    }

    // The spinner's turn now, as shown on screen.
    static double shownTurn(const std::shared_ptr<UIImageView>& spinner) {
        // Reads the presentation layer because a running animation changes the value there and
        // leaves the model layer's own value alone. With no value to read the turn counts as 0.
        auto value = spinner->layer()->presentationLayer()->animatableValue("transform.rotation.z");
        return value ? std::get<double>(*value) : 0;
    }
};

// One pull fraction with the chevron sizes and alphas expected there. Rows run in rising order,
// and the alpha check after the loop depends on which row comes last.
struct ChevronCase {
    double percent;
    CGSize top, middle, bottom;
    double topAlpha, middleAlpha, bottomAlpha;
};

TEST_F(ZUVRefreshHeaderTest, TheChevronsGrowOneAfterTheOtherWithThePull) {
    auto header = configRefreshHeaderTarget(*list, recorder, "loadNew");
    runUntilIdle();
    ASSERT_EQ(header->frame(), CGRectMake(0, -54, 375, 54));
    // The order counts, since later subviews are drawn over earlier ones.
    EXPECT_EQ(header->subviews(), (std::vector<UIViewPtr>{header->imageViewLoad(), header->imageViewTop(),
                                                          header->imageViewMiddle(), header->imageViewBottom()}));
    // The 20 x 20 spinner is centred in the header: (375 - 20) / 2 = 177.5 and (54 - 20) / 2 = 17.
    EXPECT_EQ(header->imageViewLoad()->frame(), CGRectMake(177.5, 17, 20, 20));
    EXPECT_EQ(header->imageViewTop()->image()->name(), "refresh_direction");
    // Growth starts at 0.4 and each chevron takes a step of 0.2, from the bottom one upwards. At
    // 0.7 the bottom one is done and the middle one is (0.7 - 0.6) / 0.2 = half grown: 6 x 3 at
    // alpha 0.5.
    const ChevronCase cases[] = {
        {0.3, {0, 0}, {0, 0}, {0, 0}, 0, 0, 0},     // below the start nothing shows
        {0.5, {0, 0}, {0, 0}, {6, 3}, 0, 0, 0.5},   // the bottom one half grown
        {0.7, {0, 0}, {6, 3}, {12, 6}, 0, 0.5, 1},  // the middle one half grown
        {0.9, {6, 3}, {12, 6}, {12, 6}, 0.5, 1, 1},
    };
    for (const auto& c : cases) {
        pullTo(header, c.percent);
        auto check = [&](const std::shared_ptr<UIImageView>& chevron, CGSize size, double top, double alpha,
                         const char* which) {
            CGRect frame = chevron->frame();
            EXPECT_NEAR(frame.size.width, size.width, 1e-9) << which << " at " << c.percent;
            EXPECT_NEAR(frame.size.height, size.height, 1e-9) << which << " at " << c.percent;
            EXPECT_NEAR(CGRectGetMidX(frame), 187.5, 1e-9) << which << " centred";
            // The top edge is the same at each size, even 0 x 0, so a chevron widens about the
            // centre line and grows downwards from a fixed edge.
            EXPECT_DOUBLE_EQ(frame.origin.y, top) << which;
            EXPECT_NEAR(chevron->alpha(), alpha, 1e-9) << which << " at " << c.percent;
        };
        check(header->imageViewTop(), c.top, 16, c.topAlpha, "top");
        check(header->imageViewMiddle(), c.middle, 24, c.middleAlpha, "middle");
        check(header->imageViewBottom(), c.bottom, 32, c.bottomAlpha, "bottom");
    }
    pullTo(header, 1.0);
    for (const auto& chevron : {header->imageViewTop(), header->imageViewMiddle(), header->imageViewBottom()}) {
        EXPECT_EQ(chevron->frame().size, CGSizeMake(12, 6)) << "all full from a fraction of 1";
    }
    // The 0.5 is left over from the last row, 0.9. Going to 1 completed the sizes but did not
    // touch the alphas, so changing that row changes this value.
    EXPECT_DOUBLE_EQ(header->imageViewTop()->alpha(), 0.5) << "from 1 on the alphas stay as they were";
}

TEST_F(ZUVRefreshHeaderTest, TheStateHeaderIsTallerWithItsTextAndLaterSteps) {
    configRefreshStateHeaderTarget(*list, recorder, "loadNew");
    auto header = std::dynamic_pointer_cast<ZUVRefreshStateHeader>(UIScrollView_Refresh::header(*list));
    ASSERT_TRUE(header);
    runUntilIdle();
    EXPECT_EQ(header->frame(), CGRectMake(0, -60, 375, 60));
    EXPECT_EQ(header->subviews().back(), header->labelState());
    EXPECT_EQ(header->labelState()->text(), "下拉换一批");
    EXPECT_EQ(header->labelState()->frame(), CGRectMake(0, 36, 375, 13));
    EXPECT_EQ(header->labelState()->font()->pointSize(), 11);

    // This header starts growing at 0.35, where the plain one starts at 0.4.
    pullTo(header, 0.35);
    EXPECT_EQ(header->imageViewBottom()->frame().size, CGSizeMake(0, 0)) << "nothing yet at 0.35";
    EXPECT_DOUBLE_EQ(header->imageViewBottom()->alpha(), 0);
    // The three steps share the range from 0.35 to 1, so the middle of the middle step is (0.35 +
    // 1) / 2 = 0.675.
    pullTo(header, 0.675);  // half way through the middle chevron's step
    EXPECT_NEAR(header->imageViewMiddle()->frame().size.width, 6, 1e-9);
    // Works out to 21 - 3 = 18.
    EXPECT_DOUBLE_EQ(header->imageViewMiddle()->frame().origin.y, 0.35 * 60 - 3);
    pullTo(header, 1.0);
    EXPECT_EQ(header->imageViewTop()->frame().size, CGSizeMake(12, 6));

    // Refreshing hides the text with the chevrons; idle shows it again.
    beginHeaderRefresh(*list);
    EXPECT_DOUBLE_EQ(header->labelState()->alpha(), 0);
    stopRefreshHeader(*list);
    EXPECT_DOUBLE_EQ(header->labelState()->alpha(), 1);
}

TEST_F(ZUVRefreshHeaderTest, ARefreshHidesTheChevronsAndTurnsTheSpinnerUntilItIsStopped) {
    auto header = configRefreshHeaderTarget(*list, recorder, "loadNew");
    runUntilIdle();
    EXPECT_DOUBLE_EQ(header->imageViewLoad()->alpha(), 0) << "idle: no spinner";
    finger.down({200, 100});
    // The finger travels 150 pt but the list moves only half of that past its edge. 75 pt is more
    // than the header's 54, so letting go will start a refresh.
    finger.moveTo({200, 250}, 0.3, 10);  // 75 pt down
    EXPECT_EQ(header->state(), RefreshStatePulling);
    finger.up();
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    for (const auto& chevron : {header->imageViewTop(), header->imageViewMiddle(), header->imageViewBottom()}) {
        EXPECT_DOUBLE_EQ(chevron->alpha(), 0);
    }
    EXPECT_DOUBLE_EQ(header->imageViewLoad()->alpha(), 1);
    // The spin is found by its key, and the pointer is kept to tell later whether the same
    // animation is still running.
    auto spin = std::dynamic_pointer_cast<CABasicAnimation>(header->imageViewLoad()->layer()->animationForKey("zuvrefreshheader"));
    ASSERT_TRUE(spin);
    EXPECT_EQ(spin->keyPath, "transform.rotation.z");
    EXPECT_TRUE(spin->cumulative);
    EXPECT_EQ(spin->repeatCount, 2147483648.0f);
    // The elapsed time is measured instead of taken as 0.1, so the expected angle matches the
    // clock however far the advance really went. At exactly 0.1 s it would be a quarter turn, 2π *
    // 0.1 / 0.4 = π / 2.
    double start = CACurrentMediaTime();
    advance(0.1);
    double elapsed = CACurrentMediaTime() - start;
    EXPECT_NEAR(shownTurn(header->imageViewLoad()), 2 * std::numbers::pi * elapsed / 0.4, 1e-6) << "a turn per 0.4 s";
    advance(1);
    EXPECT_EQ(recorder->count("loadNew"), 1u);
    // While refreshing, the list rests with the 54 pt header fully in view.
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -54);
    runUntilIdle();
    EXPECT_DOUBLE_EQ(header->imageViewTop()->alpha(), 0) << "the held fraction of 1 keeps the chevrons hidden";

    // Asking for the state it has changes nothing.
    header->imageViewLoad()->setAlpha(0.3);
    header->setState(RefreshStateRefreshing);
    EXPECT_DOUBLE_EQ(header->imageViewLoad()->alpha(), 0.3);
    EXPECT_EQ(header->imageViewLoad()->layer()->animationForKey("zuvrefreshheader"), spin) << "not restarted";

    stopRefreshHeader(*list);
    EXPECT_DOUBLE_EQ(header->imageViewLoad()->alpha(), 0);
    EXPECT_FALSE(header->imageViewLoad()->layer()->hasAnimations()) << "still";
    // Stops the clock part way through the slide back, where the fraction lies between the
    // chevrons' start at 0.4 and 1. A much longer wait would end the slide and leave nothing to
    // see.
    advance(0.15);
    runUntilIdle();
    double percent = header->pullingPercent();
    ASSERT_GT(percent, 0.4);
    ASSERT_LT(percent, 1);
    EXPECT_GT(header->imageViewBottom()->alpha(), 0) << "the chevrons follow the header sliding away";
    EXPECT_EQ(list->contentInset().top, 0);
}

TEST_F(ZUVRefreshHeaderTest, TheCentreSpinnerHeaderShowsNoChevronsAtAll) {
    configHeaderRefreshTarget(*list, recorder, "loadNew");
    auto header = std::dynamic_pointer_cast<ZUVRefreshHeader>(UIScrollView_Refresh::header(*list));
    ASSERT_TRUE(header);
    runUntilIdle();
    finger.down({200, 100});
    // 100 pt of finger travel gives 50 pt of pull, about 0.93. A plain header would have two full
    // chevrons and a third part grown by now.
    finger.moveTo({200, 200}, 0.3, 10);  // fraction 50 / 54
    runUntilIdle();
    for (const auto& view : header->subviews()) {
        if (view == header->imageViewLoad()) continue;
        EXPECT_EQ(view->frame().size, CGSizeMake(0, 0)) << "the placed chevrons never grow";
        // The accessor hands back a view that is not among the header's subviews, so changes made
        // through it never reach the screen.
        EXPECT_NE(view, header->imageViewBottom()) << "a chevron read later is never placed";
    }
    // Continues the same drag to 75 pt, past the full height of 54, before letting go.
    finger.moveTo({200, 250}, 0.1, 5);
    finger.up();
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_DOUBLE_EQ(header->imageViewLoad()->alpha(), 1);
    EXPECT_EQ(header->imageViewLoad()->image()->name(), "myCenterRefresh");
    advance(1);
    EXPECT_EQ(recorder->count("loadNew"), 1u);
}

TEST_F(ZUVRefreshHeaderTest, TheListOperationsStartStopAndRemoveAndDoNothingOnAnEmptySlot) {
    // Nothing attached: every operation is harmless.
    beginHeaderRefresh(*list);
    stopRefreshHeader(*list);
    removeHeaderRefresh(*list);
    stopRefreshFooter(*list);
    stopRefreshFooterNoData(*list);
    stopRefreshFooterResetNoData(*list);
    removeFooterRefresh(*list);
    EXPECT_TRUE(list->subviews().empty());

    auto header = configRefreshHeaderTarget(*list, recorder, "loadNew");
    beginHeaderRefresh(*list);
    advance(1);
    EXPECT_EQ(recorder->count("loadNew"), 1u);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -54);
    removeHeaderRefresh(*list);
    // State, superview, slot and inset are reset at once, even in the middle of a refresh; the
    // offset is back at 0 when read a second later.
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(UIScrollView_Refresh::header(*list), nullptr);
    EXPECT_EQ(list->contentInset().top, 0);
    advance(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);

    // A new header replaces the old one.
    auto first = configRefreshHeaderTarget(*list, recorder, "loadNew");
    auto second = configRefreshHeaderTarget(*list, recorder, "loadOther");
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_EQ(list->subviews().front(), second);
}

}  // namespace
