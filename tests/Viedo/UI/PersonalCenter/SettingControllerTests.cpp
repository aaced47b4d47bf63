// The settings page: its rows signed in and out, the service rows, the
// cache size and clearing, the update check, the sign-out and its replies,
// the nickname and gender reports, and the avatar upload as a real server
// receives it.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../Account/AccountPageTestFixture.h"
#include "ButtonTitled.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/PopView/ZUVActionSheetView.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "LoopbackServer.h"
#include "Sandbox.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"
#include "UI/PersonalCenter/Views/ZUVLoginOrOutCell.h"
#include "UI/PersonalCenter/Views/ZUVSettingBaseCell.h"
#include "UI/PersonalCenter/Views/ZUVSettingWiFiCell.h"
#include "UI/PersonalCenter/Views/ZUVUserIconCell.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIImage.h"
#include "URLError.h"
#include "UsageAnalytics.h"

namespace {

// My centre's part: what the settings page reports.
class SettingsReports : public NSObject, public ZUVSettingControllerDelegate {
public:
    // The page takes its delegate as a shared pointer, so the recorder is created as a shared
    // object too.
    static std::shared_ptr<SettingsReports> create() { return createObject<SettingsReports>(); }
    void settingVcIconImage(const std::shared_ptr<ZUVSettingController>&, const UIImagePtr& image,
                            const std::string& url) override {
        // Addresses pile up while the image is overwritten: the list tells how often the page
        // reported, the image only what came last.
        icons.push_back(url);
        iconImage = image;
    }
    void settingVcNickChange(const std::shared_ptr<ZUVSettingController>&, const std::string& nick) override {
        nicks.push_back(nick);
    }
    void settingVcGenderChange(const std::shared_ptr<ZUVSettingController>&, int64_t gender) override {
        genders.push_back(gender);
    }
    std::vector<std::string> icons;
    UIImagePtr iconImage;
    std::vector<std::string> nicks;
    std::vector<int64_t> genders;
};

// Opens the settings page for a given user and talks to it through its table methods, so rows off
// screen can be read and tapped as well. Section 0 holds the profile rows, 1 the Wi-Fi switch, 2
// the service rows and 3 the single sign-in or sign-out row. The page shares the user record with
// the test, and a recorder stands as its delegate to catch what it reports.
class SettingControllerTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        myself->head = "http://127.0.0.1:1/media/avatar/4242.jpg";
        // The list has to hold something, since the bound-accounts row opens its page only then.
        myself->boundList = {{"phone", 1}, {"qq", 0}};
        reports = SettingsReports::create();
        // The avatar address above falls under this prefix, so loading it ends in an empty body
        // and not in a connection attempt.
        stubs->stub(RequestStubs::urlStartsWith("http://127.0.0.1:1/media/"), StubbedReply::bytes(""));
    }

    // The user, which may be null for a signed-out page, and the delegate are set before the push,
    // so the page has both when its view loads. Each call replaces the page held by the fixture.
    void open(const std::shared_ptr<ZUVPersonInfo>& user) {
        settings = ZUVSettingController::create();
        settings->setUserInfo(user);
        settings->setSettingVcDelegate(std::static_pointer_cast<ZUVSettingControllerDelegate>(reports));
        push(settings);
        runUntilIdle();
    }

    // Asks the page for the cell directly, so the result reflects its state now and not what the
    // table last drew.
    UITableViewCellPtr cell(int64_t section, int64_t row) {
        return settings->cellForRowAtIndexPath(settings->tableView(), NSIndexPath::indexPathForRow(row, section));
    }
    std::string leftText(int64_t section, int64_t row) {
        auto found = std::dynamic_pointer_cast<ZUVSettingBaseCell>(cell(section, row));
        return found ? found->leftLabel()->text() : "<none>";
    }
    std::string rightText(int64_t section, int64_t row) {
        auto found = std::dynamic_pointer_cast<ZUVSettingBaseCell>(cell(section, row));
        return found ? found->rightLabel()->text() : "<none>";
    }
    std::string lastRowText() {
        auto found = std::dynamic_pointer_cast<ZUVLoginOrOutCell>(cell(3, 0));
        return found ? found->labelDesc()->text() : "<none>";
    }
    // Runs only the work that is already due. A row that pushes a page also needs finishSlide
    // before the top of the stack is read.
    void tapRow(int64_t section, int64_t row) {
        settings->didSelectRowAtIndexPath(settings->tableView(), NSIndexPath::indexPathForRow(row, section));
        runUntilIdle();
    }
    int64_t rows(int64_t section) { return settings->numberOfRowsInSection(settings->tableView(), section); }
    double header(int64_t section) { return settings->heightForHeaderInSection(settings->tableView(), section); }

    // Keeps the last match, because subviews are ordered from back to front: if an older alert is
    // still on the window, the one above it is returned.
    template <class View>
    std::shared_ptr<View> shownInWindow() const {
        std::shared_ptr<View> newest;
        for (const auto& view : window->subviews())
            if (auto found = std::dynamic_pointer_cast<View>(view)) newest = found;
        return newest;
    }
    // Sends the button's action without a touch, so position and overlap play no part. The result
    // is false when no button has that title.
    bool tapTitled(const UIViewPtr& root, const std::string& title) {
        auto button = buttonTitled(root, title);
        if (!button) return false;
        button->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
        return true;
    }

    std::shared_ptr<ZUVSettingController> settings;
    std::shared_ptr<SettingsReports> reports;
};

