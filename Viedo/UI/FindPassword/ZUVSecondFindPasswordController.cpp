/*
 * Takes an SMS code and a new password, then either resets the password or binds the phone,
 * depending on `isBindPhone`. Loading the view starts the count-down and requests a code at once,
 * so `phoneNum` and `isBindPhone` must be set beforehand. `verifyTimer_` and `downCount_` drive
 * the send button, and `resetTimerWithStateTitle` returns both to their idle state. A tap on the
 * finish button validates the fields and sends a digest of the password down one of two paths,
 * each ending in a pop on success.
 */
#include "UI/FindPassword/ZUVSecondFindPasswordController.h"

#include <cstdio>

#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonValue.h"
#include "Log.h"
#include "UI/Account/ZUVAccountBoundManager.h"
#include "UI/Account/ZUVAccountScreen.h"
#include "UI/Account/ZUVBoundAccountController.h"
#include "UINavigationController.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kSecondStepPageBackground = 0xF5F5F5;
constexpr uint32_t kSecondStepBorderColor = 0xE8E8E8;
constexpr double kSecondStepSideInset = 15;
constexpr double kSecondStepFirstRowTop = 15;
// Half a point of the page's grey shows between two white rows and serves as the separator line.
constexpr double kSecondStepRowGap = 0.5;
constexpr double kSecondStepPasswordRowHeight = 50;
constexpr double kSecondStepCodeButtonWidth = 100;
constexpr double kSecondStepFinishTop = 30;
constexpr double kSecondStepFinishHeight = 44;
constexpr size_t kSecondStepPasswordMinimumLength = 3;

}  // namespace

// The member is a weak reference and does not decide how long the timer lives: a repeating timer
// stays scheduled until it is invalidated, so one still running is stopped here.
ZUVSecondFindPasswordController::~ZUVSecondFindPasswordController() {
    if (auto timer = verifyTimer_.lock()) timer->invalidate();
}

// Gives the full type, needed for the cast to the text field delegate and for the weak pointers in
// the callbacks. Like `shared_from_this`, it is not for use in the destructor.
std::shared_ptr<ZUVSecondFindPasswordController> ZUVSecondFindPasswordController::self() {
    return std::static_pointer_cast<ZUVSecondFindPasswordController>(shared_from_this());
}

// "countDownTick" is the name the timer is given in `startCountDown`; the other names belong to
// the controls. A name changed in one place must be changed in the other.
bool ZUVSecondFindPasswordController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVSecondFindPasswordController> actions{
        {"sendVerifyCode:", &ZUVSecondFindPasswordController::sendVerifyCode},
        {"finishBtn:", &ZUVSecondFindPasswordController::finishBtnAction},
        {"countDownTick", &ZUVSecondFindPasswordController::countDownTick},
        {"textFieldChanged:", &ZUVSecondFindPasswordController::textFieldChanged},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// The order counts: the finish button hangs below a row made by `buildRows`, and the first tick
// writes to the send button and reads `downCount_`, so both must be ready before the timer fires.
void ZUVSecondFindPasswordController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSecondStepPageBackground));
    setTitle(kTitle);
    buildRows();
    buildFinishButton();
    downCount_ = kCountDownSeconds;
    // Fired at once, so the button shows the count from the start.
    startCountDown();
    if (auto timer = verifyTimer_.lock()) timer->fire();
    requestVerifyCode();
}

void ZUVSecondFindPasswordController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    view()->endEditing(true);
}

// --- Building the screen.

std::shared_ptr<UIView> ZUVSecondFindPasswordController::addRow(const std::shared_ptr<UIView>& above, double height) {
    auto page = view();
    auto row = UIView::create();
    row->setBackgroundColor(UIColor::whiteColor());
    page->addSubview(row);
    row->mas_makeConstraints([&](ConstraintMaker& make) {
        // A null `above` marks the first row, placed 15 points below the page's top. Later rows
        // hang on the row before, so the caller passes each result on to the next call.
        if (above) make.top.equalTo(above->mas_bottom()).offset(kSecondStepRowGap);
        else make.top.equalTo(page).offset(kSecondStepFirstRowTop);
        (make.left | make.right).equalTo(page);
        make.height.equalTo(height);
    });
    return row;
}

// Holds what the three fields share. The number pad and the hidden entry differ between them and
// are set by the caller.
void ZUVSecondFindPasswordController::setUpField(const std::shared_ptr<UITextField>& field,
                                                 const std::string& placeholder) {
    field->setFont(MakeSystemFont(16));
    field->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    field->setPlaceholder(placeholder);
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    field->addTarget(shared_from_this(), "textFieldChanged:", UIControlEventEditingChanged);
}

