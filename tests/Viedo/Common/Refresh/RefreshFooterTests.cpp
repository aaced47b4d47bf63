#include <memory>
#include <optional>
#include <string>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "Common/Refresh/ZUVRefreshNormalFooter.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "RefreshListTest.h"
#include "UIScrollView+Refresh.h"

using namespace UIScrollView_ZUVRefresh;

namespace {

class ZUVRefreshFooterTest : public RefreshListTest {
protected:
    void SetUp() override {
        RefreshListTest::SetUp();
        for (const char* name : {"refresh_load", "refresh_footnodata", "myCenterRefresh", "list_toBottom"}) {
            images->write(name);
        }
    }

    // A fling towards the end of the list, and time to come to rest.
    void flingToEnd() {
        finger.drag({200, 600}, {200, 100}, 0.1, 10);
        advance(6);
    }

    template <class Footer>
    static bool showsNothing(const Footer& footer) {
        return footer->imageViewLoad()->isHidden() && footer->labelShow()->isHidden() &&
               footer->imageViewNoData()->isHidden() && footer->labelNoData()->isHidden();
    }
};

TEST_F(ZUVRefreshFooterTest, TheAutoFooterLoadsAtTheEndShowsNoMoreDataAsOneGroupAndLoadsAgainAfterAReset) {
    auto footer = configRefreshFootTarget(*list, recorder, "loadMore");
    runUntilIdle();
    EXPECT_EQ(footer->subviews(), (std::vector<UIViewPtr>{footer->labelNoData(), footer->imageViewLoad(),
                                                          footer->labelShow(), footer->imageViewNoData()}));
    EXPECT_TRUE(showsNothing(footer)) << "idle shows nothing";
    EXPECT_EQ(footer->triggerAutomaticallyRefreshPercent, 1.0);

    flingToEnd();
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    EXPECT_EQ(recorder->count("loadMore"), 1u);
    EXPECT_FALSE(footer->imageViewLoad()->isHidden());
    EXPECT_FALSE(footer->labelShow()->isHidden());
    EXPECT_TRUE(footer->labelNoData()->isHidden());
    EXPECT_EQ(footer->labelShow()->text(), "加载中...");
    EXPECT_TRUE(footer->imageViewLoad()->layer()->animationForKey("zuvrefreshfooter"));
    // Spinner and text: one group centred in the footer with a 5-pt gap.
    CGRect spinner = footer->imageViewLoad()->frame();
    CGRect loading = footer->labelShow()->frame();
    EXPECT_EQ(spinner.size, CGSizeMake(20, 20));
    EXPECT_DOUBLE_EQ(spinner.origin.y, 12);
    EXPECT_DOUBLE_EQ(loading.origin.x, CGRectGetMaxX(spinner) + 5);
    EXPECT_NEAR((spinner.origin.x + CGRectGetMaxX(loading)) / 2, 187.5, 1e-9);

    stopRefreshFooterNoData(*list);
    runUntilIdle();
    EXPECT_FALSE(footer->imageViewLoad()->layer()->hasAnimations());
    EXPECT_TRUE(footer->imageViewLoad()->isHidden());
    EXPECT_FALSE(footer->imageViewNoData()->isHidden());
    EXPECT_FALSE(footer->labelNoData()->isHidden());
    EXPECT_EQ(footer->labelNoData()->text(), "亲, 到底了哦!");
    CGRect icon = footer->imageViewNoData()->frame();
    CGRect text = footer->labelNoData()->frame();
    EXPECT_EQ(icon.size, CGSizeMake(15, 13));
    EXPECT_DOUBLE_EQ(icon.origin.y, 22 - 6.5);
    EXPECT_DOUBLE_EQ(text.origin.x, CGRectGetMaxX(icon) + 5);
    EXPECT_DOUBLE_EQ(text.size.height, 44);
    EXPECT_NEAR((icon.origin.x + CGRectGetMaxX(text)) / 2, 187.5, 1e-9);

    list->setContentOffset({0, 500});
    flingToEnd();
    EXPECT_EQ(recorder->count("loadMore"), 1u) << "no more data: reaching the end loads nothing";

    stopRefreshFooterResetNoData(*list);
    EXPECT_TRUE(showsNothing(footer));
    list->setContentOffset({0, 500});
    flingToEnd();
    EXPECT_EQ(recorder->count("loadMore"), 2u);
}

TEST_F(ZUVRefreshFooterTest, TheNoMoreDataTextCanBeReplacedButNotByANullLikeText) {
    struct Case {
        std::optional<std::string> text;
        std::string shown;
    };
    for (const Case& c : {Case{std::nullopt, "亲, 到底了哦!"}, Case{" \t", "亲, 到底了哦!"},
                          Case{"<null>", "亲, 到底了哦!"}, Case{"没有更多视频了", "没有更多视频了"}}) {
        configRefreshFootTargetText(*list, recorder, c.text, "loadMore");
        auto footer = std::dynamic_pointer_cast<ZUVRefreshAutoFooter>(UIScrollView_Refresh::footer(*list));
        ASSERT_TRUE(footer);
        EXPECT_EQ(footer->labelNoData()->text(), c.shown) << c.text.value_or("(none)");
    }
    EXPECT_EQ(list->contentInset().bottom, 44) << "each new footer replaced the last one and its room";

    auto dark = configFooterRefreshTarget(*list, recorder, "loadMore");
    EXPECT_EQ(dark->imageViewLoad()->image()->name(), "myCenterRefresh");
    EXPECT_EQ(dark->imageViewNoData()->image()->name(), "list_toBottom");
    EXPECT_EQ(dark->labelNoData()->text(), "到底了，逛逛其他的吧");
    EXPECT_TRUE(dark->labelShow()->textColor()->isEqual(*UIColor::whiteColor()));
    EXPECT_EQ(UIColor_Extend::hex(*dark->labelNoData()->textColor()), 0x63718Bu);
}

TEST_F(ZUVRefreshFooterTest, RemovingALoadingFooterStopsItAndTakesItOff) {
    auto footer = configRefreshFootTarget(*list, recorder, "loadMore");
    flingToEnd();
    ASSERT_EQ(footer->state(), RefreshStateRefreshing);
    removeFooterRefresh(*list);
    EXPECT_EQ(footer->state(), RefreshStateIdle);
    EXPECT_FALSE(footer->imageViewLoad()->layer()->hasAnimations());
    EXPECT_EQ(footer->superview(), nullptr);
    EXPECT_EQ(UIScrollView_Refresh::footer(*list), nullptr);
    EXPECT_EQ(list->contentInset().bottom, 0);
    stopRefreshFooter(*list);  // nothing there any more
    list->setContentOffset({0, 500});
    flingToEnd();
    EXPECT_EQ(recorder->count("loadMore"), 1u);
}

TEST_F(ZUVRefreshFooterTest, TheNormalFooterLoadsOnlyWhenPulledUpPastTheEnd) {
    configRefreshNormalFootTarget(*list, recorder, "loadMore");
    auto footer = std::dynamic_pointer_cast<ZUVRefreshNormalFooter>(UIScrollView_Refresh::footer(*list));
    ASSERT_TRUE(footer);
    EXPECT_EQ(list->contentInset().bottom, 0) << "no room kept under the content";
    EXPECT_EQ(footer->labelShow()->text(), "加载中...");
    EXPECT_EQ(footer->labelNoData()->text(), "亲, 到底了哦!");
    flingToEnd();
    EXPECT_EQ(footer->state(), RefreshStateIdle) << "reaching the end is not enough";
    EXPECT_TRUE(showsNothing(footer));

    finger.down({200, 500});
    finger.moveTo({200, 350}, 0.3, 10);  // 75 pt past the end
    EXPECT_EQ(footer->state(), RefreshStatePulling);
    EXPECT_TRUE(showsNothing(footer)) << "pulling leaves the look as it was";
    finger.up();
    EXPECT_EQ(footer->state(), RefreshStateRefreshing);
    EXPECT_TRUE(footer->imageViewLoad()->layer()->animationForKey("zuvrefreshheader"));
    advance(1);
    EXPECT_EQ(recorder->count("loadMore"), 1u);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 2000 - 667 + 44);
    stopRefreshFooter(*list);
    EXPECT_TRUE(showsNothing(footer));
    advance(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 2000 - 667);
}

}  // namespace
