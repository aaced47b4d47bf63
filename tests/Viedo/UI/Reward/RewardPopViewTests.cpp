// The reward pop-up: its caption and count texts, where it sits, and its
// time on screen: completion 1.5 s after showing as the fade-out starts,
// gone once that ends, nothing at all for a null view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "NSAttributedString.h"
#include "TextAttributes.h"
#include "UI/Reward/ZUVRewardPopView.h"
#include "UIColor.h"
#include "UIFont.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// Shows the pop-up in a bare window without any controller. The layout checks take their expected
// sizes from the same scaling helpers, and advance() moves the time on in steps around the 1.5 s
// mark.
class RewardPopViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The window goes before the base class takes down what it set up.
        window.reset();
        UIKitTest::TearDown();
    }

    // The pop-up is sized to the window but not yet in it; showInView() adds it.
    std::shared_ptr<ZUVRewardPopView> popUp() const { return ZUVRewardPopView::create(window->bounds()); }

    std::shared_ptr<UIWindow> window;
};

TEST_F(RewardPopViewTest, TheCountIsASmallXAndALargeBoldNumber) {
    auto pop = popUp();
    EXPECT_TRUE(pop->countLabel()->text().empty()) << "no count: nothing right of the picture";
    pop->setCount(3);
    auto text = pop->countLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "x3");
    // Receives the stretch over which the font at index 0 holds; a length of 1 means the small
    // font covers the "x" alone.
    NSRange markRange{};
    auto mark = text->attributeAtIndex(NSFontAttributeName, 0, &markRange).objectAs<UIFont>();
    auto number = text->attributeAtIndex(NSFontAttributeName, 1).objectAs<UIFont>();
    ASSERT_TRUE(mark && number);
    EXPECT_EQ(markRange.length, 1u);
    EXPECT_DOUBLE_EQ(mark->pointSize(), 13);
    EXPECT_LT(mark->weight(), UIFontWeightBold);
    EXPECT_DOUBLE_EQ(number->pointSize(), 20);
    EXPECT_GE(number->weight(), UIFontWeightBold);
    // Both characters share one colour; only their fonts differ.
    for (std::size_t index : {0u, 1u}) {
        auto colour = text->attributeAtIndex(NSForegroundColorAttributeName, index).objectAs<UIColor>();
        ASSERT_TRUE(colour);
        EXPECT_TRUE(colour->isEqual(*UIColor_Extend::colorWithRGBHex(ZUVRewardPopView::kCountColour)));
    }
    // A second count replaces the first text, and two digits stay behind a single "x".
    pop->setCount(12);
    EXPECT_EQ(pop->countLabel()->attributedText()->string(), "x12");
}

TEST_F(RewardPopViewTest, ShowsItsCaptionOverTheViewThenGoesAfterASecondAndAHalf) {
    auto pop = popUp();
    pop->setTitle("跑车");
    pop->setImage(nullptr);  // no picture: caption and dimming still show
    int completions = 0;
    // Watches the pop-up without owning it, so the test can tell when it is really released.
    std::weak_ptr<ZUVRewardPopView> weak = pop;
    pop->showInView(window, [&] {
        ++completions;
        EXPECT_EQ(weak.lock()->superview(), window) << "the completion runs as the fade-out starts";
    });
    // With the test's own pointer gone, the view has to stay alive through being shown.
    pop.reset();
    ASSERT_TRUE(weak.lock());
    EXPECT_EQ(weak.lock()->superview(), window);
    advance(0.35);
    window->layoutIfNeeded();
    auto shown = weak.lock();
    EXPECT_DOUBLE_EQ(shown->bgView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(shown->contentView()->alpha(), 1);
    EXPECT_EQ(shown->frame(), window->bounds());
    const CGRect content = shown->contentView()->frame();
    EXPECT_DOUBLE_EQ(content.origin.y, ZUVCommonDefine::changeHeight(207.5));
    EXPECT_DOUBLE_EQ(content.size.width, ZUVCommonDefine::changeWidth(165));
    EXPECT_DOUBLE_EQ(CGRectGetMidX(content), CGRectGetMidX(window->bounds()));
    EXPECT_EQ(shown->titleLabel()->text(), "跑车");
    // The caption is as wide as its text at size 14 plus 20 points.
    EXPECT_DOUBLE_EQ(shown->titleLabel()->frame().size.width,
                     NSString_Extension::sizeWithFont("跑车", MakeSystemFont(14)).width + 20);
    EXPECT_DOUBLE_EQ(shown->titleLabel()->frame().origin.y, ZUVCommonDefine::changeHeight(75));
    // This strong pointer would keep the view alive and spoil the release check below.
    shown.reset();

    // Now 0.35 + 1.1 = 1.45 s, just short of the completion; the next step reaches 1.55 s and the
    // one after 1.85 s, past the fade-out.
    advance(1.1);
    EXPECT_EQ(completions, 0);
    advance(0.1);
    EXPECT_EQ(completions, 1);
    advance(0.3);
    EXPECT_FALSE(weak.lock()) << "removed once faded out, and let go";
    // More time must not run the completion again.
    advance(3);
    EXPECT_EQ(completions, 1);
}

// Without a view to cover, the completion is dropped, so a caller cannot count on it to continue.
TEST_F(RewardPopViewTest, ANullViewShowsNothingAndNeverCompletes) {
    auto pop = popUp();
    bool completed = false;
    pop->showInView(nullptr, [&] { completed = true; });
    advance(3);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(pop->superview());
}

}  // namespace