// The send button is made before the code field because the field's right edge hangs on the
// button's left edge. On a row 375 points wide the button covers 260 to 360 and the field 15 to
// 245.
void ZUVSecondFindPasswordController::buildRows() {
    verifyFatherView_ = addRow(nullptr, ZUVAccountScreen::fieldRowHeight(125, 50));
    sendVerifyCodeBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    sendVerifyCodeBtn_->titleLabel()->setFont(MakeSystemFont(14));
    sendVerifyCodeBtn_->setTitle(kSendCodeTitle, UIControlStateNormal);
    sendVerifyCodeBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kInactiveColor), UIControlStateNormal);
    sendVerifyCodeBtn_->addTarget(shared_from_this(), "sendVerifyCode:", UIControlEventTouchUpInside);
    verifyFatherView_->addSubview(sendVerifyCodeBtn_);
    sendVerifyCodeBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(verifyFatherView_);
        make.right.equalTo(verifyFatherView_).offset(-kSecondStepSideInset);
        make.width.equalTo(kSecondStepCodeButtonWidth);
    });
    verifyCodeTextField_ = UITextField::create();
    setUpField(verifyCodeTextField_, "请输入验证码");
    verifyCodeTextField_->setKeyboardType(UIKeyboardTypeNumberPad);
    verifyFatherView_->addSubview(verifyCodeTextField_);
    verifyCodeTextField_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(verifyFatherView_);
        make.left.equalTo(verifyFatherView_).offset(kSecondStepSideInset);
        make.right.equalTo(sendVerifyCodeBtn_->mas_left()).offset(-kSecondStepSideInset);
    });

    auto above = verifyFatherView_;
    // The loop runs over the addresses of the two members, so the assignment inside stores the new
    // field in the member itself, and comparing addresses tells which placeholder applies.
    for (auto* field : {&changePassword_, &ensureNewPassword_}) {
        auto row = addRow(above, kSecondStepPasswordRowHeight);
        *field = ZUVTextFiled::create();
        setUpField(*field, field == &changePassword_ ? "请输入新密码" : "请再次输入新密码");
        (*field)->setSecureTextEntry(true);
        row->addSubview(*field);
        (*field)->mas_makeConstraints([&](ConstraintMaker& make) {
            make.edges.equalTo(row).insets(UIEdgeInsetsMake(0, kSecondStepSideInset, 0, kSecondStepSideInset));
        });
        above = row;
    }
}

void ZUVSecondFindPasswordController::buildFinishButton() {
    auto page = view();
    // The last password field's superview is its row, so this needs `buildRows` to have run.
    auto lastRow = ensureNewPassword_->superview();
    finishBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    finishBtn_->setBackgroundColor(UIColor::whiteColor());
    finishBtn_->setTitle(kFinishTitle, UIControlStateNormal);
    finishBtn_->titleLabel()->setFont(MakeSystemFont(17));
    finishBtn_->layer()->setCornerRadius(5);
    finishBtn_->layer()->setBorderWidth(0.5);
    finishBtn_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kSecondStepBorderColor));
    finishBtn_->addTarget(shared_from_this(), "finishBtn:", UIControlEventTouchUpInside);
    setFinishButtonActive(false);
    page->addSubview(finishBtn_);
    finishBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(lastRow->mas_bottom()).offset(kSecondStepFinishTop);
        make.left.equalTo(page).offset(kSecondStepSideInset);
        make.right.equalTo(page).offset(-kSecondStepSideInset);
        make.height.equalTo(kSecondStepFinishHeight);
    });
}

void ZUVSecondFindPasswordController::setFinishButtonActive(bool active) {
    finishBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(active ? kActiveColor : kInactiveColor),
                              UIControlStateNormal);
    finishBtn_->setUserInteractionEnabled(active);
}

// --- Input.

