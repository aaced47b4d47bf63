/*
 * Checks how a ZUVAlert builds its box from title, message, direction and button titles, how it is
 * shown, and how a choice travels back. Layout tests read the frames right after creation, without
 * showing the alert. Behaviour tests show it on the fixture's window, move the clock with advance
 * and tap with the fixture's finger. A tap goes from the button to the block, then to the
 * delegate, and then the alert fades and leaves the window. The layout numbers depend on the fixed
 * metrics of the test text engine.
 */
#include <memory>
#include <string>
#include <vector>

#include "../OverlayTest.h"
#include "Common/Alert/ZUVAlert.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIWindow.h"

namespace {

// Writes down every choice it hears, with the alert it came from.
class AlertChoiceLog : public ZUVAlertDelegate {
public:
    // Stores a strong reference, so this log keeps an alert alive until alerts is cleared. A test
    // that checks release has to clear it first.
    void clickedButtonAtIndex(const std::shared_ptr<ZUVAlert>& alertView, int64_t index) override {
        alerts.push_back(alertView);
        events->push_back("delegate " + std::to_string(index));
    }
    std::vector<std::shared_ptr<ZUVAlert>> alerts;
    // Shared so that the show block can write to the same list as the delegate; one common list is
    // what makes their order testable.
    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
};

// A view that can hold the keyboard, standing in for a text field.
class AlertTypingView : public UIView {
public:
    bool canBecomeFirstResponder() const override { return true; }
};

// Reads an alert's parts back from its content view, so the tests compare the views really in the
// box and not the values passed in.
class ZUVAlertTest : public OverlayTest {
protected:
    // The alert's buttons by their tag order: the title at index i has tag 100 + i.
    static std::vector<UIViewPtr> buttonsOf(const std::shared_ptr<ZUVAlert>& alert) {
        std::vector<UIViewPtr> buttons;
        // The walk stops at the first missing tag. A gap in the numbering would cut the list
        // short, which the count check in the caller then reports.
        for (int64_t tag = 100;; ++tag) {
            auto button = alert->contentView()->viewWithTag(tag);
            if (!button) return buttons;
            buttons.push_back(button);
        }
    }

