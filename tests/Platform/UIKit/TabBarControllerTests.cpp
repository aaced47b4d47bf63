#include "ControllerLog.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UITabBarController.h"

namespace {

using Entries = std::vector<std::string>;

class TabDelegateLog : public UITabBarControllerDelegate {
public:
    explicit TabDelegateLog(std::shared_ptr<ControllerLog> log) : log_(std::move(log)) {}
    bool shouldSelectViewController(UITabBarController&, const UIViewControllerPtr& controller) override {
        log_->add("should select " + controller->title());
        return controller->title() != refused;
    }
    void didSelectViewController(UITabBarController&, const UIViewControllerPtr& controller) override {
        log_->add("did select " + controller->title());
    }
    std::string refused;

private:
    std::shared_ptr<ControllerLog> log_;
};

// The app's kind of bar: a raised centre button in the middle of five
// slots, the tab buttons found by their class name in the other four.
class CentreButtonTabBar : public UITabBar {
public:
    static std::shared_ptr<CentreButtonTabBar> create() {
        return createObject<CentreButtonTabBar>([](CentreButtonTabBar& bar) {
            if (!bar.initWithFrame(CGRectMake(0, 0, 375, UITabBarHeight))) return false;
            bar.centre = UIButton::buttonWithType(UIButtonTypeCustom);
            bar.centre->setFrame(CGRectMake(0, 0, 44, 44));
            bar.addSubview(bar.centre);
            return true;
        });
    }
    void layoutSubviews() override {
        UITabBar::layoutSubviews();
        double slot = bounds().size.width / 5;
        centre->setCenter(CGPointMake(bounds().size.width / 2, bounds().size.height / 2));
        int index = 0;
        for (const auto& subview : subviews()) {
            if (subview->className() != "UITabBarButton") continue;
            int place = index < 2 ? index : index + 1;
            subview->setFrame(CGRectMake(slot * place, 0, slot, bounds().size.height));
            ++index;
        }
    }
    std::shared_ptr<UIButton> centre;
};

class TabBarControllerTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        log = std::make_shared<ControllerLog>();
        delegate = std::make_shared<TabDelegateLog>(log);
        tabs = UITabBarController::create();
        tabs->setDelegate(delegate);
        home = LoggingController::create("Home", log);
        mine = LoggingController::create("Mine", log);
        tabs->addChildViewController(home);
        tabs->addChildViewController(mine);
    }

    void tap(const UIViewControllerPtr& tab) {
        auto button = tabs->tabBar()->buttonForItem(tab->tabBarItem());
        ASSERT_NE(button, nullptr);
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
    }

    std::shared_ptr<ControllerLog> log;
    std::shared_ptr<TabDelegateLog> delegate;
    std::shared_ptr<UITabBarController> tabs;
    std::shared_ptr<LoggingController> home;
    std::shared_ptr<LoggingController> mine;
};

TEST_F(TabBarControllerTest, SwitchingTabsInsideANavigationControllerTellsBothScreensInOrder) {
    auto navigation = UINavigationController::createWithRootViewController(tabs);
    auto window = showInKeyWindow(navigation);
    EXPECT_EQ(log->take(), (Entries{"Home did load", "Home will appear", "Home did appear"}));
    EXPECT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(home->tabBarController(), tabs);
    EXPECT_EQ(home->navigationController(), navigation) << "a tab's screen reaches the enclosing stack";

    tap(mine);
    EXPECT_EQ(log->take(), (Entries{"should select Mine", "Home will disappear", "Mine did load", "Mine will appear",
                                    "Home did disappear", "Mine did appear", "did select Mine"}));
    EXPECT_EQ(tabs->selectedViewController(), mine);
    EXPECT_EQ(mine->view()->window(), window);
    EXPECT_EQ(home->view()->superview(), nullptr);

    auto detail = LoggingController::create("Detail", log);
    navigation->pushViewController(detail, true);
    advance(UINavigationControllerTransitionDuration);
    EXPECT_EQ(log->take(), (Entries{"Detail did load", "Mine will disappear", "Detail will appear", "Mine did disappear",
                                    "Detail did appear"}))
        << "the tab bar controller passes its own appearance to the selected tab";

    tabs->setSelectedIndex(0);
    EXPECT_TRUE(log->take().empty()) << "tabs switched off screen hear nothing";
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(log->take(), (Entries{"Detail will disappear", "Home will appear", "Detail did disappear",
                                    "Home did appear"}));
}

TEST_F(TabBarControllerTest, TheDelegateMayRefuseATabAndHearsATapOnTheSelectedOne) {
    auto window = showInKeyWindow(tabs);
    log->take();
    delegate->refused = "Mine";
    tap(mine);
    EXPECT_EQ(log->take(), (Entries{"should select Mine"}));
    EXPECT_EQ(tabs->selectedViewController(), home);
    EXPECT_EQ(tabs->tabBar()->selectedItem(), home->tabBarItem());

    tap(home);
    EXPECT_EQ(log->take(), (Entries{"should select Home", "did select Home"})) << "no appearance for the same tab";

    // A tap on a selected stack's tab brings its root back.
    auto root = LoggingController::create("Root", log);
    auto stack = UINavigationController::createWithRootViewController(root);
    stack->setTitle("Stack");
    tabs->setViewControllers({home, stack}, false);
    tabs->setSelectedViewController(stack);
    stack->pushViewController(LoggingController::create("Deep", log), false);
    log->take();
    tap(stack);
    advance(UINavigationControllerTransitionDuration);
    EXPECT_EQ(stack->viewControllers(), (std::vector<UIViewControllerPtr>{root}));
    EXPECT_EQ(mine->parentViewController(), nullptr) << "a tab left out of the new list leaves";
}

