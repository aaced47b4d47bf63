/*
 * Checks the placeholder views that stand in for missing content, and a table footer whose look is
 * chosen by a type number: their frames, texts, pictures, button visibility and tap callbacks. A
 * test sets the screen size where the expected distances depend on it, creates the view, hands it
 * to show() and then reads the laid-out frames. Texts, pictures and hidden flags can be read
 * straight after a setter, but frames need a layout pass first. The window is the state the
 * helpers share, and a second show() replaces it.
 */
#include <optional>
#include <string>

#include "Common/Base/TableFootView.h"
#include "Common/Base/ZUVHolderView.h"
#include "Common/Base/ZUVLoadFailedView.h"
#include "Common/Base/ZUVLoadNothingView.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Finger.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

class PlaceholderViewsTest : public UIKitTest {
protected:
    // Call this before creating the views under test: the expected distances are fractions of the
    // screen's height, with 667 as the reference.
    static void useScreen(double width, double height) {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, height));
    }

    // Shows the views in a new key window, laid out.
    void show(std::initializer_list<UIViewPtr> views) {
        // A new window on each call means that views from an earlier show() no longer share a
        // window with the new ones, so taps reach the latest views.
        window = UIWindow::create();
        window->makeKeyAndVisible();
        for (const auto& view : views) window->addSubview(view);
        // Forces the layout pass now; without it the frames read by the tests would not have been
        // worked out yet.
        window->layoutIfNeeded();
    }

    static std::string imageName(const std::shared_ptr<UIImageView>& imageView) {
        // A missing picture gives an empty name, so the comparison fails with a readable message
        // instead of dereferencing null.
        return imageView->image() ? imageView->image()->name() : "";
    }

    std::shared_ptr<UIWindow> window;
};

TEST_F(PlaceholderViewsTest, PicturesStartAtTheScaledDistanceFromTheTop) {
    struct Case {
        // The plain holder view has its own distance; the load-failed and load-nothing views share
        // the other one.
        double width, height, holderTop, otherTop;
    };
    for (auto [width, height, holderTop, otherTop] : {
             // At the reference height of 667 the distances are unscaled. At 480 they become 140 *
             // 480 / 667 = 100.75 and 145 * 480 / 667 = 104.35. At 150 they would be about 31.5
             // and 32.6, so both are raised to the floor of 40.
             Case{375, 667, 140, 145},
             Case{320, 480, 140 * 480 / 667.0, 145 * 480 / 667.0},
             // A screen so short that the scaled distance falls under the floor.
             Case{320, 150, 40, 40},
         }) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        useScreen(width, height);
        CGRect area = CGRectMake(0, 0, width, height);
        auto holder = ZUVHolderView::create(area);
        auto failed = ZUVLoadFailedView::create(area);
        auto nothing = ZUVLoadNothingView::create(area);
        show({holder, failed, nothing});

        // The tolerance absorbs the rounding of the scaled distances, which are not whole numbers
        // on the 480-point screen.
        EXPECT_NEAR(holder->imageView->frame().origin.y, holderTop, 0.01);
        EXPECT_NEAR(failed->imageView->frame().origin.y, otherTop, 0.01);
        EXPECT_NEAR(nothing->imageView->frame().origin.y, otherTop, 0.01);
        // The picture is 85 points, centred; the text spans the view 10
        // under it; the button sits 20 under the text.
        CGRect picture = holder->imageView->frame();
        EXPECT_EQ(picture.size, CGSizeMake(85, 85));
        EXPECT_DOUBLE_EQ(CGRectGetMidX(picture), width / 2);
        CGRect text = holder->labelDesc->frame();
        EXPECT_DOUBLE_EQ(text.origin.x, 0);
        EXPECT_DOUBLE_EQ(text.size.width, width);
        // Measured from the picture's bottom edge, so it holds at any scale: on the 667-point
        // screen the picture ends at 140 + 85 = 225 and the text starts at 235.
        EXPECT_NEAR(text.origin.y, CGRectGetMaxY(picture) + 10, 0.01);
        CGRect button = holder->buttonClick->frame();
        EXPECT_EQ(button.size, CGSizeMake(140, 40));
        EXPECT_NEAR(button.origin.y, CGRectGetMaxY(text) + 20, 0.01);
        EXPECT_DOUBLE_EQ(CGRectGetMidX(button), width / 2);
    }
}

