/*
 * Builds the sign-in page and hands each way of signing in to the login service. The builders make
 * the views and keep handles to constraints whose distances are still open; configViewConstraint
 * then fills them in for the screen class, so it has to run after all builders. The service's
 * calls return nothing that is used here: success arrives as a notification, which closes the
 * page. The social buttons raise the shared sign-in flag before calling the service, and the close
 * button lowers it.
 */
#include "UI/Account/ZUVLoginController.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "NSNotificationCenter.h"
#include "SocialPlatform.h"
#include "UI/Account/ZUVAccountScreen.h"
#include "UI/Account/ZUVLogin.h"
#include "UI/Account/ZUVLoginRegisterStoryboard.h"
#include "UI/Account/ZUVLoginService.h"
#include "UIApplication.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

constexpr uint32_t kSignInRed = 0xE6453C;
constexpr uint32_t kSignInLinkColor = 0x666666;
constexpr uint32_t kSignInHintColor = 0x999999;
constexpr double kSignInSideInset = 15;
constexpr double kSignInCloseSize = 44;
constexpr double kSignInCloseTop = 20;
constexpr double kSignInLogoSize = 105;
constexpr double kSignInFieldFontSize = 16;
constexpr double kSignInLineHeight = 0.5;
constexpr double kSignInLoginButtonHeight = 40;
constexpr double kSignInLinkRowHeight = 25;
constexpr double kSignInLinkFontSize = 14;
constexpr double kSignInOtherTitleHeight = 20;
constexpr double kSignInOtherTitleWidth = 130;
constexpr double kSignInSocialButtonSize = 60;

// The layout the page has on the 667 and 736 point phones.
struct SignInPageMetrics {
    // These values are distances in points. A screen class in configViewConstraint overrides only
    // the ones it names, so changing a default also moves the classes that leave it alone:
    // Phone568, for example, still takes passwordTop 15 and qqTop 25 from here.
    double logoTop = 90;
    double logoSide = 135;
    double phoneTop = 50;
    double passwordTop = 15;
    double loginTop = 30;
    double registerForgetTop = 15;
    double otherLoginBottom = 130;
    double qqTop = 25;
    // buildOtherLogin reads this gap from its own default object for the WeChat view, while
    // configViewConstraint applies it to the Weibo button. A value set for one screen class there
    // would therefore move the Weibo side only.
    double socialGap = 45;
};

}  // namespace

ZUVLoginController::~ZUVLoginController() {
    // Drops every observation of this object at once, which covers a page closed without a
    // successful sign-in, where loginSuccess never removed its own.
    NSNotificationCenter::defaultCenter()->removeObserver(static_cast<const NSObject*>(this));
}

std::shared_ptr<ZUVLoginController> ZUVLoginController::self() {
    return std::static_pointer_cast<ZUVLoginController>(shared_from_this());
}

bool ZUVLoginController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The strings must match those given to addTarget and AddNotificationObserver. Handlers that
    // take the sender and handlers that take nothing can share the table.
    static const ActionTable<ZUVLoginController> actions{
        {"loginBtn:", &ZUVLoginController::loginBtn},
        {"registerBtn:", &ZUVLoginController::registerBtn},
        {"forgetPasswordBtn:", &ZUVLoginController::forgetPasswordBtn},
        {"qqLoginBtn:", &ZUVLoginController::qqLoginBtn},
        {"weChatLoginBtn:", &ZUVLoginController::weChatLoginBtn},
        {"weiBoLoginBtn:", &ZUVLoginController::weiBoLoginBtn},
        {"closeLoginBtn:", &ZUVLoginController::closeLoginBtn},
        {"phoneTextChanged:", &ZUVLoginController::phoneTextChanged},
        {"loginSuccess:", &ZUVLoginController::loginSuccess},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVLoginController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The order matters, since each builder pins its views to earlier ones: the fields hang from
    // the top view, the buttons from the password row, and the social area takes its sides from
    // the phone row.
    buildTopArea();
    buildFields();
    buildButtons();
    buildOtherLogin();
    configViewConstraint();

    phoneNumTextFiled_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    passwordTextFiled_->setClearButtonMode(UITextFieldViewModeWhileEditing);
    phoneNumTextFiled_->setKeyboardType(UIKeyboardTypeNumberPad);
    phoneNumTextFiled_->addTarget(shared_from_this(), "phoneTextChanged:", UIControlEventEditingChanged);
    AddNotificationObserver(shared_from_this(), "loginSuccess:", ZUVLoginService::kLoginSuccessNotification);
}