TEST_F(SettingControllerTest, SignedInShowsTheProfileRowsAndSignedOutOffersTheSignIn) {
    // Set before the page opens, since the VIP badge on the avatar cell depends on it.
    myself->vipFlag = true;
    open(myself);
    EXPECT_EQ(settings->bar()->title(), "设置");
    EXPECT_EQ(settings->numberOfSectionsInTableView(settings->tableView()), 4);
    ASSERT_EQ(rows(0), 5);
    auto avatar = std::dynamic_pointer_cast<ZUVUserIconCell>(cell(0, 0));
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->rightLabel()->text(), "修改头像");
    EXPECT_FALSE(avatar->imageViewVip()->isHidden());
    // Title and value are joined so that one comparison covers both labels: 昵称 and 小明 give 昵称小明.
    EXPECT_EQ(leftText(0, 1) + rightText(0, 1), "昵称小明");
    EXPECT_EQ(leftText(0, 2) + rightText(0, 2), "性别男");
    EXPECT_EQ(leftText(0, 3), "绑定账号");
    EXPECT_EQ(leftText(0, 4), "收货地址");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVSettingBaseCell>(cell(0, 4))->bottomLine()->isHidden());
    EXPECT_EQ(settings->heightForRowAtIndexPath(settings->tableView(), NSIndexPath::indexPathForRow(0, 0)), 78);
    EXPECT_EQ(settings->heightForRowAtIndexPath(settings->tableView(), NSIndexPath::indexPathForRow(1, 0)), 48);
    EXPECT_DOUBLE_EQ(header(1), ZUVCommonDefine::changeHeight(15));
    EXPECT_EQ(lastRowText(), "退出登录");

    // The bound-accounts row, with and without a list; the address row.
    tapRow(0, 3);
    finishSlide();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVBoundAccountController>(top()));
    // Popped without animation, so the settings page is on top again at once for the next row.
    navigation->popViewControllerAnimated(false);
    // The page reads the shared record at the moment of the tap, so emptying the list here is
    // enough: the same row now shows a toast and pushes nothing.
    myself->boundList = Json::object();
    tapRow(0, 3);
    EXPECT_EQ(toast(), "未获取到账号列表");
    EXPECT_EQ(top(), settings);
    tapRow(0, 4);
    finishSlide();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUVUserAddressController>(top()));
}