TEST_F(PlaceholderViewsTest, EachKindShowsItsPictureTextAndButton) {
    CGRect area = CGRectMake(0, 0, 375, 667);
    struct Case {
        const char* kind;
        // The view is created while the table is built, so all five exist together, and a setting
        // leaking from one factory call into another view would show up here.
        std::shared_ptr<ZUVHolderView> view;
        std::string picture, text, buttonTitle;
        bool buttonShown;
    };
    // The views are never put in a window: what they show has to be complete when the factory
    // returns, before any layout.
    for (const auto& [kind, view, picture, text, buttonTitle, buttonShown] : {
             // Plain creation leaves the text empty but already has the retry button and the
             // network picture, which the other factories override as needed.
             Case{"plain", ZUVHolderView::create(area), "holder_netfailed", "", "点击重试", true},
             Case{"no follow", ZUVHolderView::holderViewNoFollowWithFrame(area), "holder_other", "还没有关注任何人",
                  "马上去关注", true},
             Case{"no login", ZUVHolderView::holderViewNoLoginWithFrame(area), "holder_other", "您还未登录哦", "登 录",
                  true},
             Case{"notifications", ZUVHolderView::holderViewNoInfoNotificationWithFrame(area), "holder_noinfo",
                  "暂无信息", "点击重试", false},
             Case{"net failed", ZUVHolderView::holderViewNetFailedWithFrame(area), "holder_netfailed",
                  "找不到网络呢(T＿T)", "点击重试", true},
         }) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(imageName(view->imageView), picture);
        EXPECT_EQ(view->labelDesc->text(), text);
        EXPECT_EQ(view->buttonClick->titleForState(UIControlStateNormal), buttonTitle);
        // The notifications case hides its button yet keeps the default title on it, so title and
        // visibility are checked separately.
        EXPECT_EQ(view->buttonClick->isHidden(), !buttonShown);
    }

    // The pictures exist in the bundle at their 85-point size.
    for (const char* name : {"holder_netfailed", "holder_other", "holder_noinfo"}) {
        // Has to be an ASSERT, because the next line dereferences the picture.
        ASSERT_NE(UIImage::imageNamed(name), nullptr) << name;
        EXPECT_EQ(UIImage::imageNamed(name)->size(), CGSizeMake(85, 85)) << name;
    }

    auto failed = ZUVLoadFailedView::create(area);
    EXPECT_EQ(imageName(failed->imageView), "holder_netfailed");
    EXPECT_EQ(failed->labelDesc->text(), "找不到网络呢(T＿T)");
    EXPECT_EQ(failed->buttonAgain->titleForState(UIControlStateNormal), "点击重试");
    // Created without a frame: the picture and text do not depend on the size given.
    auto nothing = ZUVLoadNothingView::create();
    EXPECT_EQ(imageName(nothing->imageView), "holder_noinfo");
    EXPECT_EQ(nothing->labelDesc->text(), "暂无信息");
}

TEST_F(PlaceholderViewsTest, NoInformationShowsTheCallersTextOrTheDefaultForNullLikeOnes) {
    struct Case {
        // An absent title and an empty one are different inputs here, though both must lead to the
        // default text.
        std::optional<std::string> title;
        std::string shown;
    };
    for (const auto& [title, shown] : {
             // Blank text and the literal "<null>" count as no title. Blankness is only a test,
             // not a clean-up: the last case keeps the spaces around its text.
             Case{std::nullopt, "暂无信息"},
             Case{"", "暂无信息"},
             Case{"  \t ", "暂无信息"},
             Case{"<null>", "暂无信息"},
             Case{"还没有人评论", "还没有人评论"},
             Case{" 有空格 ", " 有空格 "},
         }) {
        SCOPED_TRACE(title.value_or("(none)"));
        auto view = ZUVHolderView::holderViewNoInfoWithFrame(CGRectMake(0, 0, 375, 600), title);
        EXPECT_EQ(view->labelDesc->text(), shown);
        EXPECT_EQ(imageName(view->imageView), "holder_noinfo");
        EXPECT_TRUE(view->buttonClick->isHidden());
    }

    // A kind set up after another brings its own button back.
    auto view = ZUVHolderView::holderViewNoInfoWithFrame(CGRectMake(0, 0, 375, 600), std::nullopt);
    // Reconfigures the same view instead of creating another, so the hidden flag left by the
    // no-information setup has to be undone by this call.
    view->configHodlerViewNoLogin();
    EXPECT_FALSE(view->buttonClick->isHidden());
    EXPECT_EQ(view->labelDesc->text(), "您还未登录哦");
}

