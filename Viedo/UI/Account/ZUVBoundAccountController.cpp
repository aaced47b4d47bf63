/*
 * Lists the account kinds in a table and starts a binding when a row's button is tapped. The rows
 * are drawn from bindAccountListDic_, which refreshBoundList takes again from the current user
 * when the page appears and after a binding succeeds. Taps arrive in boundAccountCell: the phone
 * leads to further screens, the other kinds go to the shared ZUVAccountBoundManager. That manager
 * updates the user before it calls back, so a refresh in the callback sees the new list. Its
 * isBinding flag links the page to the return from the platform's app.
 */
#include "UI/Account/ZUVBoundAccountController.h"

#include <cstdio>

#include "ApplicationState.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "UI/Account/ZUVBindAccountKind.h"
#include "UI/Account/ZUVLoginRegisterStoryboard.h"
#include "UI/FindPassword/ZUVFirstFindPasswordController.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIStoryboard.h"

namespace {

constexpr uint32_t kBoundPageBackground = 0xF5F5F5;
constexpr double kBoundPageFooterHeight = 40;

// Answers an empty object when nobody is signed in or the list is not an object, so the rows
// always have an object to look their keys up in.
Json currentBoundList() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself && myself->boundList.is_object() ? myself->boundList : Json::object();
}

}  // namespace

ZUVBoundAccountController::~ZUVBoundAccountController() {
    // Passes the plain pointer, because shared_from_this can't be used once the last owner is
    // gone.
    RemoveNotificationObserver(static_cast<const NSObject*>(this), UIApplicationWillEnterForegroundNotification);
}

std::shared_ptr<ZUVBoundAccountController> ZUVBoundAccountController::self() {
    return std::static_pointer_cast<ZUVBoundAccountController>(shared_from_this());
}

// These names must match the strings given to the navigation bar and to the notification observer
// in viewDidLoad.
bool ZUVBoundAccountController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVBoundAccountController> actions{
        {"back", &ZUVBoundAccountController::back},
        {"applicationEnterForeground", &ZUVBoundAccountController::applicationEnterForeground},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVBoundAccountController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The bar's height is used twice, to move the table down and to shorten it, so its lower edge
    // still meets the bottom of the screen.
    tableView_ = UITableView::create(
        CGRectMake(0, ZUVNavigationBar::kHeight, screen.width, screen.height - ZUVNavigationBar::kHeight),
        UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kBoundPageBackground));
    // The cells draw their own hairlines, so the table's separators would double them.
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->setRowHeight(ZUVBoundAccountCell::kHeight);
    tableView_->setTableFooterView(UIView::create(CGRectMake(0, 0, screen.width, kBoundPageFooterHeight)));
    auto page = self();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    view()->addSubview(tableView_);

    addZUVNavigationBar();
    bar()->addLeftBackAction("back");
    bar()->setTitle(kTitle);

    // Taken here as well because the table can ask for its first rows before viewDidAppear.
    bindAccountListDic_ = currentBoundList();
    AddNotificationObserver(shared_from_this(), "applicationEnterForeground",
                            UIApplicationWillEnterForegroundNotification);
}

void ZUVBoundAccountController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // Shows a phone bound on the screens pushed over this page.
    refreshBoundList();
}

void ZUVBoundAccountController::back() {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZUVBoundAccountController::refreshBoundList() {
    // Must come before the reload, which makes the cells read it.
    bindAccountListDic_ = currentBoundList();
    tableView_->reloadData();
}

int64_t ZUVBoundAccountController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) {
    return static_cast<int64_t>(bindAccountLists_.size());
}

