// The settings page's entries to the nickname, gender and account-binding
// pages: what they show, what the pages are opened with, and what the
// settings page does with their reports.
#include <gtest/gtest.h>

#include <memory>

#include "../Account/AccountPageTestFixture.h"
#include "Common/PopView/ZUVPopTool.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UI/Account/ZUVSelectGenderController.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"

namespace {

// Drives the settings page as a user would: each test begins with the page pushed on the
// navigation stack, taps one of its entry buttons and inspects whatever page is then on top. What
// the opened pages would report is simulated by calling the settings page's delegate methods
// directly. The entry titles and the signed-in user's record are then compared. Both tests depend
// on the settings page being on top again before the next tap, so an opened page is popped first.
class SettingEntriesTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        // Set before the page is created, so the first title check can expect 女 for 2; reporting 1
        // later turns it into 男.
        myself->gender = 2;
        settings = ZUVSettingController::create();
        push(settings);
    }

    std::shared_ptr<ZUVSettingController> settings;
};

TEST_F(SettingEntriesTest, TheEntriesOpenThePagesWithTheUsersValuesAndShowWhatWasSaved) {
    ASSERT_TRUE(settings->nickEntry() && settings->genderEntry());
    EXPECT_EQ(settings->nickEntry()->currentTitle(), "昵称    小明");
    EXPECT_EQ(settings->genderEntry()->currentTitle(), "性别    女");

    finger.tap(settings->nickEntry());
    finishSlide();
    auto nickPage = std::dynamic_pointer_cast<ZUVChangeNickNameController>(top());
    ASSERT_TRUE(nickPage);
    EXPECT_EQ(nickPage->nickName(), "小明");
    EXPECT_EQ(nickPage->delegate(), std::static_pointer_cast<ZUVChangeNickNameControllerDelegate>(settings));
    // The test leaves the user's nick alone, so the next check proves that this call writes it.
    // The gender report below differs: there the test changes the record first, and only the title
    // is checked.
    settings->changeNick(nickPage, "小红");
    EXPECT_EQ(myself->nick, "小红") << "the opener updates the signed-in user";
    EXPECT_EQ(settings->nickEntry()->currentTitle(), "昵称    小红");
    // Without animation the settings page is on top at once, ready for the next tap with no slide
    // to finish.
    navigation->popViewControllerAnimated(false);

    finger.tap(settings->genderEntry());
    finishSlide();
    auto genderPage = std::dynamic_pointer_cast<ZUVSelectGenderController>(top());
    ASSERT_TRUE(genderPage);
    EXPECT_EQ(genderPage->gender(), 2);
    EXPECT_EQ(genderPage->delegate(), std::static_pointer_cast<ZUVSelectGenderControllerDelegate>(settings));
    myself->gender = 1;  // as the page sets it before it reports
    settings->selectGender(1);
    EXPECT_EQ(settings->genderEntry()->currentTitle(), "性别    男");
}

TEST_F(SettingEntriesTest, TheBindingEntryOpensTheBindingPageForAnAccountOfTheUsersOwnOnly) {
    ASSERT_TRUE(settings->bindEntry());
    EXPECT_EQ(settings->bindEntry()->currentTitle(), ZUVBoundAccountController::kTitle);
    finger.tap(settings->bindEntry());
    finishSlide();
    auto page = std::dynamic_pointer_cast<ZUVBoundAccountController>(top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->bar()->title(), ZUVBoundAccountController::kTitle);
    EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), 4);
    navigation->popViewControllerAnimated(false);

    // Signed out, and signed in only as a visitor: the sign-in pop-up instead.
    struct Case {
        const char* name;
        ZUVLoginState state;
        int64_t type;
    };
    // The visitor case keeps the signed-in state and changes only the account type, so a check of
    // the login state alone would fail it.
    for (const Case& c : {Case{"signed out", ZUVLoginStateSignedOut, 0}, Case{"visitor", ZUVLoginStateSignedIn, 7}}) {
        SCOPED_TRACE(c.name);
        ZUVLoginToken::setLoginState(c.state);
        myself->type = c.type;
        finger.tap(settings->bindEntry());
        finishSlide();
        EXPECT_EQ(top(), settings);
        auto container = ZUVPopTool::shareInstance()->containerView();
        EXPECT_TRUE(container && container->window()) << "the sign-in pop-up is up";
        // The pop-up tool is shared, so a pop-up left from the first case would satisfy the second
        // case's container check by itself.
        ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
    }
}

}  // namespace
