/*
 * Lays out a form of three fields and drives two server requests from it: one for an SMS code and
 * one that creates the account. Control comes in by action name: the buttons, the fields, the
 * timer and the notification centre each name a handler that lookupAction resolves. downCount_ and
 * the weak verifyTimer_ are the count-down's shared state, set by getVerifyCode and run down by
 * countDownTick. handleRegisterReply passes the phone and password of a created account to the
 * sign-in service, whose success notification comes back to loginSuccess. buildRows has to run
 * before buildButtons, which attaches to the password row.
 */
#include "UI/Account/ZUVRegisterViewController.h"

#include <cstdio>

#include "App/Web/ZUVWebViewController.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"
#include "Settings.h"
#include "UI/Account/ZUVAccountScreen.h"
#include "UI/Account/ZUVLoginController.h"
#include "UI/Account/ZUVLoginService.h"
#include "UINavigationController.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kRegisterPageBackground = 0xF5F5F5;
constexpr uint32_t kRegisterRowBorderColor = 0xE8E8E8;
constexpr double kRegisterSideInset = 15;
constexpr double kRegisterFirstRowTop = 15;
// The gap lets the page background show between two white rows as a thin line, so no separator
// views are needed.
constexpr double kRegisterRowGap = 0.5;
constexpr double kRegisterFieldFontSize = 16;
constexpr double kRegisterCodeButtonWidth = 100;
constexpr double kRegisterCodeButtonFontSize = 14;
constexpr double kRegisterCreateTop = 30;
constexpr double kRegisterCreateHeight = 44;
constexpr double kRegisterProtocolTop = 15;
constexpr double kRegisterProtocolHeight = 20;
constexpr double kRegisterProtocolFontSize = 12;
// The lower bound is checked when the account is created, while the upper one of 16 is held during
// typing by kPasswordPattern.
constexpr size_t kRegisterPasswordMinimumLength = 6;
constexpr size_t kRegisterPhoneLength = 11;
// The agreement title's last six characters, the link.
constexpr NSRange kRegisterProtocolLinkRange{10, 6};

}  // namespace

ZUVRegisterViewController::~ZUVRegisterViewController() {
    if (auto timer = verifyTimer_.lock()) timer->invalidate();
    // The observer is named by its plain pointer because shared_from_this() throws once the last
    // owner is gone, which is the case in a destructor.
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

// shared_from_this() gives a base-class pointer, so the cast restores this type. It needs an
// object already owned by a shared_ptr, so it can't be used in a constructor or the destructor.
std::shared_ptr<ZUVRegisterViewController> ZUVRegisterViewController::self() {
    return std::static_pointer_cast<ZUVRegisterViewController>(shared_from_this());
}

bool ZUVRegisterViewController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Each name has to match, colon included, the string given to addTarget, the timer or
    // AddNotificationObserver. A name not found here goes on to the base class.
    static const ActionTable<ZUVRegisterViewController> actions{
        {"getVerifyCode:", &ZUVRegisterViewController::getVerifyCode},
        {"createAccountButton:", &ZUVRegisterViewController::createAccountButton},
        {"registerProtocolBtn:", &ZUVRegisterViewController::registerProtocolBtn},
        {"countDownTick", &ZUVRegisterViewController::countDownTick},
        {"textFieldChanged:", &ZUVRegisterViewController::textFieldChanged},
        {"loginSuccess:", &ZUVRegisterViewController::loginSuccess},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVRegisterViewController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    // The rows start under the navigation bar, whatever its style.
    setEdgesForExtendedLayout(UIRectEdgeNone);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kRegisterPageBackground));
    setTitle(kTitle);
    buildRows();
    buildButtons();
    // Registered once per loaded view and taken back in loginSuccess or, if no sign-in happens, in
    // the destructor.
    AddNotificationObserver(shared_from_this(), "loginSuccess:", ZUVLoginService::kLoginSuccessNotification);
}

void ZUVRegisterViewController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    // Done at each appearance, so the bar is back even when the page before this one had hidden
    // it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
}

void ZUVRegisterViewController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    view()->endEditing(true);
}

// --- Building the screen.