TEST_F(TabBarControllerTest, ItemsShowTitlesStateImagesColoursAndBadges) {
    auto normalImage = UIImage::imageFilledWithColor(UIColor::grayColor(), CGSizeMake(24, 24));
    auto selectedImage = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(24, 24))
                             ->imageWithRenderingMode(UIImageRenderingModeAlwaysOriginal);
    auto item = UITabBarItem::create("我的", normalImage, selectedImage);
    auto red = UIColor::colorWithRGBValue(0xE6453C);
    auto grey = UIColor::colorWithRGBValue(0x999999);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, Value(grey)}}, UIControlStateNormal);
    item->setTitleTextAttributes({{NSForegroundColorAttributeName, Value(red)}}, UIControlStateSelected);
    mine->setTabBarItem(item);
    auto window = showInKeyWindow(tabs);

    auto button = tabs->tabBar()->buttonForItem(item);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->titleLabel()->text(), "我的");
    EXPECT_TRUE(button->titleLabel()->textColor()->isEqual(*grey));
    EXPECT_EQ(button->imageView()->image()->renderingMode(), UIImageRenderingModeAlwaysTemplate)
        << "an image without a mode of its own is tinted";

    tap(mine);
    EXPECT_TRUE(button->isSelected());
    EXPECT_TRUE(button->titleLabel()->textColor()->isEqual(*red));
    EXPECT_EQ(button->imageView()->image(), selectedImage) << "an original image keeps its colours";

    EXPECT_TRUE(button->badgeLabel()->isHidden());
    item->setBadgeValue("3");
    window->layoutIfNeeded();
    EXPECT_FALSE(button->badgeLabel()->isHidden());
    EXPECT_EQ(button->badgeLabel()->text(), "3");
    EXPECT_EQ(button->badgeLabel()->frame().size, CGSizeMake(18, 18)) << "a short text keeps the badge round";
    item->setBadgeValue("12345");
    window->layoutIfNeeded();
    EXPECT_EQ(button->badgeLabel()->frame().size.width, button->badgeLabel()->sizeThatFits(CGSizeMake(100, 18)).width + 10);
    item->setBadgeValue("");
    window->layoutIfNeeded();
    EXPECT_FALSE(button->badgeLabel()->isHidden());
    EXPECT_EQ(button->badgeLabel()->frame().size, CGSizeMake(9, 9)) << "an empty badge is a dot";
    item->setBadgeValue(std::nullopt);
    EXPECT_TRUE(button->badgeLabel()->isHidden());

    // The bar sits along the bottom; an opaque one keeps the tabs above it.
    tabs->tabBar()->setTranslucent(false);
    tabs->view()->setNeedsLayout();
    window->layoutIfNeeded();
    EXPECT_EQ(tabs->tabBar()->frame(), CGRectMake(0, 618, 375, 49));
    EXPECT_EQ(mine->view()->frame(), CGRectMake(0, 0, 375, 618));
}

TEST_F(TabBarControllerTest, AReplacedBarTakesOverTheItemsAndTheTaps) {
    auto window = showInKeyWindow(tabs);
    auto custom = CentreButtonTabBar::create();
    auto old = tabs->tabBar();
    tabs->setTabBar(custom);
    EXPECT_EQ(old->superview(), nullptr);
    EXPECT_EQ(custom->superview(), tabs->view());
    EXPECT_EQ(custom->frame(), CGRectMake(0, 618, 375, 49));
    EXPECT_EQ(custom->items(), (std::vector<UITabBarItemPtr>{home->tabBarItem(), mine->tabBarItem()}));
    EXPECT_EQ(custom->selectedItem(), home->tabBarItem());

    window->layoutIfNeeded();
    auto buttons = custom->itemButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->frame(), CGRectMake(0, 0, 75, 49));
    EXPECT_EQ(buttons[1]->frame(), CGRectMake(75, 0, 75, 49));
    EXPECT_EQ(custom->centre->center(), CGPointMake(187.5, 24.5));

    log->take();
    buttons[1]->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(tabs->selectedViewController(), mine);
    EXPECT_EQ(log->take().back(), "did select Mine");
}

TEST_F(TabBarControllerTest, AScreenThatHidesTheBottomBarHidesItWhilePushed) {
    auto root = LoggingController::create("Root", log);
    auto stack = UINavigationController::createWithRootViewController(root);
    tabs->setViewControllers({stack, mine}, false);
    tabs->tabBar()->setTranslucent(false);
    auto window = showInKeyWindow(tabs);
    window->layoutIfNeeded();
    EXPECT_EQ(stack->view()->frame(), CGRectMake(0, 0, 375, 618));

    auto player = LoggingController::create("Player", log);
    player->setHidesBottomBarWhenPushed(true);
    stack->pushViewController(player, true);
    advance(UINavigationControllerTransitionDuration);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(stack->view()->frame(), CGRectMake(0, 0, 375, 667));
    stack->pushViewController(LoggingController::create("Comments", log), false);
    EXPECT_TRUE(tabs->tabBar()->isHidden()) << "it stays hidden while the screen is in the stack";

    stack->popToRootViewControllerAnimated(false);
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    tabs->tabBar()->setHidden(true);
    tabs->setSelectedIndex(1);
    tabs->view()->layoutIfNeeded();
    EXPECT_TRUE(tabs->tabBar()->isHidden()) << "a bar the app hid itself stays hidden";
}

}  // namespace
