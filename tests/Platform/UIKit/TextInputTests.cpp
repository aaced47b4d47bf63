#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Finger.h"
#include "GeometryValues.h"
#include "NSNotificationCenter.h"
#include "SoftwareKeyboard.h"
#include "UIKitTest.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"
#include "UITextField.h"
#include "UITextView.h"
#include "UIWindow.h"

namespace {

// Writes down what the text view asks and what it looks like each time it
// says it changed.
class TextInputTestViewDelegate : public UITextViewDelegate {
public:
    struct Change {
        std::string text;
        std::optional<NSRange> marked;
        double contentHeight = 0;
        bool operator==(const Change&) const = default;
    };

    std::vector<std::pair<NSRange, std::string>> questions;
    std::vector<Change> changes;

    bool shouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange range, const std::string& text) override {
        questions.emplace_back(range, text);
        return true;
    }
    void textViewDidChange(const std::shared_ptr<UITextView>& view) override {
        changes.push_back({view->text(), view->markedTextRange(), view->contentSize().height});
    }
};

class TextInputTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }

    std::shared_ptr<UITextView> addTextView(CGRect frame = CGRectMake(20, 100, 300, 120)) {
        auto view = UITextView::create(frame);
        view->setDelegate(delegate);
        window->addSubview(view);
        return view;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<TextInputTestViewDelegate> delegate = std::make_shared<TextInputTestViewDelegate>();
    Finger finger;
};

TEST_F(TextInputTest, TextViewComposesMarkedTextThenCommitsTheChosenCharacters) {
    auto view = addTextView();
    std::vector<NSObjectPtr> senders;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UITextViewTextDidChangeNotification, nullptr,
        [&](const std::shared_ptr<NSNotification>& note) { senders.push_back(note->object()); });

    view->setText("x");
    EXPECT_TRUE(delegate->changes.empty()) << "text set in code is no change by the person";
    view->setText("");

    finger.tap(view);
    ASSERT_TRUE(view->isFirstResponder());
    Finger::type("我");
    Finger::compose({"n", "ni"}, "你");

    using Q = std::pair<NSRange, std::string>;
    EXPECT_EQ(delegate->questions, (std::vector<Q>{{{0, 0}, "我"}, {{1, 0}, "n"}, {{1, 1}, "ni"}, {{1, 2}, "你"}}));
    ASSERT_EQ(delegate->changes.size(), 4u);
    EXPECT_EQ(delegate->changes[1].marked, NSMakeRange(1, 1));
    EXPECT_EQ(delegate->changes[2].text, "我ni");
    EXPECT_EQ(delegate->changes[2].marked, NSMakeRange(1, 2));
    EXPECT_EQ(delegate->changes[3].text, "我你");
    EXPECT_EQ(delegate->changes[3].marked, std::nullopt);
    EXPECT_EQ(senders, (std::vector<NSObjectPtr>(4, view)));

    // Ending editing in the middle of a composition keeps what shows.
    view->setMarkedText("hao", {3, 0});
    window->endEditing(true);
    EXPECT_EQ(view->text(), "我你hao");
    EXPECT_EQ(view->markedTextRange(), std::nullopt);
    NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}

TEST_F(TextInputTest, TextViewContentGrowsBeforeTheDelegateHearsAndKeepsTheCaretInSight) {
    auto view = addTextView(CGRectMake(0, 100, 200, 40));
    finger.tap(view);
    Finger::type("a\nb\nc\nd");
    ASSERT_EQ(delegate->changes.size(), 7u);
    EXPECT_EQ(delegate->changes.back().contentHeight, view->sizeThatFits({200, 0}).height);
    EXPECT_GT(delegate->changes.back().contentHeight, delegate->changes.front().contentHeight);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, view->contentSize().height - 40);

    // Grown to fit its text (as a comment bar grows with it), the view
    // shows the text from its first line again.
    view->setFrame(CGRectMake(0, 100, 200, view->contentSize().height));
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 0);
    view->setFrame(CGRectMake(0, 100, 200, view->contentSize().height - 10));
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 0) << "a smaller view keeps its offset";
}