std::shared_ptr<UIView> ZUVRegisterViewController::addRow(const std::shared_ptr<UIView>& above, double height) {
    auto page = view();
    auto row = UIView::create();
    row->setBackgroundColor(UIColor::whiteColor());
    // The row joins the page before it gets constraints, because they tie it to the page and to
    // the row above, and such views need a common ancestor.
    page->addSubview(row);
    row->mas_makeConstraints([&](ConstraintMaker& make) {
        // A null `above` marks the first row. With a height of 50 the three rows would start at
        // 15, 65.5 and 116: each top is the previous bottom plus the 0.5 gap.
        if (above) make.top.equalTo(above->mas_bottom()).offset(kRegisterRowGap);
        else make.top.equalTo(page).offset(kRegisterFirstRowTop);
        (make.left | make.right).equalTo(page);
        make.height.equalTo(height);
    });
    return row;
}

void ZUVRegisterViewController::setUpField(const std::shared_ptr<UITextField>& field, const std::string& placeholder) {
    field->setFont(MakeSystemFont(kRegisterFieldFontSize));
    field->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    field->setPlaceholder(placeholder);
    field->setClearButtonMode(UITextFieldViewModeWhileEditing);
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    // All three fields share one handler, which tells them apart by the sender. A field set up
    // without this call would get no pattern check.
    field->addTarget(shared_from_this(), "textFieldChanged:", UIControlEventEditingChanged);
}

void ZUVRegisterViewController::buildRows() {
    double rowHeight = ZUVAccountScreen::fieldRowHeight(125, 50);

    phoneFatherView_ = addRow(nullptr, rowHeight);
    phoneTextFiled_ = UITextField::create();
    setUpField(phoneTextFiled_, "请输入手机号码");
    phoneTextFiled_->setKeyboardType(UIKeyboardTypeNumberPad);
    phoneFatherView_->addSubview(phoneTextFiled_);
    phoneTextFiled_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.edges.equalTo(phoneFatherView_).insets(UIEdgeInsetsMake(0, kRegisterSideInset, 0, kRegisterSideInset));
    });

    auto codeRow = addRow(phoneFatherView_, rowHeight);
    // The button is made and placed before the code field, because the field's right edge is tied
    // to the button's left edge.
    verifyCodeBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    verifyCodeBtn_->titleLabel()->setFont(MakeSystemFont(kRegisterCodeButtonFontSize));
    setCodeButtonTitle(kCodeTitle, kActiveColor);
    verifyCodeBtn_->addTarget(shared_from_this(), "getVerifyCode:", UIControlEventTouchUpInside);
    codeRow->addSubview(verifyCodeBtn_);
    verifyCodeBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(codeRow);
        make.right.equalTo(codeRow).offset(-kRegisterSideInset);
        make.width.equalTo(kRegisterCodeButtonWidth);
    });
    verifyCodeTextFiled_ = UITextField::create();
    setUpField(verifyCodeTextFiled_, "请输入验证码");
    verifyCodeTextFiled_->setKeyboardType(UIKeyboardTypeNumberPad);
    codeRow->addSubview(verifyCodeTextFiled_);
    verifyCodeTextFiled_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.bottom).equalTo(codeRow);
        make.left.equalTo(codeRow).offset(kRegisterSideInset);
        // On a page 320 wide the button spans 205 to 305 and the field 15 to 190, so the field
        // takes whatever width the fixed button leaves.
        make.right.equalTo(verifyCodeBtn_->mas_left()).offset(-kRegisterSideInset);
    });

    auto passwordRow = addRow(codeRow, rowHeight);
    passwordTextField_ = ZUVTextFiled::create();
    setUpField(passwordTextField_, "请设置6-16位密码");
    passwordTextField_->setSecureTextEntry(true);
    passwordRow->addSubview(passwordTextField_);
    passwordTextField_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.edges.equalTo(passwordRow).insets(UIEdgeInsetsMake(0, kRegisterSideInset, 0, kRegisterSideInset));
    });
}