TEST_F(SettingControllerTest, SignedOutHasNoProfileRowsUntilASignInFromThePage) {
    ZUVLoginToken::signOut();
    open(nullptr);
    EXPECT_EQ(rows(0), 0);
    // With no profile rows above it, the gap before the Wi-Fi section shrinks to almost nothing
    // instead of the scaled 15 of the signed-in page.
    EXPECT_DOUBLE_EQ(header(1), 0.01);
    EXPECT_DOUBLE_EQ(settings->heightForFooterInSection(settings->tableView(), 2), 0.1);
    EXPECT_EQ(lastRowText(), "立即登录");

    auto user = ZUVPersonInfo::create();
    user->uid = 7;
    user->nick = "新人";
    // The page listens for the sign-in notification and takes the user out of it, so the rows
    // appear without opening the page again.
    PostNotification(ZUVLoginService::kLoginSuccessNotification, {{ZUVLoginService::kUserInfoUserKey, Value(user)}});
    EXPECT_EQ(settings->userInfo(), user);
    EXPECT_EQ(rows(0), 5);
    EXPECT_EQ(rightText(0, 1), "新人");
}

TEST_F(SettingControllerTest, TheServiceRowsFollowTheCheckFlagAndTheWiFiSwitchStoresTheSetting) {
    // The flag is set before each page opens, and the page is popped afterwards so the rounds do
    // not stack up.
    for (bool check : {false, true}) {
        SCOPED_TRACE(check);
        ZUVLoginToken::setShowCheckFlag(check);
        open(myself);
        std::vector<std::string> titles;
        for (int64_t row = 0; row < rows(2); ++row) titles.push_back(leftText(2, row));
        std::vector<std::string> expected{"意见反馈", "清理缓存", "使用帮助", "关于我们"};
        // The update check goes in at index 2, between 清理缓存 and 使用帮助, so the last two rows move
        // down by one.
        if (check) expected.insert(expected.begin() + 2, "检测更新");
        EXPECT_EQ(titles, expected);
        navigation->popViewControllerAnimated(false);
    }

    // This page has already left the stack, but the fixture still holds it and its table methods
    // still answer.
    auto wifi = std::dynamic_pointer_cast<ZUVSettingWiFiCell>(cell(1, 0));
    ASSERT_TRUE(wifi);
    EXPECT_TRUE(wifi->switchBtn()->isOn());
    wifi->switchBtn()->setOn(false);
    // In UIKit setOn does not send the event itself, so it is sent by hand to make the page store
    // the setting.
    wifi->switchBtn()->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_FALSE(ZUVPlayerConfig::viedoAutoPlayInWifi());
    // A cell fetched again must show the stored value; the switch changed above would only show
    // its own state.
    EXPECT_FALSE(std::dynamic_pointer_cast<ZUVSettingWiFiCell>(cell(1, 0))->switchBtn()->isOn());
}

TEST_F(SettingControllerTest, TheCacheSizeShowsAndClearsOnlyWhenThereIsAMegabyte) {
    ZUVLoginToken::setShowCheckFlag(false);
    open(myself);
    // Row 1 is 清理缓存 whether or not the update row is shown, because that row comes after it.
    EXPECT_EQ(rightText(2, 1), "0.0M");
    tapRow(2, 1);
    EXPECT_EQ(toast(), "已经非常干净了");
    // With nothing worth clearing the tap ends in a toast, and no question is asked.
    EXPECT_FALSE(shownInWindow<ZUVAlert>());

    {
        // The braces close the stream and flush it, so the whole file is there before the page
        // measures the cache again.
        std::ofstream file(Sandbox::cachesPath() + "/big.bin", std::ios::binary);
        // 2 × 1048576 + 102400 is 2199552 bytes, which divided by 1048576 is 2.098 and shows as
        // 2.1M. Counted in millions of bytes it would have been 2.2M.
        file << std::string(2 * 1024 * 1024 + 100 * 1024, 'x');
    }
    // Appearing again is what makes the page measure the cache anew; the size then shows once the
    // pending work has run.
    settings->viewDidAppear(false);
    runUntilIdle();
    EXPECT_EQ(rightText(2, 1), "2.1M");
    tapRow(2, 1);
    auto alert = shownInWindow<ZUVAlert>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "确定要清理缓存吗？");
    ASSERT_TRUE(tapTitled(alert, "确定"));
    advance(0.5);
    EXPECT_EQ(rightText(2, 1), "0.0M");
    EXPECT_EQ(toast(), "清理完成");
    // The index path kept for the question must be gone after clearing, so nothing later acts on
    // an old row.
    EXPECT_FALSE(settings->tempIndexPath());
    EXPECT_FALSE(std::ifstream(Sandbox::cachesPath() + "/big.bin").good());
}