    // A separator has no accessor or tag of its own. It is told apart by exclusion: buttons carry
    // tags from 100 up, and the two labels are skipped by identity.
    static std::vector<CGRect> separatorsOf(const std::shared_ptr<ZUVAlert>& alert) {
        std::vector<CGRect> lines;
        for (const auto& view : alert->contentView()->subviews()) {
            if (view->tag() == 0 && view != alert->labelMsg() && view != alert->labelTitle()) {
                lines.push_back(view->frame());
            }
        }
        return lines;
    }
};

// Direction 0 gives a row for up to two buttons and a stack for three, 1 gives a row, and an
// unknown value such as 7 also gives a row. An empty title list yields one default button. In a
// stack the first title is at the bottom; in a row it is at the left.
TEST_F(ZUVAlertTest, ButtonsStandInARowOrAStackByDirectionAndCount) {
    struct Case {
        std::vector<std::string> titles;
        uint64_t direction;
        std::vector<std::string> shown;  // by index
        std::vector<CGRect> frames;      // from the box bottom: y is given as H - y
        // Each horizontal line is half a point high and starts at 44.5 from the bottom, so it ends
        // exactly where the button's top begins. Vertical lines stand at the left edge of each
        // button but the first.
        std::vector<CGRect> separators;  // likewise
    };
    // Frames are written with y measured up from the box bottom.
    std::vector<Case> cases{
        {{}, 0, {"取消"}, {CGRectMake(0, 44, 270, 44)}, {CGRectMake(0, 44.5, 270, 0.5)}},
        {{"取消", "确定"},
         0,
         {"取消", "确定"},
         {CGRectMake(0, 44, 135, 44), CGRectMake(135, 44, 135, 44)},
         {CGRectMake(0, 44.5, 270, 0.5), CGRectMake(135, 44, 0.5, 44)}},
        {{"拍照", "相册", "取消"},
         0,
         {"拍照", "相册", "取消"},
         {CGRectMake(0, 44, 270, 44), CGRectMake(0, 88, 270, 44), CGRectMake(0, 132, 270, 44)},
         {CGRectMake(0, 44.5, 270, 0.5), CGRectMake(0, 88.5, 270, 0.5), CGRectMake(0, 132.5, 270, 0.5)}},
        {{"拍照", "相册", "取消"},
         1,
         {"拍照", "相册", "取消"},
         {CGRectMake(0, 44, 90, 44), CGRectMake(90, 44, 90, 44), CGRectMake(180, 44, 90, 44)},
         {CGRectMake(0, 44.5, 270, 0.5), CGRectMake(90, 44, 0.5, 44), CGRectMake(180, 44, 0.5, 44)}},
        {{"拍照", "相册", "取消"},
         7,  // unknown: a row
         {"拍照", "相册", "取消"},
         {CGRectMake(0, 44, 90, 44), CGRectMake(90, 44, 90, 44), CGRectMake(180, 44, 90, 44)},
         {CGRectMake(0, 44.5, 270, 0.5), CGRectMake(90, 44, 0.5, 44), CGRectMake(180, 44, 0.5, 44)}},
        {{"确定"}, 2, {"确定"}, {CGRectMake(0, 44, 270, 44)}, {CGRectMake(0, 44.5, 270, 0.5)}},
        {{}, 2, {"取消"}, {CGRectMake(0, 44, 270, 44)}, {CGRectMake(0, 44.5, 270, 0.5)}},
    };
    // Only the titles and the direction vary. The message is short enough for one line, so the box
    // height changes with the button area alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.titles.size() << " titles, direction " << c.direction);
        auto alert = ZUVAlert::createWithDirection("提示", "确定要删除吗？", c.direction, {}, c.titles);
        ASSERT_TRUE(alert);
        auto buttons = buttonsOf(alert);
        ASSERT_EQ(buttons.size(), c.shown.size());
        double boxHeight = alert->contentView()->bounds().size.height;
        // Works for both layouts: in a stack the last button is the highest, 132 for three, and in
        // a row they all share 44.
        double buttonArea = c.frames.back().origin.y;  // the highest button's top, from the bottom
        // The 37 is the title strip. With a 14-point line of 16.8 and 15 above and below, the
        // message takes 46.8, so a row gives 46.8 + 44 + 37 = 127.8 and a stack of three gives
        // 215.8.
        EXPECT_DOUBLE_EQ(boxHeight, alert->labelMsg()->frame().size.height + buttonArea + 37);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            auto button = std::static_pointer_cast<UIButton>(buttons[i]);
            EXPECT_EQ(button->currentTitle(), c.shown[i]);
            CGRect expected = c.frames[i];
            // Turns the distance from the bottom into a normal top-down y. In a box 127.8 high, a
            // button listed at 44 has its top at 83.8.
            expected.origin.y = boxHeight - expected.origin.y;
            EXPECT_EQ(button->frame(), expected) << c.shown[i];
            EXPECT_TRUE(button->currentTitleColor()->isEqual(*UIColor_Extend::colorWithRGBHex(0xF05C54)));
        }
        auto lines = separatorsOf(alert);
        ASSERT_EQ(lines.size(), c.separators.size());
        for (const CGRect& separator : c.separators) {
            CGRect expected = separator;
            expected.origin.y = boxHeight - expected.origin.y;
            // Looked up by frame because the order in which the lines were added is not part of
            // the contract; the count check above rules out extra ones.
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
                << "separator at " << expected.origin.x << ", " << expected.origin.y;
        }
        // The message sits right on top of the buttons.
        EXPECT_DOUBLE_EQ(CGRectGetMaxY(alert->labelMsg()->frame()), boxHeight - buttonArea);
    }
}