void ZUVRegisterViewController::buildButtons() {
    auto page = view();
    // The row is not kept in a member, so it is found again as the password field's superview.
    // This is null unless buildRows has already added the field.
    auto passwordRow = passwordTextField_->superview();
    createAccountBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    createAccountBtn_->setBackgroundColor(UIColor::whiteColor());
    createAccountBtn_->setTitle(kCreateTitle, UIControlStateNormal);
    createAccountBtn_->titleLabel()->setFont(MakeSystemFont(17));
    createAccountBtn_->layer()->setCornerRadius(5);
    createAccountBtn_->layer()->setBorderWidth(0.5);
    createAccountBtn_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kRegisterRowBorderColor));
    createAccountBtn_->addTarget(shared_from_this(), "createAccountButton:", UIControlEventTouchUpInside);
    // The button starts active although the fields are empty; createAccountButton checks the phone
    // and password itself on each tap.
    setCreateButtonActive(true);
    page->addSubview(createAccountBtn_);
    createAccountBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(passwordRow->mas_bottom()).offset(kRegisterCreateTop);
        make.left.equalTo(page).offset(kRegisterSideInset);
        make.right.equalTo(page).offset(-kRegisterSideInset);
        make.height.equalTo(kRegisterCreateHeight);
    });

    registProtocolBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    registProtocolBtn_->titleLabel()->setFont(MakeSystemFont(kRegisterProtocolFontSize));
    // The title's first ten characters are plain text and the six from index 10, brackets
    // included, are the link. Rewording the title means adjusting the range too. The whole button
    // reacts to a tap, not just the link's characters.
    registProtocolBtn_->setAttributedTitle(
        NSMutableAttributedString_Extention::attributeString(kProtocolTitle, MakeSystemFont(kRegisterProtocolFontSize),
                                                             kRegisterProtocolLinkRange, kActiveColor, kInactiveColor),
        UIControlStateNormal);
    registProtocolBtn_->addTarget(shared_from_this(), "registerProtocolBtn:", UIControlEventTouchUpInside);
    page->addSubview(registProtocolBtn_);
    registProtocolBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(createAccountBtn_->mas_bottom()).offset(kRegisterProtocolTop);
        make.centerX.equalTo(page);
        make.height.equalTo(kRegisterProtocolHeight);
    });
}

void ZUVRegisterViewController::setCodeButtonTitle(const std::string& title, uint32_t color) {
    verifyCodeBtn_->setTitle(title, UIControlStateNormal);
    verifyCodeBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(color), UIControlStateNormal);
}

void ZUVRegisterViewController::setCreateButtonActive(bool active) {
    createAccountBtn_->setTitleColor(UIColor_Extend::colorWithRGBHex(active ? kActiveColor : kInactiveColor),
                                     UIControlStateNormal);
    // The button is blocked through user interaction rather than the disabled control state, so it
    // stays in the normal state and the title colour set above is what shows the difference.
    createAccountBtn_->setUserInteractionEnabled(active);
}

// --- Input.

void ZUVRegisterViewController::textFieldChanged(const NSObjectPtr& sender) {
    if (sender == phoneTextFiled_) {
        // Trimming works from the end, so a pasted "138-1234" shrinks to "138": everything from
        // the first unfit character on is lost. The three patterns also match empty text, so there
        // is always a point at which the trimming can stop.
        Common::textFieldValue(phoneTextFiled_, kPhonePattern);
    } else if (sender == verifyCodeTextFiled_) {
        Common::textFieldValue(verifyCodeTextFiled_, kCodePattern);
    } else if (sender == passwordTextField_) {
        // Trimming comes first because the test below reads the password as it is afterwards: a
        // lone "-" is removed and counts as empty.
        Common::textFieldValue(passwordTextField_, kPasswordPattern);
        // With both other fields empty the button keeps its state.
        if (!phoneTextFiled_->text().empty() || !verifyCodeTextFiled_->text().empty())
            setCreateButtonActive(!passwordTextField_->text().empty());
    }
}

bool ZUVRegisterViewController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

// --- The SMS code and its count-down.