TEST_F(SettingControllerTest, TheUpdateCheckOffersOnlyAnOpenableUpgrade) {
    open(myself);
    struct Case {
        const char* name;
        Json configuration;
        const char* message;
    };
    // A complete offer. Each of the other configurations changes a single field of it, so a
    // refusal can be traced to that field.
    const Json offer = {{"UpType", 1}, {"IosNearestVerUrl", "https://store.test/app"}, {"UpTips", "有新版本"},
                        {"UpWord", "升级"}};
    Json emptyUrl = offer;
    emptyUrl["IosNearestVerUrl"] = "";
    Json notOpenable = offer;
    notOpenable["IosNearestVerUrl"] = "othermarket://app";
    Json noType = offer;
    noType["UpType"] = 0;
    for (const Case& c : {Case{"no type", noType, "您的Quavel已经是最新版!"},
                          Case{"empty url", emptyUrl, "您的Quavel已经是最新版!"},
                          Case{"not openable", notOpenable, "您的Quavel已经是最新版!"},
                          Case{"offer", offer, "有新版本"}}) {
        SCOPED_TRACE(c.name);
        // Hands the configuration to the page directly, so the decision is exercised without a
        // request.
        settings->getVersionInfo(c.configuration);
        auto alert = shownInWindow<ZUVAlert>();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), c.message);
        // Both sides are compared as text, not as pointers. The upgrade button carries the title
        // from UpWord, the other alert a plain 好.
        EXPECT_TRUE(tapTitled(alert, std::string(c.message) == "有新版本" ? "升级" : "好"));
        advance(0.5);
    }
    // Read once after all four rounds: the three refused offers must have opened nothing, and the
    // accepted one exactly its own address.
    EXPECT_EQ(UIApplication::sharedApplication()->urlOpener().openedURLs(),
              std::vector<std::string>{"https://store.test/app"});
}

TEST_F(SettingControllerTest, ASignOutThatFailsKeepsTheUserSignedIn) {
    open(myself);
    struct Case {
        const char* name;
        StubbedReply reply;
        const char* toast;
    };
    // The server's own message "no" is not shown; a refusal and a lost connection each have a
    // fixed text.
    for (const Case& c : {Case{"transport", StubbedReply::failure(URLErrorKind::TimedOut), "请求失败!"},
                          Case{"refused", StubbedReply::json({{"errcode", -1}, {"errmsg", "no"}}), "退出登录失败!"}}) {
        SCOPED_TRACE(c.name);
        answer("Logout", c.reply);
        // The row only opens the question. The request goes out when the sheet's button is
        // pressed, and the reply has to be set before that.
        tapRow(3, 0);
        auto sheet = shownInWindow<ZUVActionSheetView>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->labelTitle()->text(), "是否确认退出登录");
        ASSERT_TRUE(tapTitled(sheet, "退出登录"));
        advance(0.3);
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(loadingShown());
        // Both the login state and the token must survive, since a failed sign-out leaves the
        // session as it was.
        EXPECT_TRUE(ZUVLoginToken::getLoginState());
        EXPECT_EQ(ZUVLoginToken::getToken(), kToken);
        EXPECT_EQ(top(), settings);
    }
}