void ZUVLoginController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    // The status bar style belongs to the whole application, not to this page, so
    // viewWillDisappear has to put light content back or the next page would inherit this style.
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleDefault, false);
}

void ZUVLoginController::viewWillDisappear(bool animated) {
    ZUVBaseViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

void ZUVLoginController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    // A touch on the bare page hides the HUD as well as the keyboard. It does not stop a sign-in
    // already handed to the service, which can still succeed and close the page.
    ZUVProgressHUD::dismissProgress();
    view()->endEditing(true);
}

// --- Building the page.

void ZUVLoginController::buildTopArea() {
    auto page = view();
    topView_ = UIView::create();
    page->addSubview(topView_);
    logoView_ = UIImageView::createWithImage(UIImage::imageNamed("login_logo"));
    logoView_->setContentMode(UIViewContentModeScaleAspectFit);
    topView_->addSubview(logoView_);
    logoView_->mas_makeConstraints([&](ConstraintMaker& make) {
        // The handles taken here and in the other builders start without an offset;
        // configViewConstraint sets the real distance later.
        logoTopConstraint_ = make.top.equalTo(topView_);
        logoLeft_ = make.left.equalTo(topView_);
        logoRight_ = make.right.equalTo(topView_);
        // Weaker than the required left and right edges, so normally the side insets decide the
        // size: with 135 on each side a 375 point page leaves 105 points for the logo and a 320
        // point page leaves 50. This width wins only where configViewConstraint raises it.
        logoWidth_ = make.width.equalTo(kSignInLogoSize).priority(UILayoutPriorityDefaultHigh);
        make.centerX.equalTo(topView_);
        make.height.equalTo(logoView_->mas_width());
    });
    topView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.top | make.left | make.right).equalTo(page);
        // The top view has no height of its own and ends where the logo ends. With a logo top of
        // 90 and a logo of 105 points it is 195 high, and the phone row is measured from there.
        make.bottom.equalTo(logoView_->mas_bottom());
    });

    closeBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    closeBtn_->setImage(UIImage::imageNamed("login_close"), UIControlStateNormal);
    closeBtn_->addTarget(shared_from_this(), "closeLoginBtn:", UIControlEventTouchUpInside);
    // Added after the top view, which it overlaps, so that it lies above it and gets the touches.
    page->addSubview(closeBtn_);
    closeBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(page).offset(5);
        make.top.equalTo(page).offset(kSignInCloseTop);
        make.size.equalTo(CGSizeMake(kSignInCloseSize, kSignInCloseSize));
    });
}

std::shared_ptr<UIView> ZUVLoginController::addFieldRow(const std::shared_ptr<UITextField>& field,
                                                        const std::string& placeholder,
                                                        std::shared_ptr<UIView>* bottomLine) {
    // Makes a row that the field fills completely, with a hairline along its bottom edge. The row
    // comes back without position or height, which the caller must constrain. bottomLine must not
    // be null, as the line is written through it for later recolouring.
    auto row = UIView::create();
    view()->addSubview(row);
    field->setFont(MakeSystemFont(kSignInFieldFontSize));
    field->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    field->setPlaceholder(placeholder);
    // The page is the delegate of both fields; without this the focus callbacks that recolour the
    // lines would not arrive.
    field->setDelegate(std::static_pointer_cast<UITextFieldDelegate>(self()));
    row->addSubview(field);
    field->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(row); });

    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineIdleColor));
    // Added after the field, so the hairline is drawn over the field's lower edge.
    row->addSubview(line);
    line->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(row);
        make.height.equalTo(kSignInLineHeight);
    });
    *bottomLine = line;
    return row;
}

void ZUVLoginController::buildFields() {
    auto page = view();
    phoneNumTextFiled_ = UITextField::create();
    phoneFatherView_ = addFieldRow(phoneNumTextFiled_, "请输入手机号码", &phoneBottomLine_);
    phoneFatherView_->mas_makeConstraints([&](ConstraintMaker& make) {
        phoneTopConstraint_ = make.top.equalTo(topView_->mas_bottom());
        make.left.equalTo(page).offset(kSignInSideInset);
        make.right.equalTo(page).offset(-kSignInSideInset);
        // Zero is only a start: configViewConstraint gives this handle the row height of the
        // screen. The password row copies its height from this row, so the one handle sizes both.
        phoneHeight_ = make.height.equalTo(0);
    });

    passwordTextFiled_ = ZUVTextFiled::create();
    passwordTextFiled_->setSecureTextEntry(true);
    passwordFatherView_ = addFieldRow(passwordTextFiled_, "请输入密码", &passwordBottomLine_);
    passwordFatherView_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Measured from the bottom of the phone row, so the phone row's own top distance shifts
        // everything down to the links below the login button.
        passwordTopConstraints_ = make.top.equalTo(phoneFatherView_->mas_bottom());
        (make.left | make.right | make.height).equalTo(phoneFatherView_);
    });
}