TEST_F(TextInputTest, TextViewDrawsItsTextInsideTheContainerInset) {
    auto view = addTextView(CGRectMake(0, 0, 100, 60));
    view->setBackgroundColor(UIColor::clearColor());
    view->setText("abc def");
    view->layoutIfNeeded();
    auto image = render(view);
    int ink = 0;
    for (double y = 0; y < 60; ++y) {
        for (double x = 0; x < 100; ++x) {
            if (pixelAt(image, x, y) == kClear) continue;
            ++ink;
            ASSERT_TRUE(x >= UITextView::kLineFragmentPadding && y >= 8) << x << ", " << y;
        }
    }
    EXPECT_GT(ink, 20);
}

TEST_F(TextInputTest, CopyCutAndPasteGoThroughThePasteboardAndTheDelegate) {
    auto view = addTextView();
    auto pasteboard = UIPasteboard::generalPasteboard();
    view->setText("你好👍🏽");
    finger.tap(view);
    view->selectAll(nullptr);
    view->copy(nullptr);
    EXPECT_EQ(pasteboard->string(), "你好👍🏽");
    view->setSelectedRange({2, 4});
    view->cut(nullptr);
    EXPECT_EQ(view->text(), "你好");
    EXPECT_EQ(pasteboard->string(), "👍🏽");
    view->setSelectedRange({0, 0});
    view->paste(nullptr);
    EXPECT_EQ(view->text(), "👍🏽你好");
    using Q = std::pair<NSRange, std::string>;
    EXPECT_EQ(delegate->questions, (std::vector<Q>{{{2, 4}, ""}, {{0, 0}, "👍🏽"}}));

    int64_t count = pasteboard->changeCount();
    pasteboard->setImage(UIImage::imageFilledWithColor(UIColor::redColor(), {2, 2}));
    EXPECT_EQ(pasteboard->changeCount(), count + 1);
    EXPECT_FALSE(pasteboard->hasStrings()) << "an image takes the place of the texts";
}

// A row that takes the menu's one custom item, the way a comment row does.
class TextInputTestMenuRow : public UIView {
public:
    static std::shared_ptr<TextInputTestMenuRow> create(CGRect frame) {
        return createObject<TextInputTestMenuRow>([&](TextInputTestMenuRow& v) { return v.initWithFrame(frame); });
    }
    bool canBecomeFirstResponder() const override { return true; }
    void menuItemCopy(const NSObjectPtr&) { UIPasteboard::generalPasteboard()->setString("row"); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        static const ActionTable<TextInputTestMenuRow> actions{{"menuItemCopy", &TextInputTestMenuRow::menuItemCopy}};
        return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
    }
};

TEST_F(TextInputTest, EditMenuOffersWhatTheFirstResponderTakesAndHidesAfterATap) {
    auto row = TextInputTestMenuRow::create(CGRectMake(0, 200, 375, 60));
    window->addSubview(row);
    auto menu = UIMenuController::sharedMenuController();
    menu->menuItems = {UIMenuItem::create("复制", "menuItemCopy"), UIMenuItem::create("举报", "menuItemReport")};
    std::vector<std::string> heard;
    for (const char* name : {UIMenuControllerWillShowMenuNotification, UIMenuControllerWillHideMenuNotification}) {
        NSNotificationCenter::defaultCenter()->addObserver(
            this, name, [&heard](const std::shared_ptr<NSNotification>& note) { heard.push_back(note->name()); });
    }

    menu->setMenuVisible(true);
    EXPECT_FALSE(menu->isMenuVisible()) << "nothing to offer without a first responder";

    ASSERT_TRUE(row->becomeFirstResponder());
    menu->setTargetRectInView(CGRectMake(10, 5, 100, 20), row);
    menu->setMenuVisibleAnimated(true, true);
    ASSERT_TRUE(menu->isMenuVisible());
    EXPECT_EQ(menu->visibleTitles(), (std::vector<std::string>{"复制"}));
    EXPECT_EQ(menu->menuFrame(), CGRectMake(10, 205, 100, 20));

    EXPECT_FALSE(menu->tapEntry("menuItemReport"));
    EXPECT_TRUE(menu->tapEntry("menuItemCopy"));
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "row");
    EXPECT_EQ(heard, (std::vector<std::string>{UIMenuControllerWillShowMenuNotification,
                                               UIMenuControllerWillHideMenuNotification}));
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