TEST_F(SettingControllerTest, ASignOutMakesTheDeviceTheRepliedVisitorAndPopsASecondLater) {
    // Starts from platform 2, so the 7 taken from the reply's type is a visible change.
    ZUVLoginService::setLoginPlatform(2);
    // Two keys, of which the reply repeats only OpenPay. That shows whether the reply is merged
    // into the configuration or replaces it.
    manager->setVersionInfo({{"ShowCheck", 1}, {"OpenPay", "1"}});
    answer("Logout", StubbedReply::json({{"errcode", 0},
                                         {"data", {{"uid", 100077}, {"type", 7}, {"nick", "游客100077"}, {"OpenPay", "0"}}}}));
    open(myself);
    // The platform object is shared, so its counter is compared with the value before the sign-out
    // and not with a fixed number.
    int64_t socialLogouts = SocialPlatform::shared()->logoutCount();
    // Called directly, without the row and its sheet.
    settings->logout();
    // Half a second is enough for the reply to be handled but too short for the pop, so the state
    // between the two can be seen.
    advance(0.5);
    EXPECT_TRUE(loadingShown());
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_EQ(ZUVLoginToken::getAccountId(), 100077);
    EXPECT_EQ(ZUVLoginService::getLoginPlatformType(), 7);
    EXPECT_EQ(SocialPlatform::shared()->logoutCount(), socialLogouts + 1);
    EXPECT_FALSE(UsageAnalytics::shared()->signedInUser());
    // The visitor from the reply becomes the current user, while the page itself drops its user
    // and shows no profile.
    ASSERT_TRUE(ZUVPersonInfo::getMyself());
    EXPECT_EQ(ZUVPersonInfo::getMyself()->uid, 100077);
    EXPECT_EQ(manager->versionInfo()["OpenPay"], "0");
    EXPECT_EQ(manager->versionInfo()["ShowCheck"], 1) << "merged key by key";
    EXPECT_FALSE(settings->userInfo());
    EXPECT_EQ(top(), settings) << "the page stays for a second";

    // Together with the 0.5 above this makes 1.1 seconds, just past the second for which the page
    // stays.
    advance(0.6);
    finishSlide();
    EXPECT_NE(top(), settings);
    EXPECT_FALSE(loadingShown());
}

TEST_F(SettingControllerTest, ASignOutReplyWithoutARecordSignsOutLocallyAndKeepsTheConfiguration) {
    manager->setVersionInfo({{"OpenPay", "1"}});
    // The reply succeeds but its data is a string, so there is no visitor to take over and nothing
    // to merge. The token must go all the same.
    answer("Logout", StubbedReply::json({{"errcode", 0}, {"data", "gone"}}));
    open(myself);
    settings->logout();
    // Covers the reply and the one-second wait in a single step, as nothing in between is looked
    // at here.
    advance(1.5);
    finishSlide();
    EXPECT_FALSE(ZUVLoginToken::getLoginState());
    EXPECT_EQ(ZUVLoginToken::storedLoginToken(), std::nullopt);
    EXPECT_EQ(manager->versionInfo(), Json({{"OpenPay", "1"}}));
    EXPECT_NE(top(), settings);
}

TEST_F(SettingControllerTest, NicknameAndGenderReportsReachTheDelegateOnlyForAChange) {
    open(myself);
    tapRow(0, 1);
    finishSlide();
    auto nickPage = std::dynamic_pointer_cast<ZUVChangeNickNameController>(top());
    ASSERT_TRUE(nickPage);
    EXPECT_EQ(nickPage->nickName(), "小明");
    // Called with the nickname page as its sender, the way that page reports back. The page
    // updates the record, tells the delegate and shows the new name in its row.
    settings->changeNick(nickPage, "小红");
    EXPECT_EQ(myself->nick, "小红");
    EXPECT_EQ(reports->nicks, std::vector<std::string>{"小红"});
    navigation->popViewControllerAnimated(false);
    EXPECT_EQ(rightText(0, 1), "小红");

    tapRow(0, 2);
    finishSlide();
    navigation->popViewControllerAnimated(false);
    settings->selectGender(1);  // already 男
    EXPECT_TRUE(reports->genders.empty());
    // The gender page writes the new gender into the current user (here
    // the page's own record) before it reports.
    myself->gender = 2;
    // The record already holds 2, so comparing with it would find no change. The report has to
    // come all the same, and a repeat of the same gender below must not add a second.
    settings->selectGender(2);
    EXPECT_EQ(reports->genders, std::vector<int64_t>{2});
    EXPECT_EQ(rightText(0, 2), "女");
    settings->selectGender(2);
    EXPECT_EQ(reports->genders.size(), 1u);
}