void ZUVLoginController::buildButtons() {
    auto page = view();
    loginBtn_ = UIButton::buttonWithType(UIButtonTypeCustom);
    loginBtn_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kSignInRed));
    loginBtn_->setTitle("登录", UIControlStateNormal);
    loginBtn_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    loginBtn_->titleLabel()->setFont(MakeSystemFont(17));
    loginBtn_->layer()->setCornerRadius(5);
    loginBtn_->setClipsToBounds(true);
    loginBtn_->addTarget(shared_from_this(), "loginBtn:", UIControlEventTouchUpInside);
    page->addSubview(loginBtn_);
    loginBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        // The sides are copied from the phone row, which keeps the 15 point inset in one place.
        loginBtnTopConstraints_ = make.top.equalTo(passwordFatherView_->mas_bottom());
        (make.left | make.right).equalTo(phoneFatherView_);
        make.height.equalTo(kSignInLoginButtonHeight);
    });

    // Returns the button already added to the page but without constraints; no width is set later
    // either, so each link is as wide as its title.
    auto linkButton = [&](const std::string& title, const std::string& action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor_Extend::colorWithRGBHex(kSignInLinkColor), UIControlStateNormal);
        button->titleLabel()->setFont(MakeSystemFont(kSignInLinkFontSize));
        button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
        page->addSubview(button);
        return button;
    };
    registerBtn_ = linkButton("快速注册", "registerBtn:");
    registerBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        registerForgetTopConstraint_ = make.top.equalTo(loginBtn_->mas_bottom());
        make.left.equalTo(loginBtn_);
        make.height.equalTo(kSignInLinkRowHeight);
    });
    forgetPasswordBtn_ = linkButton("忘记密码?", "forgetPasswordBtn:");
    forgetPasswordBtn_->mas_makeConstraints([&](ConstraintMaker& make) {
        // Follows the register button's top, so the single handle registerForgetTopConstraint_
        // moves both links.
        make.top.equalTo(registerBtn_);
        make.right.equalTo(loginBtn_);
        make.height.equalTo(kSignInLinkRowHeight);
    });
}

// The button is returned without constraints, and the caller must place it. The parent is a
// parameter because the WeChat button sits in a view of its own, while the other two go straight
// onto the page.
std::shared_ptr<UIButton> ZUVLoginController::addSocialButton(const std::shared_ptr<UIView>& parent,
                                                             const std::string& image, const std::string& action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setImage(UIImage::imageNamed(image), UIControlStateNormal);
    button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
    parent->addSubview(button);
    return button;
}

