/*
 * Collects a phone number and hands it, with the job to do, to the next screen. Each edit goes
 * through `textFieldChanged`, which switches the next button on or off and filters the text. A tap
 * on the button checks the length and starts the segue, and `prepareForSegue` then copies the
 * number and `isBindPhone` into the second step. `isBindPhone` has to be set before the view
 * loads, because the title is chosen from it once.
 */
#include "UI/FindPassword/ZUVFirstFindPasswordController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/Account/ZUVAccountScreen.h"
#include "UI/Account/ZUVLoginRegisterStoryboard.h"
#include "UI/FindPassword/ZUVSecondFindPasswordController.h"
#include "UINavigationController.h"
#include "UIStoryboard.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kFindPasswordPageBackground = 0xF5F5F5;
constexpr uint32_t kFindPasswordBorderColor = 0xE8E8E8;
constexpr double kFindPasswordSideInset = 15;
constexpr double kFindPasswordRowTop = 15;
constexpr double kFindPasswordNextTop = 30;
constexpr double kFindPasswordNextHeight = 44;
constexpr size_t kFindPasswordPhoneLength = 11;

}  // namespace

// The names here must match the strings given to `addTarget`, since controls find their handlers
// by name. Names not in the table go to the base class.
bool ZUVFirstFindPasswordController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVFirstFindPasswordController> actions{
        {"nextBtn:", &ZUVFirstFindPasswordController::nextBtnAction},
        {"textFieldChanged:", &ZUVFirstFindPasswordController::textFieldChanged},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVFirstFindPasswordController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // Keeps the page from reaching under the navigation bar, so the top offsets below count from
    // the bar's lower edge.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    auto page = view();
    page->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kFindPasswordPageBackground));
    setTitle(isBindPhone ? kBindPhoneTitle : kRecoveryTitle);

    phoneFatherView_ = UIView::create();
    phoneFatherView_->setBackgroundColor(UIColor::whiteColor());
    page->addSubview(phoneFatherView_);
    phoneFatherView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(page).offset(kFindPasswordRowTop);
        (make.left | make.right).equalTo(page);
        make.height.equalTo(ZUVAccountScreen::fieldRowHeight(125, 50));
    });
    phoneTextFiled_ = UITextField::create();
    phoneTextFiled_->setFont(MakeSystemFont(16));
    phoneTextFiled_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    phoneTextFiled_->setPlaceholder("请输入手机号码");
    phoneTextFiled_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    phoneTextFiled_->setKeyboardType(UIKeyboardTypeNumberPad);
    // The delegate interface is a second base of this class, so the pointer is first cast to the
    // full class and then to the interface.
    phoneTextFiled_->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(
        std::static_pointer_cast<ZUVFirstFindPasswordController>(shared_from_this())));
    phoneTextFiled_->addTarget(shared_from_this(), "textFieldChanged:", UIControlEventEditingChanged);
    phoneFatherView_->addSubview(phoneTextFiled_);
    phoneTextFiled_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.edges.equalTo(phoneFatherView_)
            .insets(UIEdgeInsetsMake(0, kFindPasswordSideInset, 0, kFindPasswordSideInset));
    });

    nextBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    nextBtn_->setBackgroundColor(UIColor::whiteColor());
    nextBtn_->setTitle(kNextTitle, UIControlStateNormal);
    nextBtn_->titleLabel()->setFont(MakeSystemFont(17));
    nextBtn_->layer()->setCornerRadius(5);
    nextBtn_->layer()->setBorderWidth(0.5);
    nextBtn_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kFindPasswordBorderColor));
    nextBtn_->addTarget(shared_from_this(), "nextBtn:", UIControlEventTouchUpInside);
    // The field starts empty, so the button starts inactive; the call needs `nextBtn_` to exist
    // already.
    setNextButtonActive(false);
    page->addSubview(nextBtn_);
    nextBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(phoneFatherView_->mas_bottom()).offset(kFindPasswordNextTop);
        make.left.equalTo(page).offset(kFindPasswordSideInset);
        make.right.equalTo(page).offset(-kFindPasswordSideInset);
        make.height.equalTo(kFindPasswordNextHeight);
    });
}

void ZUVFirstFindPasswordController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    // Asks for the bar on each appearance, so it comes back even if the screen shown before had
    // hidden it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
}

void ZUVFirstFindPasswordController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    view()->endEditing(true);
}

// Inactive means grey and deaf to touches, not the control's disabled state, which is why the
// colour is set for the normal state in both cases.
void ZUVFirstFindPasswordController::setNextButtonActive(bool active) {
    nextBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(active ? kActiveColor : kInactiveColor),
                            UIControlStateNormal);
    nextBtn_->setUserInteractionEnabled(active);
}

// One typed character is enough to light the button; the full length is tested later, in
// `nextBtnAction`.
void ZUVFirstFindPasswordController::textFieldChanged(const NSObjectPtr& sender) {
    if (sender != phoneTextFiled_) return;
    // The button follows the text as typed, before the pattern trims it.
    setNextButtonActive(!phoneTextFiled_->text().empty());
    Common::textFieldValue(phoneTextFiled_, kPhonePattern);
}

bool ZUVFirstFindPasswordController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void ZUVFirstFindPasswordController::nextBtnAction() {
    // Exactly eleven UTF-16 units are required, and a digit is one unit. Ten digits such as
    // 1380000000 bring the toast and leave the user on this page.
    if (UTF16::length(phoneTextFiled_->text()) != kFindPasswordPhoneLength) {
        ZUVProgressHUD::showErrorMessageWithStatus(kInvalidPhoneToast);
        return;
    }
    performSegueWithIdentifier(ZUVLoginRegisterStoryboard::kGotoSecondFindPasswordSegue, nullptr);
}

void ZUVFirstFindPasswordController::prepareForSegue(const std::shared_ptr<UIStoryboardSegue>& segue,
                                                     const NSObjectPtr&) {
    // Runs before the second step's view loads. That matters because its `viewDidLoad` already
    // requests a code for `phoneNum`, of the type chosen by `isBindPhone`. A segue to another kind
    // of screen passes through untouched.
    auto second = std::dynamic_pointer_cast<ZUVSecondFindPasswordController>(segue->destinationViewController());
    if (!second) return;
    second->isBindPhone = isBindPhone;
    second->phoneNum = phoneTextFiled_->text();
}