// Without a title the message uses 17-point black text, with one 14-point grey. A single untitled
// line gets 30 above and below, so its block is 20.4 + 60 = 80.4 and the box 124.4 high. A wrapped
// untitled message gets 20, and titled messages get 15 either way.
TEST_F(ZUVAlertTest, MessageSpaceAndStyleFollowTheTitle) {
    // The test text engine: a line is 1.2 x the font size high, a CJK
    // character as wide as the size; the message style adds 2 between lines.
    const double line17 = 20.4;
    const double line14 = 16.8;
    const std::string longMessage = "您的账号已在其他设备上登录，如非本人操作，请尽快修改密码";  // 28 x 17 > 230
    enum class Block { OneLine, Wrapped, Empty };
    struct Case {
        // An absent title, a blank one and the text "<null>" are separate inputs that must end in
        // the same untitled layout.
        std::optional<std::string> title;
        std::optional<std::string> message;
        bool titled;
        Block block;
        double space;  // above and below the message
    };
    for (const Case& c : {
             Case{std::nullopt, "网络错误", false, Block::OneLine, 30},
             Case{std::nullopt, longMessage, false, Block::Wrapped, 20},
             Case{"提示", "网络错误", true, Block::OneLine, 15},
             Case{"提示", longMessage, true, Block::Wrapped, 15},
             Case{std::string("  "), "网络错误", false, Block::OneLine, 30},      // a blank title is none
             Case{std::string("<null>"), "网络错误", false, Block::OneLine, 30},  // and so is the server's null
             Case{"提示", std::nullopt, true, Block::Empty, 15},
         }) {
        SCOPED_TRACE(::testing::Message() << c.title.value_or("(none)") << " / " << c.message.value_or("(none)"));
        auto alert = ZUVAlert::create(c.title, c.message, {}, {"确定"});
        const auto& label = alert->labelMsg();
        double block = label->frame().size.height;
        double line = c.titled ? line14 : line17;
        switch (c.block) {
        case Block::OneLine:
            EXPECT_DOUBLE_EQ(block, line + 2 * c.space);
            break;
        case Block::Wrapped: {
            // The line count is read from the label, not fixed here, so the check holds wherever
            // the text breaks. Line spacing counts between lines only: three lines of 17-point
            // text would take 61.2 + 4 + 40 = 105.2.
            auto lines = static_cast<double>(label->textLayout()->lines().size());
            EXPECT_GT(lines, 1);
            EXPECT_DOUBLE_EQ(block, lines * line + 2 * (lines - 1) + 2 * c.space);
            break;
        }
        case Block::Empty:
            EXPECT_EQ(label->text(), "");
            // With no text, the label may or may not reserve a line, so a range is accepted: from
            // 30 for the bare margins to 46.8 with one 14-point line.
            EXPECT_LE(block, line + 2 * c.space);
            EXPECT_GE(block, 2 * c.space);
            break;
        }
        // This is the base space. The single untitled line shows 30 in its block although the
        // value here is 20, so the extra 10 is not part of space_message.
        EXPECT_DOUBLE_EQ(alert->space_message(), c.titled ? 15 : 20);
        // Attributes are read at index 0, which exists only when the text is not empty.
        if (!label->text().empty()) {
            auto style = label->attributedText()->attributesAtIndex(0);
            EXPECT_DOUBLE_EQ(TextAttributes::font(style)->pointSize(), c.titled ? 14 : 17);
            EXPECT_TRUE(TextAttributes::foregroundColor(style)->isEqual(
                *UIColor_Extend::colorWithRGBHex(c.titled ? 0x666666 : 0x000000)));
            EXPECT_EQ(TextAttributes::paragraphStyle(style)->alignment, NSTextAlignmentCenter);
            EXPECT_DOUBLE_EQ(TextAttributes::paragraphStyle(style)->lineSpacing, 2);
        }
        EXPECT_EQ(label->frame().origin.x, 20);
        EXPECT_EQ(label->frame().size.width, 230);
        double boxHeight = alert->contentView()->bounds().size.height;
        // One button adds 44 and a title adds 37; an untitled box keeps no room for the missing
        // title.
        EXPECT_DOUBLE_EQ(boxHeight, block + 44 + (c.titled ? 37 : 0));
        // The title label exists even when there is no title, so being in the box is what decides
        // whether it is shown.
        bool titleShown = alert->labelTitle()->superview() == alert->contentView();
        EXPECT_EQ(titleShown, c.titled);
        if (titleShown) {
            EXPECT_EQ(alert->labelTitle()->text(), *c.title);
            EXPECT_DOUBLE_EQ(CGRectGetMaxY(alert->labelTitle()->frame()), 37);
            EXPECT_EQ(alert->labelTitle()->frame().origin.x, 20);
        }
    }
}