void ZUVLoginController::buildOtherLogin() {
    auto page = view();
    // The title row: a grey text between two hairlines.
    otherLoginView_ = UIView::create();
    page->addSubview(otherLoginView_);
    otherLoginView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(phoneFatherView_);
        // The social area is anchored to the bottom of the page, not to the links above it. With
        // the defaults the title ends 130 points above the bottom, the buttons start 25 lower and
        // are 60 high, which leaves 45 points beneath them.
        otherLoginBottomConstraint_ = make.bottom.equalTo(page);
        make.height.equalTo(kSignInOtherTitleHeight);
    });
    auto title = UILabel::create();
    title->setText("使用第三方账号登录");
    title->setFont(MakeSystemFont(12));
    title->setTextColor(UIColor_Extend::colorWithRGBHex(kSignInHintColor));
    title->setTextAlignment(NSTextAlignmentCenter);
    otherLoginView_->addSubview(title);
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.centerX | make.top | make.bottom).equalTo(otherLoginView_);
        make.width.equalTo(kSignInOtherTitleWidth);
    });
    // Each hairline runs from the row's outer edge to the title. On a 375 point page the row is
    // 345 wide and the title 130, so each line gets 107.5 points.
    for (bool left : {true, false}) {
        auto line = UIView::create();
        line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kLineIdleColor));
        otherLoginView_->addSubview(line);
        line->mas_makeConstraints([&](ConstraintMaker& make) {
            make.centerY.equalTo(otherLoginView_);
            make.height.equalTo(kSignInLineHeight);
            if (left) {
                make.left.equalTo(otherLoginView_);
                make.right.equalTo(title->mas_left());
            } else {
                make.left.equalTo(title->mas_right());
                make.right.equalTo(otherLoginView_);
            }
        });
    }

    SignInPageMetrics metrics;
    auto buttonSize = CGSizeMake(kSignInSocialButtonSize, kSignInSocialButtonSize);
    qqButton_ = addSocialButton(page, "qqlogo", "qqLoginBtn:");
    qqButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        qqTopConstraint_ = make.top.equalTo(otherLoginView_->mas_bottom());
        make.size.equalTo(buttonSize);
        // Two rival positions for the QQ button: centring at 999 beats the left edge at low
        // priority, so it starts centred. Neither is required, which lets
        // congigThirdpartyConstraint change the winner by priority alone.
        qqMiddleConstraint_ = make.centerX.equalTo(page).priority(999);
        qqleftToFatherView_ = make.left.equalTo(page).priority(UILayoutPriorityDefaultLow);
    });
    // The container is what gets hidden when WeChat is not installed, taking its button with it.
    // Nothing else is pinned to it, so hiding it leaves no other view without a position.
    wechatLoginView_ = UIView::create();
    page->addSubview(wechatLoginView_);
    wechatLoginView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(qqButton_);
        make.size.equalTo(buttonSize);
        // The gap is negative because the view lies to the left of the QQ button. On a 375 point
        // page that button starts at 157.5, so this view spans 52.5 to 112.5.
        make.right.equalTo(qqButton_->mas_left()).offset(-metrics.socialGap);
    });
    weChatButton_ = addSocialButton(wechatLoginView_, "wechat", "weChatLoginBtn:");
    weChatButton_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(wechatLoginView_); });
    weiboButton_ = addSocialButton(page, "weibo", "weiBoLoginBtn:");
    weiboButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(qqButton_);
        make.size.equalTo(buttonSize);
        weiboLeftToQQTrailing_ = make.left.equalTo(qqButton_->mas_right());
    });
}

// --- Layout by screen.

void ZUVLoginController::configViewConstraint() {
    // Starts from the defaults, lets the screen class replace some of them, then writes all
    // offsets in one place after the switch. A new screen class needs only its own numbers there.
    SignInPageMetrics metrics;
    phoneHeight_.offset(ZUVAccountScreen::fieldRowHeight(115, 50));
    switch (ZUVAccountScreen::current()) {
        case ZUVAccountScreenClass::Phone480:
            metrics.logoTop = 80;
            metrics.phoneTop = 30;
            metrics.otherLoginBottom = 110;
            metrics.loginTop = 25;
            metrics.passwordTop = 10;
            metrics.registerForgetTop = 8;
            metrics.qqTop = 18;
            metrics.logoSide = 135;
            break;
        case ZUVAccountScreenClass::Phone568:
            metrics.logoTop = 80;
            metrics.phoneTop = 45;
            metrics.loginTop = 30;
            metrics.logoSide = 135;
            break;
        case ZUVAccountScreenClass::Phone667:
        case ZUVAccountScreenClass::Phone736:
            break;
        case ZUVAccountScreenClass::Other:
            // The logo keeps its own width, centred, on wide screens.
            logoWidth_.priority(950);
            // With the sides now below the width's 950, the insets give way. On a 768 point page
            // they would stretch the logo to 768 - 270 = 498 points; instead it stays 105.
            logoLeft_.priority(900);
            logoRight_.priority(900);
            break;
    }
    logoTopConstraint_.offset(metrics.logoTop);
    logoLeft_.offset(metrics.logoSide);
    // Right and bottom distances are negated, since an offset counts rightwards and downwards
    // while these lie inside the page's edge.
    logoRight_.offset(-metrics.logoSide);
    phoneTopConstraint_.offset(metrics.phoneTop);
    passwordTopConstraints_.offset(metrics.passwordTop);
    loginBtnTopConstraints_.offset(metrics.loginTop);
    registerForgetTopConstraint_.offset(metrics.registerForgetTop);
    otherLoginBottomConstraint_.offset(-metrics.otherLoginBottom);
    qqTopConstraint_.offset(metrics.qqTop);
    weiboLeftToQQTrailing_.offset(metrics.socialGap);
    // Has to come last, because it replaces the Weibo offset written just above.
    if (!SocialPlatform::shared()->isWXAppInstalled()) congigThirdpartyConstraint();
}

