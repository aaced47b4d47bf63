/*
 * Drives a two-row choice whose state is gender_. A tap writes the new value there before the
 * request goes out, and the old value travels with the reply callback so that a failed exchange
 * can put it back. Drawing and tapping each map rows to genders on their own, row 0 to kMale and
 * row 1 to kFemale, so a change to the order has to be made in both.
 */
#include "UI/Account/ZUVSelectGenderController.h"

#include <optional>

#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "UI/Account/ZUVSelectGenderCell.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UIScreen.h"

namespace {

constexpr uint32_t kGenderPageBackground = 0xF5F5F5;

}  // namespace

// Needs the page to be owned by a shared_ptr already, so it can't be used in a constructor or
// destructor.
std::shared_ptr<ZUVSelectGenderController> ZUVSelectGenderController::self() {
    return std::static_pointer_cast<ZUVSelectGenderController>(shared_from_this());
}

bool ZUVSelectGenderController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSelectGenderController> actions{
        {"back", &ZUVSelectGenderController::back},
    };
    // The page's own names are tried first and the base class gets the rest. The "back" given to
    // the navigation bar is found here, so the two strings must stay equal.
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVSelectGenderController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The table starts below the bar and is shorter by the same height, so its lower edge still
    // meets the bottom of the screen.
    tableView_ = UITableView::create(
        CGRectMake(0, ZUVNavigationBar::kHeight, screen.width, screen.height - ZUVNavigationBar::kHeight),
        UITableViewStylePlain);
    tableView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kGenderPageBackground));
    // The cells draw their own hairlines, and the table's separators would double them.
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    auto page = self();
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(page));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(page));
    view()->addSubview(tableView_);

    addZUVNavigationBar();
    bar()->addLeftBackAction("back");
    bar()->setTitle(kTitle);

    ZUVStatisticData::defaltStat()->trackEvent(kShownEvent, std::nullopt, kShownPosition, std::nullopt, nullptr);
}

void ZUVSelectGenderController::back() { backAction(); }

int64_t ZUVSelectGenderController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) { return 2; }

UITableViewCellPtr ZUVSelectGenderController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                     NSIndexPath indexPath) {
    auto cell = ZUVBaseCell::cellFromTableView<ZUVSelectGenderCell>(tableView);
    cell->selectionStyle = UITableViewCellSelectionStyleNone;
    // With gender_ 2, row 0 gets false and row 1 true; with gender_ 0, row 0 gets true and row 1
    // false.
    bool female = indexPath.row == 1;
    cell->titleLabel()->setText(female ? kFemaleTitle : kMaleTitle);
    // A user without a gender sees "男" ticked.
    cell->setIsSelect(female ? gender_ == kFemale : gender_ == 0 || gender_ == kMale);
    // Set on every use: a reused cell keeps the line of its last row.
    cell->bottomLine()->setHidden(!female);
    return cell;
}

void ZUVSelectGenderController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath indexPath) {
    // When gender_ is 0 the first row is ticked, yet a tap on it gives 1, which differs from 0, so
    // the choice is sent instead of just closing the page.
    int64_t chosen = indexPath.row == 0 ? kMale : kFemale;
    if (chosen == gender_) {
        back();
        return;
    }
    // The ticks stay as they are until the page closes.
    int64_t previous = gender_;
    // Set before the reply arrives, so a second tap on the same row meets the equality test above
    // and closes the page without sending again.
    gender_ = chosen;
    sendGender(chosen, previous);
}

void ZUVSelectGenderController::sendGender(int64_t gender, int64_t previous) {
    Json parameters = {{"gender", gender}};
    AddLoginToken(parameters);
    // The page stays alive until its reply has been handled.
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kSetGenderKey, parameters,
        [self = self(), gender, previous](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                          const std::shared_ptr<NSError>&) {
            if (result) self->handleReply(exchanged, *result, gender, previous);
        });
}

// Works with the values captured when the request was sent, since gender_ may have moved on. If 2
// was sent and the user then tapped the first row, gender_ is 1, and a late failure of the first
// request leaves it alone.
void ZUVSelectGenderController::handleReply(bool exchanged, const ZUVResult& result, int64_t sent, int64_t previous) {
    if (!exchanged) {
        // Nothing was saved: the old gender stays the page's, so tapping the
        // same row again sends again.
        if (gender_ == sent) gender_ = previous;
        ZUVProgressHUD::showErrorMessageWithStatus(kRequestFailedToast);
        return;
    }
    if (result.success) {
        // The user object and the weakly held delegate may each be absent, and either step is then
        // skipped without stopping the others.
        if (auto myself = ZUVPersonInfo::getMyself()) myself->gender = sent;
        if (auto listener = delegate()) listener->selectGender(sent);
        if (result.dataOriginal().is_object())
            ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(JsonValue::member(result.dataOriginal(), "yzb_login_sign"));
    } else {
        ZUVProgressHUD::showErrorMessageWithStatus(kRefusedToast);
    }
    // Reached after a success and after a refusal alike; only a failed exchange has returned
    // earlier.
    popIfOnTop();
}
