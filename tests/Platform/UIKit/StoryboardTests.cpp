#include "ControllerLog.h"
#include "UIKitTest.h"
#include "UINavigationController.h"
#include "UIStoryboard.h"

namespace {

class PhoneEntryScene : public UIViewController {
public:
    static std::shared_ptr<PhoneEntryScene> create() { return createObject<PhoneEntryScene>(); }
    bool shouldPerformSegueWithIdentifier(const std::string& identifier, const NSObjectPtr&) override {
        return identifier != "gotoRegisterVc" || !phone.empty();
    }
    void prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const NSObjectPtr& sender) override;
    std::string phone;
    NSObjectPtr lastSender;
};

class RegisterScene : public UIViewController {
public:
    static std::shared_ptr<RegisterScene> create() { return createObject<RegisterScene>(); }
    std::string phone;
};

void PhoneEntryScene::prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue, const NSObjectPtr& sender) {
    lastSender = sender;
    if (auto registration = std::dynamic_pointer_cast<RegisterScene>(segue->destinationViewController())) {
        registration->phone = phone;
    }
}

class StoryboardTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        UIStoryboard::registerScene<PhoneEntryScene>("SignUp", "phoneVc", true);
        UIStoryboard::registerScene<RegisterScene>("SignUp", "registerVC");
        UIStoryboard::registerSegue("SignUp", "phoneVc", "gotoRegisterVc", "registerVC", UIStoryboardSegueKindShow);
        UIStoryboard::registerSegue("SignUp", "phoneVc", "presentRegister", "registerVC", UIStoryboardSegueKindPresent);
    }
};

TEST_F(StoryboardTest, ScenesComeByStoryboardAndIdentifier) {
    EXPECT_EQ(UIStoryboard::storyboardWithName("Nowhere"), nullptr);
    auto storyboard = UIStoryboard::storyboardWithName("SignUp");
    ASSERT_NE(storyboard, nullptr);
    EXPECT_EQ(storyboard->name(), "SignUp");
    auto first = storyboard->instantiateViewControllerWithIdentifier("registerVC");
    auto second = storyboard->instantiateViewControllerWithIdentifier("registerVC");
    ASSERT_NE(std::dynamic_pointer_cast<RegisterScene>(first), nullptr);
    EXPECT_NE(first, second) << "each call makes a new screen";
    EXPECT_EQ(first->storyboard(), storyboard);
    EXPECT_EQ(first->storyboardIdentifier(), "registerVC");
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("missing"), nullptr);
    auto initial = storyboard->instantiateInitialViewController();
    EXPECT_NE(std::dynamic_pointer_cast<PhoneEntryScene>(initial), nullptr);
    EXPECT_EQ(initial->storyboardIdentifier(), "phoneVc");
}

TEST_F(StoryboardTest, ASeguePassesAValueToTheScreenItShows) {
    auto entry = std::static_pointer_cast<PhoneEntryScene>(
        UIStoryboard::storyboardWithName("SignUp")->instantiateViewControllerWithIdentifier("phoneVc"));
    auto navigation = UINavigationController::createWithRootViewController(entry);
    auto window = showInKeyWindow(navigation);

    entry->performSegueWithIdentifier("gotoRegisterVc", entry);
    EXPECT_EQ(navigation->viewControllers().size(), 1u) << "refused while no phone is typed";

    entry->phone = "13800138000";
    auto sender = NSObject::create();
    entry->performSegueWithIdentifier("gotoRegisterVc", sender);
    advance(UINavigationControllerTransitionDuration);
    auto shown = std::dynamic_pointer_cast<RegisterScene>(navigation->topViewController());
    ASSERT_NE(shown, nullptr) << "a show segue pushes on the source's stack";
    EXPECT_EQ(shown->phone, "13800138000");
    EXPECT_EQ(entry->lastSender, sender);
    EXPECT_EQ(shown->storyboardIdentifier(), "registerVC");

    entry->performSegueWithIdentifier("nonexistent", nullptr);
    EXPECT_EQ(navigation->topViewController(), shown);

    navigation->popViewControllerAnimated(false);
    entry->performSegueWithIdentifier("presentRegister", nullptr);
    auto presented = std::dynamic_pointer_cast<RegisterScene>(navigation->presentedViewController());
    ASSERT_NE(presented, nullptr) << "a present segue presents";
    EXPECT_EQ(presented->phone, "13800138000");
}

}  // namespace