// Spreads the two remaining buttons evenly, with three equal gaps. On a 375 point page the margin
// is (375 - 2 * 60) / 3 = 85: QQ spans 85 to 145 and Weibo 230 to 290, which leaves 85 on the
// right.
void ZUVLoginController::congigThirdpartyConstraint() {
    wechatLoginView_->setHidden(true);
    double margin = (UIScreen::mainScreen()->bounds().size.width - 2 * kSignInSocialButtonSize) / 3;
    // Swaps the winner: the left edge at 900 now outranks centring at 800. Both stay active, and
    // the weaker one is merely left unsatisfied.
    qqMiddleConstraint_.priority(800);
    qqleftToFatherView_.priority(900);
    qqleftToFatherView_.offset(margin);
    weiboLeftToQQTrailing_.offset(margin);
}

// --- Fields.

void ZUVLoginController::setBottomLineColor(const std::shared_ptr<UITextField>& textField, uint32_t color) {
    // Chosen by object identity. A field that is neither of the two gives null and changes
    // nothing.
    auto line = textField == phoneNumTextFiled_ ? phoneBottomLine_
                : textField == passwordTextFiled_ ? passwordBottomLine_
                                                  : nullptr;
    if (line) line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(color));
}

void ZUVLoginController::textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) {
    setBottomLineColor(textField, kLineFocusColor);
}

void ZUVLoginController::textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) {
    setBottomLineColor(textField, kLineIdleColor);
}

bool ZUVLoginController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    // Giving up focus ends the editing, which in turn brings textFieldDidEndEditing and the idle
    // line colour.
    textField->resignFirstResponder();
    return true;
}

// Run after every edit, because the number pad alone does not keep out pasted text.
void ZUVLoginController::phoneTextChanged() { Common::textFieldValue(phoneNumTextFiled_, kPhonePattern); }

// --- Actions.

void ZUVLoginController::loginBtn(const NSObjectPtr&) {
    const std::string& phone = phoneNumTextFiled_->text();
    const std::string& password = passwordTextFiled_->text();
    // The phone is tested first, so with both fields empty only the phone message appears. Nothing
    // but emptiness is tested here.
    if (phone.empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPhoneEmptyToast);
        return;
    }
    if (password.empty()) {
        ZUVProgressHUD::showErrorMessageWithStatus(kPasswordEmptyToast);
        return;
    }
    // Within this class only a touch on the page takes this HUD down again; loginSuccess closes
    // the page without dismissing it.
    ZUVProgressHUD::showProgressWithStatusInView(kSigningInStatus, view());
    ZUVLoginService::shareInstance()->loginWithPhone(phone, password);
}

void ZUVLoginController::registerBtn(const NSObjectPtr&) {
    performSegueWithIdentifier(ZUVLoginRegisterStoryboard::kGotoRegisterSegue, nullptr);
}

void ZUVLoginController::forgetPasswordBtn(const NSObjectPtr&) {
    performSegueWithIdentifier(ZUVLoginRegisterStoryboard::kGotoFindPasswordSegue, nullptr);
}

void ZUVLoginController::qqLoginBtn(const NSObjectPtr&) {
    // Raised before the service is called, so anything that runs during the call already sees a
    // sign-in under way. The WeChat and Weibo buttons keep the same order.
    ZUVLogin::shareInstance()->isLogining = true;
    ZUVLoginService::shareInstance()->loginByQQ();
}

void ZUVLoginController::weChatLoginBtn(const NSObjectPtr&) {
    ZUVLogin::shareInstance()->isLogining = true;
    ZUVLoginService::shareInstance()->loginByWeChat();
}

void ZUVLoginController::weiBoLoginBtn(const NSObjectPtr&) {
    ZUVLogin::shareInstance()->isLogining = true;
    ZUVLoginService::shareInstance()->loginByWeiBo();
}

void ZUVLoginController::closeLoginBtn(const NSObjectPtr&) {
    // The flag is lowered before the notification is posted, so observers of the cancellation
    // already find no sign-in under way. The notification goes out on every close by this button,
    // even if no sign-in was started.
    ZUVLogin::shareInstance()->isLogining = false;
    PostNotification(ZUVLoginService::kLoginCancelNotification);
    dismissViewControllerAnimated(true);
}

void ZUVLoginController::loginSuccess() {
    // Stops listening first, so that a second success notification during the closing animation
    // does not dismiss again. No cancel notification is posted on this path.
    RemoveNotificationObserver(static_cast<const NSObject*>(this), ZUVLoginService::kLoginSuccessNotification);
    dismissViewControllerAnimated(true);
}