TEST_F(PlaceholderViewsTest, AButtonTapRunsTheBlockWhenOneIsSet) {
    auto holder = ZUVHolderView::holderViewNetFailedWithFrame(CGRectMake(0, 0, 375, 667));
    show({holder});
    Finger finger;
    finger.tap(holder->buttonClick);  // no block yet: nothing happens
    int taps = 0;
    // The counter is captured by reference and the block stays set on the view, so no tap may
    // follow once the counter is out of scope.
    holder->blockButtonEvent = [&] { ++taps; };
    finger.tap(holder->buttonClick);
    // The label belongs to the same view but must not trigger the block; the final count of 1 also
    // shows that the tap made before the block was set is not delivered late.
    finger.tap(holder->labelDesc);  // beside the button
    EXPECT_EQ(taps, 1);

    auto failed = ZUVLoadFailedView::create(CGRectMake(0, 0, 375, 667));
    show({failed});
    finger.tap(failed->buttonAgain);
    int again = 0;
    // The view is captured by reference, not as a shared pointer: a copy stored inside the view's
    // own block would keep the view alive in a cycle.
    failed->blockAgainEvent = [&] {
        ++again;
        // This clears the stored function while it is being called, so the view has to keep the
        // callable alive until the call returns. The counter is raised first, before the captures
        // can go away.
        failed->blockAgainEvent = nullptr;  // a block may drop itself while it runs
    };
    finger.tap(failed->buttonAgain);
    // The block removed itself on the tap before, so this one must find nothing to run and the
    // count stays at 1.
    finger.tap(failed->buttonAgain);
    EXPECT_EQ(again, 1);
}

TEST_F(PlaceholderViewsTest, FooterTypeZeroShowsTheTitleUnderAnIconOfNoHeight) {
    auto footer = TableFootView::create(CGRectMake(0, 0, 375, 667));
    footer->setTitle("还没有发布视频");
    show({footer});
    EXPECT_EQ(footer->footerType(), 0);
    // The icon keeps its place at 110 even with no height, and the title follows 10 below its
    // bottom edge: 110 + 0 + 10 = 120. With the 40-point icon of type 1 the same rule gives 160.
    EXPECT_NEAR(footer->imageIcon->frame().origin.y, 110, 0.01);
    EXPECT_NEAR(footer->imageIcon->frame().size.height, 0, 0.01);
    EXPECT_NEAR(footer->titleLabel->frame().origin.y, 120, 0.01);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(footer->titleLabel->frame()), 375.0 / 2);
    EXPECT_EQ(footer->titleLabel->text(), "还没有发布视频");
    EXPECT_EQ(UIColor_Extend::hex(*footer->titleLabel->textColor()), 0x333333u);
    EXPECT_EQ(UIColor_Extend::hex(*footer->backgroundColor()), 0xFFFFFFu);
}

