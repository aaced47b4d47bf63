// The text view with a placeholder and the text field that never pastes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/Views/ZUVTextFiled.h"
#include "Common/Views/ZUVTextView.h"
#include "Finger.h"
#include "UIApplication.h"
#include "UIKitTest.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"
#include "UIWindow.h"

namespace {

class TextInputViewsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }

    // Whether the placeholder's grey stands where it is drawn (its first
    // character, a box in the test's text engine).
    bool placeholderDrawn(const std::shared_ptr<ZUVTextView>& view) {
        CGPixel pixel = pixelAt(render(view), ZUVTextView::kPlaceholderInset + 2, ZUVTextView::kPlaceholderInset + 6);
        return PixelNear(pixel, {179, 179, 179, 255});
    }

    std::shared_ptr<UIWindow> window;
    Finger finger;
};

TEST_F(TextInputViewsTest, ThePlaceholderShowsWhileTheViewIsEmpty) {
    auto view = ZUVTextView::create(CGRectMake(20, 100, 300, 120));
    view->setFont(UIFont::systemFontOfSize(14));
    window->addSubview(view);
    EXPECT_FALSE(placeholderDrawn(view)) << "no placeholder yet";
    EXPECT_TRUE(view->placeholderTextColor()->isEqual(*UIColor::colorWithWhite(0.702f, 1)));

    view->setPlaceholder(std::string("请输入您的意见"));
    EXPECT_TRUE(view->isShowingPlaceholder());
    EXPECT_TRUE(placeholderDrawn(view));

    // Typing hides it, deleting everything shows it again.
    finger.tap(view);
    Finger::type("a");
    EXPECT_FALSE(view->isShowingPlaceholder());
    EXPECT_FALSE(placeholderDrawn(view));
    Finger::deleteBackward();
    EXPECT_TRUE(placeholderDrawn(view));

    // Text set in code does the same.
    view->setText("已填写");
    EXPECT_FALSE(placeholderDrawn(view));
    view->setText("");
    EXPECT_TRUE(placeholderDrawn(view));

    // The same placeholder again asks for no redraw; none hides it.
    render(view);
    view->setPlaceholder(std::string("请输入您的意见"));
    EXPECT_FALSE(view->layer()->needsDisplay());
    view->setPlaceholder(std::nullopt);
    EXPECT_TRUE(view->layer()->needsDisplay());
    EXPECT_FALSE(placeholderDrawn(view));

    // Without a colour it never shows.
    view->setPlaceholderTextColor(nullptr);
    view->setPlaceholder(std::string("地址"));
    EXPECT_FALSE(view->isShowingPlaceholder());
    EXPECT_FALSE(placeholderDrawn(view));
}

TEST_F(TextInputViewsTest, EachViewHearsOnlyItsOwnTyping) {
    auto first = ZUVTextView::create(CGRectMake(20, 100, 300, 100));
    auto second = ZUVTextView::create(CGRectMake(20, 300, 300, 100));
    for (const auto& view : {first, second}) {
        view->setPlaceholder(std::string("说点什么"));
        window->addSubview(view);
    }
    // A colour change waits for the view's own next change: typing into
    // the other view is none.
    first->setPlaceholderTextColor(nullptr);
    finger.tap(second);
    Finger::type("hi");
    EXPECT_FALSE(second->isShowingPlaceholder());
    EXPECT_TRUE(first->isShowingPlaceholder());
    finger.tap(first);
    Finger::type("x");
    Finger::deleteBackward();
    EXPECT_FALSE(first->isShowingPlaceholder()) << "without a colour the placeholder no longer shows";
}

TEST_F(TextInputViewsTest, TheGuardedFieldOffersNoPasteNorSelect) {
    auto guarded = ZUVTextFiled::create(CGRectMake(20, 100, 300, 40));
    auto plain = UITextField::create(CGRectMake(20, 200, 300, 40));
    window->addSubview(guarded);
    window->addSubview(plain);
    UIPasteboard::generalPasteboard()->setString("pasted");

    struct Case {
        std::shared_ptr<UITextField> field;
        std::vector<std::string> titles;
    };
    // A caret in the text: the plain field offers select, select all and
    // paste; the guarded one nothing at all. With a selection the guarded
    // one still cuts and copies.
    for (const Case& c : {Case{guarded, {}}, Case{plain, {"选择", "全选", "粘贴"}}}) {
        SCOPED_TRACE(c.field == guarded ? "guarded" : "plain");
        finger.tap(c.field);
        Finger::type("secret");
        finger.longPress(c.field);
        EXPECT_EQ(UIMenuController::sharedMenuController()->visibleTitles(), c.titles);
        finger.tap(CGPointMake(10, 600));
    }
    finger.tap(guarded);
    guarded->setSelectedRange({0, 6});
    finger.longPress(guarded);
    EXPECT_EQ(UIMenuController::sharedMenuController()->visibleTitles(), (std::vector<std::string>{"剪切", "拷贝"}));
    EXPECT_FALSE(UIMenuController::sharedMenuController()->tapEntry("paste:"));

    // Sent along the responder chain, the edit actions find no taker.
    for (const char* action : {"paste:", "select:", "selectAll:"}) {
        EXPECT_FALSE(UIApplication::sharedApplication()->sendAction(action, nullptr, nullptr, nullptr)) << action;
    }
    EXPECT_EQ(guarded->text(), "secret");
    EXPECT_EQ(guarded->selectedRange(), NSMakeRange(0, 6));
}

}  // namespace
