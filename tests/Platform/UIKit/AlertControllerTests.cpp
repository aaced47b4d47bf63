/*
 * Puts alerts over a screen in the key window, then finds, reads and answers them through the
 * alert class's own lookup and its tap-by-title call. The fixture empties the controller log once
 * the screen is up, so whatever is logged later comes from the test itself. One test follows an
 * animated alert from presentation to its handler; the other skips the animation and compares the
 * layout of three buttons.
 */
#include "ControllerLog.h"
#include "UIAlertController.h"
#include "UIApplication.h"
#include "UIKitTest.h"

namespace {

class AlertControllerTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        log = std::make_shared<ControllerLog>();
        screen = LoggingController::create("Screen", log);
        window = showInKeyWindow(screen);
        log->take();
    }

    std::shared_ptr<ControllerLog> log;
    std::shared_ptr<LoggingController> screen;
    std::shared_ptr<UIWindow> window;
};

TEST_F(AlertControllerTest, TestsReadTheAlertOnTopAndTapAButton) {
    EXPECT_EQ(UIAlertController::presentedAlert(), nullptr);
    auto alert = UIAlertController::create("提示", "app需要访问您的麦克风。", UIAlertControllerStyleAlert);
    std::vector<std::string> tapped;
    // Both handlers append to the local list by reference, so it has to live until the last
    // advance() below has run them.
    alert->addAction(UIAlertAction::create("关闭", UIAlertActionStyleCancel,
                                           [&](const UIAlertActionPtr& action) { tapped.push_back(action->title()); }));
    alert->addAction(UIAlertAction::create("设置", UIAlertActionStyleDefault,
                                           [&](const UIAlertActionPtr& action) { tapped.push_back(action->title()); }));
    screen->presentViewController(alert, true);
    advance(UIModalTransitionDuration);

    auto shown = UIAlertController::presentedAlert();
    ASSERT_EQ(shown, alert);
    EXPECT_EQ(shown->title(), "提示");
    EXPECT_EQ(shown->message(), "app需要访问您的麦克风。");
    // An ASSERT, because the next line indexes the second action.
    ASSERT_EQ(shown->actions().size(), 2u);
    EXPECT_EQ(shown->actions()[1]->title(), "设置");
    EXPECT_TRUE(log->take().empty()) << "the screen under an alert stays on screen";
    EXPECT_EQ(screen->view()->window(), window);
    std::string picture = UIApplication::sharedApplication()->describeKeyWindow();
    EXPECT_NE(picture.find("UILabel"), std::string::npos);
    EXPECT_NE(picture.find("\"app需要访问您的麦克风。\""), std::string::npos);
    EXPECT_NE(picture.find("UIButton"), std::string::npos);
    EXPECT_NE(picture.find("\"设置\""), std::string::npos);

    // A row of two puts the cancel button first.
    auto cancelButton = alert->buttonForAction(alert->actions()[0]);
    auto otherButton = alert->buttonForAction(alert->actions()[1]);
    // Equal y values prove the row, the smaller x proves the order.
    EXPECT_LT(cancelButton->frame().origin.x, otherButton->frame().origin.x);
    EXPECT_DOUBLE_EQ(cancelButton->frame().origin.y, otherButton->frame().origin.y);

    // A title that matches no button gives false and leaves the alert up for the next tap.
    EXPECT_FALSE(alert->tapActionWithTitle("其他"));
    EXPECT_TRUE(alert->tapActionWithTitle("设置"));
    EXPECT_TRUE(tapped.empty()) << "the handler runs once the alert has gone";
    // This tap lands while the first one's dismissal is still under way. The list checked after
    // the advance holds one title, so it added nothing.
    alert->tapActionWithTitle("关闭");
    advance(UIModalTransitionDuration);
    EXPECT_EQ(tapped, (std::vector<std::string>{"设置"})) << "one tap per alert";
    EXPECT_EQ(UIAlertController::presentedAlert(), nullptr);
    EXPECT_EQ(window->subviews(), (std::vector<UIViewPtr>{screen->view()}));
}

TEST_F(AlertControllerTest, ThreeButtonsStandInAColumnWithCancelLastAndDisabledOnesRefuse) {
    auto alert = UIAlertController::create("", "选择", UIAlertControllerStyleAlert);
    auto cancel = UIAlertAction::create("取消", UIAlertActionStyleCancel);
    auto remove = UIAlertAction::create("删除", UIAlertActionStyleDestructive);
    auto later = UIAlertAction::create("稍后", UIAlertActionStyleDefault);
    later->setEnabled(false);
    // Cancel goes in first, so its place at the bottom cannot come from the order of adding.
    for (const auto& action : {cancel, remove, later}) alert->addAction(action);
    screen->presentViewController(alert, false);
    // No advance() follows the unanimated presentation, so the layout is forced here before frames
    // are read.
    alert->view()->layoutIfNeeded();

    double cancelY = alert->buttonForAction(cancel)->frame().origin.y;
    EXPECT_GT(cancelY, alert->buttonForAction(remove)->frame().origin.y);
    EXPECT_GT(cancelY, alert->buttonForAction(later)->frame().origin.y);
    EXPECT_TRUE(alert->buttonForAction(remove)->currentTitleColor()->isEqual(*UIColor::systemRedColor()));
    EXPECT_FALSE(alert->tapActionWithTitle("稍后"));
    EXPECT_EQ(UIAlertController::presentedAlert(), alert);
}

}  // namespace