TEST_F(PlaceholderViewsTest, FooterTypesChangeOnlyWhatTheyName) {
    auto footer = TableFootView::create(CGRectMake(0, 0, 375, 667));
    show({footer});
    // The second line is the only other label of the footer.
    std::shared_ptr<UILabel> secondLine;
    for (const auto& subview : footer->subviews()) {
        // The cast leaves out subviews that are not labels, such as the icon; comparing pointers
        // then leaves out the title.
        auto label = std::dynamic_pointer_cast<UILabel>(subview);
        if (label && label != footer->titleLabel) secondLine = label;
    }
    ASSERT_NE(secondLine, nullptr);
    // The text is in place while the label is hidden, so switching types has to change the
    // visibility, not create the line.
    EXPECT_EQ(secondLine->text(), "Pivra主太懒了");
    EXPECT_TRUE(secondLine->isHidden());

    footer->setFooterType(1);
    // The type changes the icon's height, and the labels under it move only when layout runs
    // again.
    window->layoutIfNeeded();
    EXPECT_EQ(imageName(footer->imageIcon), "no_video");
    EXPECT_EQ(footer->imageIcon->frame().size, CGSizeMake(40, 40));
    EXPECT_NEAR(footer->titleLabel->frame().origin.y, 160, 0.01);
    EXPECT_EQ(footer->titleLabel->text(), "这家伙没有上传视频");
    EXPECT_FALSE(secondLine->isHidden());
    EXPECT_NEAR(secondLine->frame().origin.y, CGRectGetMaxY(footer->titleLabel->frame()) + 5, 0.01);

    // Back to type 0: no icon, no second line, the text of type 1 stays.
    footer->setFooterType(0);
    window->layoutIfNeeded();
    EXPECT_NEAR(footer->imageIcon->frame().size.height, 0, 0.01);
    EXPECT_TRUE(secondLine->isHidden());
    EXPECT_EQ(footer->titleLabel->text(), "这家伙没有上传视频");
    // title() returns what the caller set, not what the label shows; the fixed text of type 1 is
    // not written into it.
    EXPECT_EQ(footer->title(), "");

    // A title replaces the fixed text until type 1 or 2 is set again.
    footer->setFooterType(1);
    // The last call wins: a title set after the type replaces the fixed text, and the next
    // setFooterType(2) replaces the title.
    footer->setTitle("自己的话");
    EXPECT_EQ(footer->titleLabel->text(), "自己的话");
    footer->setFooterType(2);
    EXPECT_EQ(footer->titleLabel->text(), "Pivra主没有加入任何圈子");
    EXPECT_EQ(imageName(footer->imageIcon), "no_circle");

    // Other values are only stored.
    footer->setFooterType(7);
    EXPECT_EQ(footer->footerType(), 7);
    EXPECT_EQ(footer->titleLabel->text(), "Pivra主没有加入任何圈子");
    // Still visible from type 2, which shows the second line as type 1 does; an unlisted type
    // resets nothing.
    EXPECT_FALSE(secondLine->isHidden());
    for (const char* name : {"no_video", "no_circle"}) {
        ASSERT_NE(UIImage::imageNamed(name), nullptr) << name;
        EXPECT_EQ(UIImage::imageNamed(name)->size(), CGSizeMake(40, 40)) << name;
    }
}

TEST_F(PlaceholderViewsTest, FooterTypeThreePutsAGreyTitleNearTheTop) {
    struct Case {
        double width, height, titleTop;
    };
    for (auto [width, height, titleTop] : {
             // The base distance depends on the screen: 20 on the 568-point one and 60 on the
             // others, each then scaled by height / 667. That gives about 17.03, 60 and 43.18.
             Case{320, 568, 20 * 568 / 667.0},
             Case{375, 667, 60},
             Case{320, 480, 60 * 480 / 667.0},
         }) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        useScreen(width, height);
        // The footer is 200 points high on all three screens, which shows that the title's
        // distance comes from the screen and not from the footer's own frame.
        auto footer = TableFootView::create(CGRectMake(0, 0, width, 200));
        footer->setTitle("暂无打赏记录");
        // Set after the title on purpose: unlike types 1 and 2, type 3 has no fixed text and must
        // leave the caller's title alone.
        footer->setFooterType(3);
        show({footer});
        EXPECT_NEAR(footer->titleLabel->frame().origin.y, titleTop, 0.01);
        EXPECT_EQ(UIColor_Extend::hex(*footer->titleLabel->textColor()), 0x999999u);
        EXPECT_DOUBLE_EQ(footer->titleLabel->font()->pointSize(), 14);
        EXPECT_EQ(footer->titleLabel->text(), "暂无打赏记录");
    }
}

}  // namespace
