#include "UI/PersonalCenter/Controllers/ZUVMyCenterController.h"

#include "Common/Helpers/UIButton+ButtonWith.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Log.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UI/Account/ZUVChangeNickNameController.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Account/ZUVSelectGenderController.h"
#include "UI/Draft/ZUVVideoDraftViewController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr double kMineEntryTop = ZUVNavigationBar::kHeight + 20;
constexpr double kMineEntryHeight = 48;
constexpr double kMineEntryInset = 15;

}  // namespace

bool ZUVMyCenterController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVMyCenterController> actions{
        {"openNickName", &ZUVMyCenterController::openNickName},
        {"openGender", &ZUVMyCenterController::openGender},
        {"openBinding", &ZUVMyCenterController::openBinding},
        {"openSignIn", &ZUVMyCenterController::openSignIn},
        {"openDrafts", &ZUVMyCenterController::openDrafts},
        {"showEntries", &ZUVMyCenterController::showEntries},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVMyCenterController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    bar()->setTitle(kTitle);
    addZUVNavigationBar();
    nickEntry_ = addEntry(kMineEntryTop, "openNickName");
    genderEntry_ = addEntry(kMineEntryTop + kMineEntryHeight, "openGender");
    bindEntry_ = addEntry(kMineEntryTop + 2 * kMineEntryHeight, "openBinding");
    bindEntry_->setTitle(kBindEntryTitle, UIControlStateNormal);
    signInEntry_ = addEntry(kMineEntryTop + 3 * kMineEntryHeight, "openSignIn");
    signInEntry_->setTitle(kSignInEntryTitle, UIControlStateNormal);
    draftsEntry_ = addEntry(kMineEntryTop + 4 * kMineEntryHeight, "openDrafts");
    draftsEntry_->setTitle(kDraftsEntryTitle, UIControlStateNormal);
    showEntries();
    // A sign-in from the pop-up leaves this tab on screen.
    for (const char* name : {ZUVLoginService::kLoginSuccessNotification, ZUVLoginService::kLoginOutNotification})
        AddNotificationObserver(shared_from_this(), "showEntries", name);
}

ZUVMyCenterController::~ZUVMyCenterController() {
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

void ZUVMyCenterController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    showEntries();
}

std::shared_ptr<UIButton> ZUVMyCenterController::addEntry(double top, const std::string& action) {
    auto entry = UIButton_ButtonWith::buttonWithTitle("", 15, UIColor::blackColor(), shared_from_this(), action);
    double width = UIScreen::mainScreen()->bounds().size.width;
    entry->setFrame(CGRectMake(0, top, width, kMineEntryHeight));
    entry->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    entry->setContentEdgeInsets(UIEdgeInsetsMake(0, kMineEntryInset, 0, kMineEntryInset));
    entry->layer()->setBorderWidth(0.5);
    entry->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    view()->addSubview(entry);
    return entry;
}

void ZUVMyCenterController::showEntries() {
    if (!nickEntry_) return;
    auto myself = ZUVPersonInfo::getMyself();
    std::string nick = myself ? myself->nick : std::string();
    std::string sex = myself ? myself->sex() : std::string();
    nickEntry_->setTitle(std::string(kNickEntryTitle) + "    " + nick, UIControlStateNormal);
    genderEntry_->setTitle(std::string(kGenderEntryTitle) + "    " + sex, UIControlStateNormal);
    // A visitor's account is no sign-in of the person's own.
    signInEntry_->setHidden(ZUVLoginToken::getLoginState() && !ZUVDataManager::isVisitor());
}

void ZUVMyCenterController::openSignIn() { ZUVLoginRegisterView::show(); }

void ZUVMyCenterController::openNickName() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = ZUVChangeNickNameController::create();
    auto myself = ZUVPersonInfo::getMyself();
    page->setNickName(myself ? myself->nick : std::string());
    page->setDelegate(std::static_pointer_cast<ZUVMyCenterController>(shared_from_this()));
    navigation->pushViewController(page, true);
}

void ZUVMyCenterController::openGender() {
    auto navigation = navigationController();
    if (!navigation) return;
    auto page = ZUVSelectGenderController::create();
    auto myself = ZUVPersonInfo::getMyself();
    page->setGender(myself ? myself->gender : 0);
    page->setDelegate(std::static_pointer_cast<ZUVMyCenterController>(shared_from_this()));
    navigation->pushViewController(page, true);
}

void ZUVMyCenterController::openBinding() {
    // Binding needs an account of the person's own.
    if (!ZUVLoginToken::getLoginState() || ZUVDataManager::isVisitor()) {
        openSignIn();
        return;
    }
    if (auto navigation = navigationController()) navigation->pushViewController(ZUVBoundAccountController::create(), true);
}

void ZUVMyCenterController::changeNick(const std::shared_ptr<ZUVChangeNickNameController>&, const std::string& nick) {
    if (auto myself = ZUVPersonInfo::getMyself()) myself->nick = nick;
    showEntries();
}

void ZUVMyCenterController::selectGender(int64_t) { showEntries(); }

void ZUVMyCenterController::needReloadMyCenterData() { Log::debug("mine tab asks for the user's details"); }

void ZUVMyCenterController::openDrafts() {
    if (auto navigation = navigationController())
        navigation->pushViewController(ZUVVideoDraftViewController::create(), true);
}