// The bar a user sees: over the window above its target (below it when the
// target is at the top), one button per entry; a finger on an entry runs
// it, a finger elsewhere only hides the menu.
TEST_F(TextInputTest, EditMenuBarLiesOverTheWindowAndTakesAFinger) {
    auto row = TextInputTestMenuRow::create(CGRectMake(0, 200, 375, 60));
    window->addSubview(row);
    auto menu = UIMenuController::sharedMenuController();
    menu->menuItems = {UIMenuItem::create("复制", "menuItemCopy")};
    ASSERT_TRUE(row->becomeFirstResponder());
    UIPasteboard::generalPasteboard()->setString("before");

    struct Case {
        CGRect target;
        bool above;
    };
    for (const Case& c : {Case{CGRectMake(20, 10, 300, 40), true}, Case{CGRectMake(20, -190, 300, 30), false}}) {
        menu->setTargetRectInView(c.target, row);
        menu->setMenuVisible(true);
        auto bar = menu->menuView();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->superview(), window);
        EXPECT_EQ(window->subviews().back(), bar);
        CGRect onWindow = menu->menuFrame();
        if (c.above) {
            EXPECT_LE(CGRectGetMaxY(bar->frame()), CGRectGetMinY(onWindow));
        } else {
            EXPECT_GE(CGRectGetMinY(bar->frame()), CGRectGetMaxY(onWindow));
        }
        EXPECT_NEAR(CGRectGetMidX(bar->frame()), CGRectGetMidX(onWindow), 0.5);
        ASSERT_EQ(bar->entryButtons().size(), 1u);
        EXPECT_EQ(bar->entryButtons()[0]->currentTitle(), "复制");

        Finger().tap(CGPointMake(CGRectGetMidX(bar->frame()), CGRectGetMinY(onWindow) - 100 + (c.above ? 0 : 300)));
        EXPECT_FALSE(menu->isMenuVisible()) << "a finger off the bar hides the menu";
        EXPECT_EQ(bar->superview(), nullptr);
        EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "before");
    }

    menu->setTargetRectInView(CGRectMake(0, 10, 40, 40), row);
    menu->setMenuVisible(true);
    auto bar = menu->menuView();
    ASSERT_TRUE(bar);
    EXPECT_GE(CGRectGetMinX(bar->frame()), UIMenuView::kMargin) << "kept inside the window";
    Finger().tap(bar->entryButtons()[0]);
    EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "row");
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_EQ(menu->menuView(), nullptr);
    EXPECT_EQ(bar->superview(), nullptr);
}