// The alert is created in an inner block and dropped by the test, which proves that the window
// alone keeps it alive while it is on screen.
TEST_F(ZUVAlertTest, ATapReportsItsIndexToBlockThenDelegateOnceAndTheAlertLeaves) {
    auto log = std::make_shared<AlertChoiceLog>();
    auto events = log->events;
    std::weak_ptr<ZUVAlert> weakAlert;
    {
        auto alert = ZUVAlert::create("提示", "确定要删除这个视频吗？", log, {"取消", "删除"});
        weakAlert = alert;
        alert->show([events](int64_t index) { events->push_back("block " + std::to_string(index)); });
    }
    auto alert = weakAlert.lock();
    ASSERT_TRUE(alert) << "the window keeps the shown alert";
    EXPECT_EQ(alert->superview(), window);
    EXPECT_EQ(alert->frame(), window->bounds());
    // Lets the pop-in finish before the box is measured and tapped. Its centre is then half of 375
    // by 667.
    advance(0.3);
    CGRect box = alert->contentView()->frame();
    EXPECT_EQ(box.size.width, 270);
    EXPECT_EQ(CGRectGetMidX(box), 187.5);
    EXPECT_EQ(CGRectGetMidY(box), 333.5);

    auto remove = alert->contentView()->viewWithTag(101);
    finger.tap(remove);
    // The alert is still fading here, so its button could be hit again; the choice must
    // nevertheless be reported once.
    finger.tap(remove);  // a second tap while it fades out
    EXPECT_EQ(*events, (std::vector<std::string>{"block 1", "delegate 1"}));
    ASSERT_EQ(log->alerts.size(), 1u);
    EXPECT_EQ(log->alerts[0], alert);
    // Both strong references, the log's and the local one, have to go before the weak pointer can
    // expire.
    log->alerts.clear();
    alert = nullptr;
    advance(0.21);
    EXPECT_TRUE(weakAlert.expired()) << "gone from the window, and nobody else keeps it";
    EXPECT_EQ(window->subviews(), (std::vector<UIViewPtr>{screenButton}));
}

TEST_F(ZUVAlertTest, TheShadeSwallowsTapsAndOnlyAButtonClosesTheAlert) {
    int chosen = 0;
    auto alert = ZUVAlert::create(std::nullopt, "网络错误", {}, {});
    alert->show([&chosen](int64_t) { ++chosen; });
    advance(0.3);
    // The box is 270 wide and centred on 375, so it spans x from 52.5 to 322.5 and this point is
    // clear of it.
    finger.tap(CGPointMake(20, 20));  // on the shade, over the screen's button
    advance(1);
    EXPECT_EQ(screenTaps->calls.size(), 0u) << "the screen beneath gets nothing";
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(alert->superview(), window);

    finger.tap(alert->contentView()->viewWithTag(100));  // the default "取消"
    advance(0.21);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(alert->superview(), nullptr);
    // The same point as before now reaches the screen's button, which shows that no invisible
    // shade is left behind.
    finger.tap(CGPointMake(20, 20));
    EXPECT_EQ(screenTaps->calls.size(), 1u) << "the screen is usable again";
}

// The box starts at a scale of 0.01, overshoots to 1.1 after 0.2 seconds and settles at 1 by 0.31.
// The presentation layer is read because it holds the value on screen at that moment, while the
// model layer may already hold the final one.
TEST_F(ZUVAlertTest, ShowingPopsTheBoxInAndClosesTheKeyboard) {
    auto typing = std::make_shared<AlertTypingView>();
    typing->initWithFrame(CGRectMake(0, 0, 100, 30));
    window->addSubview(typing);
    ASSERT_TRUE(typing->becomeFirstResponder());

    auto alert = ZUVAlert::create("提示", "网络错误", {}, {"确定"});
    alert->show();
    EXPECT_FALSE(typing->isFirstResponder());
    auto box = alert->contentView()->layer();
    EXPECT_NEAR(box->presentationLayer()->opacity(), 0, 1e-6);
    EXPECT_NEAR(box->presentationLayer()->affineTransform().a, 0.01, 1e-6);
    advance(0.2);
    EXPECT_NEAR(box->presentationLayer()->affineTransform().a, 1.1, 1e-6);
    EXPECT_NEAR(alert->bgView()->layer()->presentationLayer()->opacity(), 1, 1e-6);
    advance(0.11);
    EXPECT_NEAR(box->presentationLayer()->affineTransform().a, 1.0, 1e-6);
    EXPECT_NEAR(box->presentationLayer()->opacity(), 1, 1e-6);
    EXPECT_TRUE(alert->bgView()->backgroundColor()->isEqual(*UIColor::colorWithWhite(0, 0.4)));
}

// Two ways of having no host are covered: a null view passed in, and show() with no key window. In
// both the alert stays without a superview and the block is not run.
TEST_F(ZUVAlertTest, NoHostShowsNothingAndNeverCallsBack) {
    int chosen = 0;
    auto alert = ZUVAlert::create("提示", "网络错误", {}, {"确定"});
    alert->showInView(nullptr, [&chosen](int64_t) { ++chosen; });
    EXPECT_EQ(alert->superview(), nullptr);

    closeWindow();
    // An assertion and not an expectation, since with a key window still present the rest would
    // test the ordinary path.
    ASSERT_EQ(UIApplication::sharedApplication()->keyWindow(), nullptr);
    alert->show();
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_EQ(chosen, 0);
}

}  // namespace