void ZUVSecondFindPasswordController::textFieldChanged(const NSObjectPtr& sender) {
    // Only the password branch uses this value, and that branch does not alter the code field, so
    // reading it before the filtering makes no difference.
    bool codeEmpty = verifyCodeTextField_->text().empty();
    if (sender == changePassword_ || sender == ensureNewPassword_) {
        Common::textFieldValue(changePassword_, kPasswordPattern);
        Common::textFieldValue(ensureNewPassword_, kPasswordPattern);
        // Until the code and the first password are in, the button stays.
        if (!codeEmpty && !changePassword_->text().empty())
            setFinishButtonActive(!ensureNewPassword_->text().empty());
    } else if (sender == verifyCodeTextField_) {
        Common::textFieldValue(verifyCodeTextField_, kCodePattern);
        // An edit of the code decides the button afresh from the three fields. It tests for text,
        // not for equal passwords: "abc" and "a" with a code light the button, and the mismatch is
        // caught in `finishBtnAction`.
        setFinishButtonActive(!verifyCodeTextField_->text().empty() && !changePassword_->text().empty() &&
                              !ensureNewPassword_->text().empty());
    }
}

bool ZUVSecondFindPasswordController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

// --- The SMS code and its count-down.

void ZUVSecondFindPasswordController::startCountDown() {
    verifyTimer_ = NSTimer::scheduledTimerWithTimeInterval(1, shared_from_this(), "countDownTick", Value(), true);
}

void ZUVSecondFindPasswordController::sendVerifyCode(const NSObjectPtr& sender) {
    // Blocks further taps while the request and the count-down run; `resetTimerWithStateTitle`
    // lets them through again.
    if (auto button = std::dynamic_pointer_cast<UIView>(sender)) button->setUserInteractionEnabled(false);
    // No timer means the last count-down has ended, so a new one starts and the code typed for the
    // earlier message is cleared. A running count-down keeps its place.
    if (!verifyTimer()) {
        startCountDown();
        verifyCodeTextField_->setText("");
    }
    requestVerifyCode();
}

// Success needs no handling, because the count-down is already showing. A refusal by the server
// goes to `handleRequestResult`, which ends the count-down so the user can ask again.
void ZUVSecondFindPasswordController::requestVerifyCode() {
    Json parameters = {{"phone", phoneNum}, {"type", isBindPhone ? kCodeTypeBindPhone : kCodeTypeRecovery}};
    std::weak_ptr<ZUVSecondFindPasswordController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kSendCodeKey, parameters,
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // The callback holds the screen weakly, so a pending request does not keep it alive,
            // and a reply after it has gone shows nothing.
            auto screen = weak.lock();
            if (!screen) return;
            if (!exchanged || !result) {
                // The count-down goes on: the code may still arrive.
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus(kRequestFailedToast);
                return;
            }
            if (!result->success) screen->handleRequestResult(result->errcode);
        });
}

// From a count of 3 the ticks show 2, then 1, and the third tick, finding 1 before the decrement,
// ends the count-down. The title therefore does not show 0.
void ZUVSecondFindPasswordController::countDownTick() {
    int64_t before = downCount_;
    --downCount_;
    if (before > 1) {
        char title[64];
        // The write is bounded by the buffer, so a longer title would be cut off rather than
        // overrun it.
        std::snprintf(title, sizeof title, kCountDownFormat, static_cast<int>(downCount_));
        sendVerifyCodeBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kInactiveColor), UIControlStateNormal);
        sendVerifyCodeBtn_->setTitle(title, UIControlStateNormal);
        return;
    }
    resetTimerWithStateTitle(kSendAgainTitle);
}

// Returns the button and the counter to idle, after a finished count-down or a refused request.
// With no timer running the first step does nothing, so a call at that point is harmless.
void ZUVSecondFindPasswordController::resetTimerWithStateTitle(const std::string& title) {
    if (auto timer = verifyTimer_.lock()) timer->invalidate();
    // An invalidated timer may still be alive for a moment, for instance during its own tick.
    // Dropping the reference makes `sendVerifyCode` see that no count-down is running.
    verifyTimer_.reset();
    sendVerifyCodeBtn_->setUserInteractionEnabled(true);
    sendVerifyCodeBtn_->setTitle(title, UIControlStateNormal);
    sendVerifyCodeBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(kActiveColor), UIControlStateNormal);
    downCount_ = kCountDownSeconds;
}

// Shared by the code request and the password change. An unlisted error code brings no toast, but
// the progress still goes away and the send button is still released, so the user can request a
// new code after each refusal.
void ZUVSecondFindPasswordController::handleRequestResult(int64_t errcode) {
    ZUVProgressHUD::dismissProgress();
    switch (errcode) {
        case kErrcodeTooFrequent: ZUVProgressHUD::showErrorMessageWithStatus(kTooFrequentToast); break;
        case kErrcodePhoneTaken: ZUVProgressHUD::showErrorMessageWithStatus(kPhoneTakenToast); break;
        case kErrcodeWrongCode: ZUVProgressHUD::showErrorMessageWithStatus(kWrongCodeToast); break;
        case kErrcodeUnknownUser: ZUVProgressHUD::showErrorMessageWithStatus(kUnknownUserToast); break;
        default: break;
    }
    resetTimerWithStateTitle(kSendCodeTitle);
}

