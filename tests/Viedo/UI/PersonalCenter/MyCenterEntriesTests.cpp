// The mine tab's entries to the nickname and gender pages: what they show,
// what the pages are opened with, and what the tab does with their reports.
#include <gtest/gtest.h>

#include <memory>

#include "../Account/AccountPageTestFixture.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UI/Account/ZUVSelectGenderController.h"
#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"

namespace {

class MyCenterEntriesTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        myself->gender = 2;
        mine = ZUVMyCenterController::create();
        push(mine);
    }

    std::shared_ptr<ZUVMyCenterController> mine;
};

TEST_F(MyCenterEntriesTest, TheEntriesOpenThePagesWithTheUsersValuesAndShowWhatWasSaved) {
    ASSERT_TRUE(mine->nickEntry() && mine->genderEntry());
    EXPECT_EQ(mine->nickEntry()->currentTitle(), "昵称    小明");
    EXPECT_EQ(mine->genderEntry()->currentTitle(), "性别    女");

    finger.tap(mine->nickEntry());
    finishSlide();
    auto nickPage = std::dynamic_pointer_cast<ZUVChangeNickNameController>(top());
    ASSERT_TRUE(nickPage);
    EXPECT_EQ(nickPage->nickName(), "小明");
    EXPECT_EQ(nickPage->delegate(), std::static_pointer_cast<ZUVChangeNickNameControllerDelegate>(mine));
    mine->changeNick(nickPage, "小红");
    EXPECT_EQ(myself->nick, "小红") << "the opener updates the signed-in user";
    EXPECT_EQ(mine->nickEntry()->currentTitle(), "昵称    小红");
    navigation->popViewControllerAnimated(false);

    finger.tap(mine->genderEntry());
    finishSlide();
    auto genderPage = std::dynamic_pointer_cast<ZUVSelectGenderController>(top());
    ASSERT_TRUE(genderPage);
    EXPECT_EQ(genderPage->gender(), 2);
    EXPECT_EQ(genderPage->delegate(), std::static_pointer_cast<ZUVSelectGenderControllerDelegate>(mine));
    myself->gender = 1;  // as the page sets it before it reports
    mine->selectGender(1);
    EXPECT_EQ(mine->genderEntry()->currentTitle(), "性别    男");
}

}  // namespace