UITableViewCellPtr ZUVBoundAccountController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                     NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVBoundAccountCell>(tableView);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    auto row = static_cast<size_t>(indexPath.row);
    // A row beyond the list is treated as the phone instead of reading past the end.
    int64_t type = row < bindAccountLists_.size() ? bindAccountLists_[row] : ZUVBindAccountTypePhone;
    // Type before status: a reused cell still has its former type, and setStatus would choose
    // between number and button by that.
    cell->setType(type);
    const ZUVBindAccountKind* kind = ZUVBindAccountKinds::kindOf(type);
    // The list is keyed by name, not by number: type 2 is looked up as "weixin", and the result
    // becomes status 1 or 0.
    bool bound = kind && JsonValue::boolValue(JsonValue::member(bindAccountListDic_, kind->boundListKey));
    cell->setStatus(bound ? 1 : 0);
    cell->setDelegate(std::static_pointer_cast<ZUVBoundAccountCellDelegate>(self()));
    // Set on every use: a reused cell keeps the line of its last row.
    cell->setHideBottomLine(row + 1 != bindAccountLists_.size());
    return cell;
}

void ZUVBoundAccountController::boundAccountCell(const std::shared_ptr<ZUVBoundAccountCell>& cell) {
    int64_t type = cell->type();
    if (type == ZUVBindAccountTypePhone) {
        auto storyboard = UIStoryboard::storyboardWithName(ZUVLoginRegisterStoryboard::kName);
        // Gives null when the storyboard or the scene is missing, or when the scene is of another
        // class; then nothing is pushed.
        auto first = std::dynamic_pointer_cast<ZUVFirstFindPasswordController>(
            storyboard ? storyboard->instantiateViewControllerWithIdentifier(
                             ZUVLoginRegisterStoryboard::kFirstFindPasswordScene)
                       : nullptr);
        auto navigation = navigationController();
        if (!first || !navigation) return;
        // Set before the push, so the pushed page has it when its view loads.
        first->isBindPhone = true;
        navigation->pushViewController(first, true);
        return;
    }
    // The manager keeps the callbacks until the next binding replaces them, so a strong pointer in
    // them would keep a closed page alive.
    std::weak_ptr<ZUVBoundAccountController> weak = self();
    ZUVAccountBoundManager::defaultManager()->bindThirdPartyAccountType(
        type,
        [weak] {
            // Done even if the page is gone, since the progress display would otherwise stay on
            // screen.
            ZUVProgressHUD::dismissProgress();
            if (auto page = weak.lock()) page->refreshBoundList();
        },
        [weak](int64_t errorCode, int64_t accountType, bool transportFailed) {
            auto page = weak.lock();
            // A refusal is told by the page, and only while it exists; a failed transport is told
            // below with or without it.
            if (page && !transportFailed) {
                page->handleBindRequestErrorCode(errorCode, accountType);
                return;
            }
            ZUVProgressHUD::dismissProgress();
            // No reply says nothing of who holds the account.
            if (transportFailed) ZUVProgressHUD::showErrorMessageWithStatus(kRequestFailedToast);
        });
}

// The error code is not used: each refusal shows the same text with the name of the account kind
// filled in.
void ZUVBoundAccountController::handleBindRequestErrorCode(int64_t, int64_t accountType) {
    ZUVProgressHUD::dismissProgress();
    const ZUVBindAccountKind* kind = ZUVBindAccountKinds::kindOf(accountType);
    char text[160];
    // Writes at most 159 bytes and a closing zero. A Chinese character usually takes three bytes
    // in UTF-8, so about 53 of them fit.
    std::snprintf(text, sizeof text, kBoundElsewhereFormat, kind ? kind->failureName : "");
    ZUVProgressHUD::showErrorMessageWithStatus(text);
}

void ZUVBoundAccountController::applicationEnterForeground() {
    auto manager = ZUVAccountBoundManager::defaultManager();
    // The app also comes to the foreground for other reasons, and then no progress may appear.
    if (!manager->isBinding) return;
    // Back from the platform's app: the server step is still to come.
    ZUVProgressHUD::showProgressWithStatus(kProcessingStatus);
    // Lowered so that the next return to the app doesn't show the progress again; the display
    // itself is taken down by the binding's callbacks or by a failed or cancelled sign-in.
    manager->isBinding = false;
}
