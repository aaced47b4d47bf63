#include "UI/PersonalCenter/Controllers/ZUVSettingController.h"

#include "Common/Helpers/UIButton+ButtonWith.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Account/ZUVSelectGenderController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr double kSettingEntryTop = ZUVNavigationBar::kHeight + 20;
constexpr double kSettingEntryHeight = 48;
constexpr double kSettingEntryInset = 15;

}  // namespace

bool ZUVSettingController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSettingController> actions{
        {"openNickName", &ZUVSettingController::openNickName},
        {"openGender", &ZUVSettingController::openGender},
        {"openBinding", &ZUVSettingController::openBinding},
        {"openSignIn", &ZUVSettingController::openSignIn},
        {"showEntries", &ZUVSettingController::showEntries},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVSettingController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar_Back();
    addZUVNavigationBar();
    nickEntry_ = addEntry(kSettingEntryTop, "openNickName");
    genderEntry_ = addEntry(kSettingEntryTop + kSettingEntryHeight, "openGender");
    bindEntry_ = addEntry(kSettingEntryTop + 2 * kSettingEntryHeight, "openBinding");
    bindEntry_->setTitle(kBindEntryTitle, UIControlStateNormal);
    signInEntry_ = addEntry(kSettingEntryTop + 3 * kSettingEntryHeight, "openSignIn");
    signInEntry_->setTitle(kSignInEntryTitle, UIControlStateNormal);
    showEntries();
    // A sign-in from the pop-up leaves this page on screen.
    for (const char* name : {ZUVLoginService::kLoginSuccessNotification, ZUVLoginService::kLoginOutNotification})
        AddNotificationObserver(shared_from_this(), "showEntries", name);
}

ZUVSettingController::~ZUVSettingController() {
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

void ZUVSettingController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    showEntries();
}

std::shared_ptr<UIButton> ZUVSettingController::addEntry(double top, const std::string& action) {
    auto entry = UIButton_ButtonWith::buttonWithTitle("", 15, UIColor::blackColor(), shared_from_this(), action);
    double width = UIScreen::mainScreen()->bounds().size.width;
    entry->setFrame(CGRectMake(0, top, width, kSettingEntryHeight));
    entry->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    entry->setContentEdgeInsets(UIEdgeInsetsMake(0, kSettingEntryInset, 0, kSettingEntryInset));
    entry->layer()->setBorderWidth(0.5);
    entry->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    view()->addSubview(entry);
    return entry;
}

void ZUVSettingController::showEntries() {
    if (!nickEntry_) return;
    auto myself = ZUVPersonInfo::getMyself();
    std::string nick = myself ? myself->nick : std::string();
    std::string sex = myself ? myself->sex() : std::string();
    nickEntry_->setTitle(std::string(kNickEntryTitle) + "    " + nick, UIControlStateNormal);
    genderEntry_->setTitle(std::string(kGenderEntryTitle) + "    " + sex, UIControlStateNormal);
    // A visitor's account is no sign-in of the person's own.
    signInEntry_->setHidden(ZUVLoginToken::getLoginState() && !ZUVDataManager::isVisitor());
}

void ZUVSettingController::openSignIn() { ZUVLoginRegisterView::show(); }

void ZUVSettingController::openNickName() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = ZUVChangeNickNameController::create();
    auto myself = ZUVPersonInfo::getMyself();
    page->setNickName(myself ? myself->nick : std::string());
    page->setDelegate(std::static_pointer_cast<ZUVSettingController>(shared_from_this()));
    navigation->pushViewController(page, true);
}

void ZUVSettingController::openGender() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = ZUVSelectGenderController::create();
    auto myself = ZUVPersonInfo::getMyself();
    page->setGender(myself ? myself->gender : 0);
    page->setDelegate(std::static_pointer_cast<ZUVSettingController>(shared_from_this()));
    navigation->pushViewController(page, true);
}

void ZUVSettingController::openBinding() {
    // Binding needs an account of the person's own.
    if (!ZUVLoginToken::getLoginState() || ZUVDataManager::isVisitor()) {
        openSignIn();
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(ZUVBoundAccountController::create(), true);
}

std::shared_ptr<ZUVSettingController> ZUVSettingController::self() {
    return std::static_pointer_cast<ZUVSettingController>(shared_from_this());
}

void ZUVSettingController::changeNick(const std::shared_ptr<ZUVChangeNickNameController>&, const std::string& nick) {
    if (auto myself = ZUVPersonInfo::getMyself()) myself->nick = nick;
    showEntries();
    if (auto delegate = settingVcDelegate()) delegate->settingVcNickChange(self(), nick);
}

void ZUVSettingController::selectGender(int64_t gender) {
    showEntries();
    if (auto delegate = settingVcDelegate()) delegate->settingVcGenderChange(self(), gender);
}