void ZUVRegisterViewController::getVerifyCode(const NSObjectPtr& sender) {
    // This is stricter than the check in createAccountButton, which looks at the length alone:
    // "23800000000" has eleven digits but gets no code, as it does not start with 1.
    if (!Common::matchTheWholeString(phoneTextFiled_->text(), kCodePhonePattern)) {
        ZUVProgressHUD::showErrorMessageWithStatus(kInvalidPhoneToast);
        if (auto button = std::dynamic_pointer_cast<UIView>(sender)) button->setUserInteractionEnabled(true);
        return;
    }
    // The count is set before the timer check, so a call during a running count-down puts it back
    // to 60 but starts no second timer and sends no second request.
    downCount_ = kCountDownSeconds;
    if (verifyTimer()) return;
    // The button stays blocked until countDownTick reaches its end. Its title changes with the
    // first tick, one second from now.
    verifyCodeBtn_->setUserInteractionEnabled(false);
    verifyTimer_ = NSTimer::scheduledTimerWithTimeInterval(1, shared_from_this(), "countDownTick", Value(), true);
    verifyCodeTextFiled_->setText("");
    sendCodeRequest();
}

void ZUVRegisterViewController::sendCodeRequest() {
    Json parameters = {{"phone", phoneTextFiled_->text()}, {"type", kCodeTypeRegister}};
    // The reply holds the screen weakly, so a pending request does not keep a closed screen alive;
    // a reply that finds it gone is dropped.
    std::weak_ptr<ZUVRegisterViewController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kSendCodeKey, parameters,
        [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto screen = weak.lock();
            if (!screen) return;
            if (exchanged && result && result->success) return;
            // A transport failure has no server code and is passed on as 0, which shows no toast
            // but is still tracked.
            screen->handleByErrorCode(exchanged && result ? result->errcode : 0);
        });
}

void ZUVRegisterViewController::countDownTick() {
    // The value before the decrement decides. The first tick sees 60 and shows 59, the 59th sees 2
    // and shows 1, and the 60th sees 1 and ends the count-down, so 0 is not displayed.
    int64_t before = downCount_;
    --downCount_;
    if (before > 1) {
        char title[64];
        std::snprintf(title, sizeof title, kCountDownFormat, static_cast<int>(downCount_));
        setCodeButtonTitle(title, kInactiveColor);
        return;
    }
    if (auto timer = verifyTimer_.lock()) timer->invalidate();
    // verifyTimer() has to answer null from here on, even if something still owns the stopped
    // timer; otherwise the next tap would return early in getVerifyCode without sending a request.
    verifyTimer_.reset();
    verifyCodeBtn_->setUserInteractionEnabled(true);
    setCodeButtonTitle(kCodeAgainTitle, kActiveColor);
}

// --- Creating the account.

void ZUVRegisterViewController::createAccountButton() {
    // Both values are read once, at the tap. The later sign-in uses these copies, so edits made
    // while the request runs can't make it differ from the registered account.
    std::string phone = phoneTextFiled_->text();
    std::string password = passwordTextField_->text();
    // The checks run in order and the first failure alone is reported. The SMS code is not among
    // them: it is sent as typed, even when empty.
    if (UTF16::length(phone) != kRegisterPhoneLength) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPhoneFormatToast);
        return;
    }
    if (NSString_Extension::isEmptyString(password)) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPasswordEmptyToast);
        return;
    }
    if (UTF16::length(password) < kRegisterPasswordMinimumLength) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPasswordShortToast);
        return;
    }
    // Shown only after the checks, so the early returns above have no HUD to take down. From here
    // each branch of the reply handler has to see that it ends.
    ZUVProgressHUD::showProgressWithStatusInView(kRegisteringStatus, view());
    Json parameters = {{"phone", phone}, {"pwd", Common::md5(password)}, {"code", verifyCodeTextFiled_->text()}};
    // The closure keeps the plain password beside the weak screen because loginWithPhone makes the
    // MD5 itself; handing it the digest would hash twice.
    std::weak_ptr<ZUVRegisterViewController> weak = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kRegisterKey, parameters,
        [weak, phone, password](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                const std::shared_ptr<NSError>&) {
            if (auto screen = weak.lock()) screen->handleRegisterReply(exchanged, result, phone, password);
        });
    view()->endEditing(true);
}