// --- Finishing.

void ZUVSecondFindPasswordController::finishBtnAction() {
    std::string password = changePassword_->text();
    const char* refusal = nullptr;
    if (verifyCodeTextField_->text().empty()) refusal = kCodeEmptyToast;
    else if (password.empty()) refusal = kPasswordEmptyToast;
    else if (UTF16::length(password) < kSecondStepPasswordMinimumLength) refusal = kPasswordLengthToast;
    else if (password != ensureNewPassword_->text()) refusal = kPasswordMismatchToast;
    if (refusal) {
        ZUVProgressHUD::showErrorMessageWithStatus(refusal);
        return;
    }
    view()->endEditing(true);
    ZUVProgressHUD::showProgressWithStatusInView(kWaitStatus, view());
    // Both paths receive the MD5 digest in place of the typed text, so the two requests must go on
    // using the same form.
    if (isBindPhone) bindThePhone(Common::md5(password));
    else changeThePassword(Common::md5(password));
}

void ZUVSecondFindPasswordController::changeThePassword(const std::string& digest) {
    Json parameters = {{"phone", phoneNum}, {"pwd", digest}, {"code", verifyCodeTextField_->text()}};
    std::weak_ptr<ZUVSecondFindPasswordController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kChangePasswordKey, parameters,
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto screen = weak.lock();
            if (!screen) return;
            if (!exchanged || !result) {
                // `result` may be null here, so both values are guarded before they are logged.
                Log::error("errorCode = {}, errorMsg = {}", result ? result->errcode : 0,
                           result ? JsonValue::stringValue(result->errmsg) : std::string());
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus(kRequestFailedToast);
                return;
            }
            if (!result->success) {
                // No dismissal of the progress is needed before this call, since
                // `handleRequestResult` begins with it.
                screen->handleRequestResult(result->errcode);
                return;
            }
            ZUVProgressHUD::dismissProgress();
            ZUVProgressHUD::showSuccessMessageWithStatus(kResetToast);
            // Success leaves the whole flow, the phone number step included, and returns to the
            // bottom of the navigation stack.
            if (auto navigation = screen->navigationController()) navigation->popToRootViewControllerAnimated(true);
        });
}

void ZUVSecondFindPasswordController::bindThePhone(const std::string& digest) {
    ZUVProgressHUD::showProgressWithStatus(kBindingStatus);
    std::weak_ptr<ZUVSecondFindPasswordController> weak = self();
    // The success callback keeps its own copy of the number, so it can record the phone even after
    // this screen has gone; only the pop needs the screen. The record is updated before the pop,
    // so the new number is in place when the earlier page returns.
    std::string phone = phoneNum;
    ZUVAccountBoundManager::defaultManager()->bindPhoneNumber(
        phone, verifyCodeTextField_->text(), digest,
        [weak, phone] {
            ZUVProgressHUD::dismissProgress();
            if (auto myself = ZUVPersonInfo::getMyself()) myself->phone = phone;
            if (auto screen = weak.lock()) screen->popAfterBinding();
        },
        [](int64_t errorCode, int64_t, bool transportFailed) {
            ZUVProgressHUD::dismissProgress();
            // The transport flag is tested first, because without a reply the error code says
            // nothing useful. Then a wrong code has its own toast, and the remaining errors share
            // the one for a phone bound elsewhere. This path leaves the count-down running.
            const char* toast = transportFailed                 ? kRequestFailedToast
                                : errorCode == kErrcodeWrongCode ? kWrongBindCodeToast
                                                                 : kPhoneBoundElsewhereToast;
            ZUVProgressHUD::showErrorMessageWithStatus(toast);
        });
}

void ZUVSecondFindPasswordController::popAfterBinding() {
    auto navigation = navigationController();
    if (!navigation) return;
    // Back to the binding page that started the flow; without one, to the
    // root rather than to some unrelated screen.
    const auto& stack = navigation->viewControllers();
    // Searches from the top of the stack down, so with two binding pages the nearer one is chosen.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (std::dynamic_pointer_cast<ZUVBoundAccountController>(*it)) {
            navigation->popToViewController(*it, true);
            // Returning at once also matters because the pop can change the stack the iterator
            // walks over.
            return;
        }
    }
    navigation->popToRootViewControllerAnimated(true);
}