// Swaps the stubs for a loopback server, so the upload goes out as a real request and its parts
// can be read as received.
class SettingUploadTest : public SettingControllerTest {
protected:
    void SetUp() override {
        SettingControllerTest::SetUp();
        // Comes after the base set-up, which installs a stub of its own; with all of them removed,
        // requests get through to the server.
        RequestStubs::shared()->removeAll();
        sendRequestsTo(server);
    }
    // Plays the image picker's answer. The picker is only the sender, and the picture under the
    // edited-image key is what gets uploaded.
    void pick(const UIImagePtr& picture) {
        auto picker = UIImagePickerController::create();
        settings->didFinishPickingMediaWithInfo(*picker, {{UIImagePickerControllerEditedImage, Value(picture)}});
        runUntilIdle();
    }
    LoopbackServer server;
};

TEST_F(SettingUploadTest, ThePickedAvatarUploadsShowsAndReachesTheDelegate) {
    server.replyJson("POST", "/qvapi/UserChangeImg",
                     R"({"errcode":0,"data":{"url":"http://127.0.0.1/media/upload/a1.jpg","yzb_login_sign":{"sign":"s-2"}}})");
    open(myself);
    tapRow(0, 0);
    auto sheet = shownInWindow<ZUVActionSheetView>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->labelTitle()->text(), "修改头像");
    // The title has a space between its two characters, and the button is found by exactly that
    // text.
    EXPECT_TRUE(tapTitled(sheet, "取 消"));
    advance(0.5);

    auto picture = UIImage::imageNamed("placeholder_person");
    ASSERT_TRUE(picture);
    pick(picture);
    auto request = server.lastRequest();
    EXPECT_EQ(request.path, "/qvapi/UserChangeImg");
    const auto* part = request.part("img");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->fileName, "userIcon.jpg");
    EXPECT_EQ(part->contentType, "image/jpeg");
    // FF D8 are the first two bytes of a JPEG file, so the content matches the type that the part
    // declares.
    EXPECT_EQ(part->content.substr(0, 2), std::string("\xFF\xD8"));
    ASSERT_TRUE(request.part("token"));
    EXPECT_TRUE(request.part("myuid"));
    EXPECT_EQ(toast(), "上传成功");
    EXPECT_EQ(myself->head, "http://127.0.0.1/media/upload/a1.jpg");
    EXPECT_EQ(reports->icons, std::vector<std::string>{"http://127.0.0.1/media/upload/a1.jpg"});
    // The delegate gets the very picture that was picked, not one loaded again from the new
    // address.
    EXPECT_EQ(reports->iconImage, picture);
    // The reply also carries a new sign, and the manager must take it over along with the address.
    EXPECT_EQ(manager->oneLiveSignInfo()->sign, "s-2");
}

TEST_F(SettingUploadTest, AnUploadWithoutAnAddressOrRefusedKeepsTheOldAvatar) {
    open(myself);
    settings->didSelectRowAtIndexPath(settings->tableView(), NSIndexPath::indexPathForRow(0, 0));
    // The sheet from the avatar row is closed before a picture is handed in, so it does not stay
    // on the window during the uploads.
    if (auto sheet = shownInWindow<ZUVActionSheetView>()) sheet->dismiss();
    advance(0.5);
    struct Case {
        const char* reply;
        const char* toast;
    };
    // The first two replies succeed by errcode but give a number and an empty text as address;
    // neither is used, and no toast appears. Only the refusal shows the error, with fixed words in
    // place of "bad".
    for (const Case& c : {Case{R"({"errcode":0,"data":{"url":17}})", ""}, Case{R"({"errcode":0,"data":{"url":""}})", ""},
                          Case{R"({"errcode":-8,"errmsg":"bad"})", "上传文件出错!"}}) {
        SCOPED_TRACE(c.reply);
        server.replyJson("POST", "/qvapi/UserChangeImg", c.reply);
        pick(UIImage::imageNamed("user_vip"));
        // Still the address from the set-up after every round, so no reply has left a trace in the
        // shared record.
        EXPECT_EQ(myself->head, "http://127.0.0.1:1/media/avatar/4242.jpg");
        EXPECT_TRUE(reports->icons.empty());
        EXPECT_EQ(toast(), c.toast);
        EXPECT_FALSE(loadingShown());
        // Compared with the sign info from the start, which none of these replies may replace.
        EXPECT_EQ(manager->oneLiveSignInfo(), startingSignInfo);
    }
}

}  // namespace