void ZUVRegisterViewController::handleRegisterReply(bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                    const std::string& phone, const std::string& password) {
    // No usable reply came, so there may be no error code: a result that exists supplies its own,
    // otherwise 0 is tracked.
    if (!exchanged || !result) {
        // The loading HUD would otherwise spin on with nothing left to end it.
        ZUVProgressHUD::dismissProgress();
        ZUVProgressHUD::showErrorMessageWithStatus(kServerFailedToast);
        trackRegisterFailure(result ? result->errcode : 0);
        return;
    }
    if (!result->success) {
        handleByErrorCode(result->errcode);
        return;
    }
    // The uid serves only the event below; the sign-in that follows works from the phone and
    // password.
    int64_t uid = JsonValue::integerValue(JsonValue::member(result->dataOriginal(), "uid"));
    ZUVStatisticData::defaltStat()->trackEvent(kRegisterEvent, std::to_string(uid), Json{{"s0007", "0"}});
    // The sign-in service ends the HUD and tells the outcome.
    ZUVLoginService::shareInstance()->loginWithPhone(phone, password);
}

void ZUVRegisterViewController::handleByErrorCode(int64_t errcode) {
    // Runs before the toast so that the loading HUD is gone for every code, including those that
    // show no message.
    ZUVProgressHUD::dismissProgress();
    switch (errcode) {
        case kErrcodeTooFrequent: ZUVProgressHUD::showErrorMessageWithStatus(kTooFrequentToast); break;
        case kErrcodeWrongCode: ZUVProgressHUD::showErrorMessageWithStatus(kWrongCodeToast); break;
        case kErrcodePhoneTaken: ZUVProgressHUD::showErrorMessageWithStatus(kPhoneTakenToast); break;
        // Other codes, 0 included, end without a toast and leave only the tracked event.
        default: break;
    }
    trackRegisterFailure(errcode);
}

void ZUVRegisterViewController::trackRegisterFailure(int64_t errcode) {
    // Uses the same event as a successful registration, with "0" in place of the uid. The "s0009"
    // entry carrying the error code is what sets a failure apart, and refused code requests are
    // recorded here too.
    ZUVStatisticData::defaltStat()->trackEvent(kRegisterEvent, "0", Json{{"s0007", "0"}, {"s0009", errcode}});
}

// --- Signed in, leaving, the agreement.

void ZUVRegisterViewController::loginSuccess() {
    // The notification answers any successful sign-in, not just one begun here, so the HUD is
    // taken down whatever led to it.
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::showSuccessMessageWithStatus(kSignedInToast);
    // The screen can outlive its dismissal while the count-down timer holds it. Without this step
    // a later sign-in would show the toast and ask for a dismissal again.
    RemoveNotificationObserver(static_cast<const NSObject*>(this), ZUVLoginService::kLoginSuccessNotification);
    // Closes a presented navigation controller; the app's main one is not
    // presented and stays as it is.
    if (auto navigation = navigationController()) navigation->dismissViewControllerAnimated(true);
}

bool ZUVRegisterViewController::shouldPopEnabledInNavigationController(ZUVBaseNavigationController& navigation) {
    const auto& stack = navigation.viewControllers();
    std::shared_ptr<UIViewController> below;
    // Starts at 1 because the bottom controller has nothing beneath it. For a stack of sign-in
    // page and this screen, i = 1 makes `below` the sign-in page and no cancel is posted. If this
    // screen is at the bottom or not in the stack, `below` stays null, the cast fails and the
    // cancel goes out.
    for (size_t i = 1; i < stack.size(); ++i)
        if (stack[i].get() == this) below = stack[i - 1];
    if (!std::dynamic_pointer_cast<ZUVLoginController>(below))
        PostNotification(ZUVLoginService::kLoginCancelNotification);
    return true;
}

void ZUVRegisterViewController::registerProtocolBtn() {
    std::string base = Settings::sharedSettings()->secret(SettingsKey::webSiteBase);
    auto navigation = navigationController();
    // Without a base address there is no page to load, and without a navigation controller nowhere
    // to push it, so the tap then does nothing.
    if (base.empty() || !navigation) return;
    auto page = ZUVWebViewController::create();
    page->loadUrl(NSURL_Encode::URLWithEncodeString(base + kProtocolPagePath));
    page->setTitle(kProtocolPageTitle);
    navigation->pushViewController(page, true);
}