// Where the bar goes for targets about the screen: above when there is
// room, else below; always inside the screen's margins. A small dark arrow
// closes the gap to the target with its tip at the target's middle, as far
// as the bar's rounded ends allow; beside it the page shows. Its entries
// take a finger whichever way up it is.
TEST_F(TextInputTest, EditMenuBarPointsAnArrowAtItsTargetInsideTheScreen) {
    auto row = TextInputTestMenuRow::create(window->bounds());
    row->setBackgroundColor(UIColor::whiteColor());
    window->addSubview(row);
    auto menu = UIMenuController::sharedMenuController();
    menu->menuItems = {UIMenuItem::create("复制", "menuItemCopy"), UIMenuItem::create("回复", "menuItemCopy")};
    ASSERT_TRUE(row->becomeFirstResponder());
    const double margin = UIMenuView::kMargin;
    // The arrow keeps clear of the bar's rounded ends: 6 pt of corner and
    // half its 16 pt width.
    const double arrowInset = 6 + 8;
    struct Case {
        const char* name;
        CGRect target;
        bool above;
        double arrowX;
    };
    const Case cases[] = {
        {"mid-screen", CGRectMake(20, 300, 335, 40), true, 187.5},
        {"under the top edge", CGRectMake(20, 30, 335, 40), false, 187.5},
        {"at the left edge", CGRectMake(0, 400, 30, 20), true, margin + arrowInset},
        {"at the right edge", CGRectMake(345, 400, 30, 20), true, 375 - margin - arrowInset},
        {"in the top-right corner", CGRectMake(355, 0, 20, 20), false, 375 - margin - arrowInset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu->setTargetRectInView(c.target, row);
        menu->setMenuVisible(true);
        auto bar = menu->menuView();
        ASSERT_TRUE(bar);
        const CGRect frame = bar->frame();
        if (c.above) {
            EXPECT_LE(CGRectGetMaxY(frame), CGRectGetMinY(c.target));
        } else {
            EXPECT_GE(CGRectGetMinY(frame), CGRectGetMaxY(c.target));
        }
        EXPECT_GE(CGRectGetMinX(frame), margin);
        EXPECT_LE(CGRectGetMaxX(frame), 375 - margin);
        EXPECT_GE(CGRectGetMinY(frame), margin);
        EXPECT_LE(CGRectGetMaxY(frame), 667 - margin);

        auto image = render(window);
        const auto dark = [](CGPixel pixel) { return pixel.alpha == 255 && pixel.red < 80; };
        const double barY = c.above ? CGRectGetMinY(frame) + 3 : CGRectGetMaxY(frame) - 3;
        EXPECT_TRUE(dark(pixelAt(image, CGRectGetMidX(frame), barY))) << "the bar";
        // 3.5 pt from the target: within the arrow, near its tip.
        const double nearTarget = c.above ? CGRectGetMinY(c.target) - 3.5 : CGRectGetMaxY(c.target) + 3.5;
        EXPECT_TRUE(dark(pixelAt(image, c.arrowX, nearTarget))) << "the arrow";
        EXPECT_EQ(pixelAt(image, c.arrowX - 6, nearTarget), kWhite) << "the page left of the arrow";
        EXPECT_EQ(pixelAt(image, c.arrowX + 6, nearTarget), kWhite) << "the page right of the arrow";

        UIPasteboard::generalPasteboard()->setString("before");
        finger.tap(bar->entryButtons()[1]);
        EXPECT_EQ(UIPasteboard::generalPasteboard()->string(), "row");
        EXPECT_FALSE(menu->isMenuVisible());
    }
}

// The keyboard notifications, one line each: name, who is first responder,
// begin and end frames, duration.
class TextInputTestKeyboardLog {
public:
    TextInputTestKeyboardLog(std::vector<std::pair<std::string, UIViewPtr>> inputs) : inputs_(std::move(inputs)) {
        for (const char* name : {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification,
                                 UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}) {
            NSNotificationCenter::defaultCenter()->addObserver(
                this, name, [this](const std::shared_ptr<NSNotification>& note) { record(*note); });
        }
    }
    ~TextInputTestKeyboardLog() { NSNotificationCenter::defaultCenter()->removeObserver(this); }

    std::vector<std::string> lines;

private:
    std::vector<std::pair<std::string, UIViewPtr>> inputs_;

    static std::string rect(CGRect r) {
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g %gx%g", r.origin.x, r.origin.y, r.size.width, r.size.height);
        return text;
    }
    void record(const NSNotification& note) {
        std::string responder = "none";
        for (const auto& [name, view] : inputs_) {
            if (view->isFirstResponder()) responder = name;
        }
        std::string name = note.name().substr(std::string("UIKeyboard").size());
        char duration[16];
        std::snprintf(duration, sizeof duration, "%g",
                      note.userInfoValue(UIKeyboardAnimationDurationUserInfoKey).json().get<double>());
        lines.push_back(name + " " + responder + " " + rect(CGRectValue(note.userInfoValue(UIKeyboardFrameBeginUserInfoKey))) +
                        " -> " + rect(CGRectValue(note.userInfoValue(UIKeyboardFrameEndUserInfoKey))) + " " + duration);
    }
};

TEST_F(TextInputTest, KeyboardNotificationsCarryFramesDurationAndFollowTheFirstResponder) {
    auto name = UITextField::create(CGRectMake(20, 100, 300, 40));
    auto phone = UITextField::create(CGRectMake(20, 160, 300, 40));
    phone->setKeyboardType(UIKeyboardTypeNumberPad);
    window->addSubview(name);
    window->addSubview(phone);
    TextInputTestKeyboardLog log({{"name", name}, {"phone", phone}});

    finger.tap(name);
    advance(0.3);
    finger.tap(phone);  // the keyboard stays up and changes its height
    advance(0.3);
    window->endEditing(true);
    runUntilIdle();
    EXPECT_FALSE(SoftwareKeyboard::shared()->isVisible());
    advance(0.3);

    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "WillShowNotification name 0,667 375x253 -> 0,414 375x253 0.25",
                             "DidShowNotification name 0,667 375x253 -> 0,414 375x253 0.25",
                             "WillShowNotification phone 0,414 375x253 -> 0,451 375x216 0.25",
                             "DidShowNotification phone 0,414 375x253 -> 0,451 375x216 0.25",
                             "WillHideNotification none 0,451 375x216 -> 0,667 375x216 0.25",
                             "DidHideNotification none 0,451 375x216 -> 0,667 375x216 0.25",
                         }));
}

}  // namespace
