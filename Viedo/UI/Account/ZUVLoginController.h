#pragma once
// The full-screen sign-in page: phone number and password, links to
// registration and to password recovery, and sign-in through QQ, WeChat and
// Sina Weibo. It is the scene "loginVc" of the storyboard "LoginRegister",
// always the root of a navigation controller presented modally; the
// registration and recovery screens are pushed on that navigation
// controller by segue.
//
// The page only refuses empty fields; the sign-in itself, its HUD and its
// outcome belong to the sign-in service. Whatever signs the user in while
// the page exists closes it ("LoginSuccessNotification"); the close button
// counts as a cancelled sign-in ("kLoginCancelNotification").
//
// Layout follows the screen's height class; without the WeChat app its
// button is hidden and QQ and Sina Weibo share the width evenly.
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Views/ZUVTextFiled.h"
#include "Constraint.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UITextField.h"
#include "UITextFieldDelegate.h"

class ZUVLoginController : public ZUVBaseViewController, public UITextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "LoginRegister";
    static constexpr const char* kSceneIdentifier = "loginVc";

    // Whole-text pattern of the phone field: empty, or "1" and at most ten
    // more digits.
    static constexpr const char* kPhonePattern = "^(1[0-9]{0,10}){0,1}";
    static constexpr const char* kPhoneEmptyToast = "手机号码不能为空";
    static constexpr const char* kPasswordEmptyToast = "登录密码不能为空!";
    static constexpr const char* kSigningInStatus = "正在登陆...";
    static constexpr uint32_t kLineFocusColor = 0xE6453C;
    static constexpr uint32_t kLineIdleColor = 0xE8E8E8;

    static std::shared_ptr<ZUVLoginController> create() { return createObject<ZUVLoginController>(); }
    ~ZUVLoginController() override;

    bool customNavigationBar() const override { return true; }
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyleDefault; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A touch outside the fields hides the loading HUD and the keyboard.
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

    // --- The page's parts.
    const std::shared_ptr<UIView>& topView() const { return topView_; }
    const std::shared_ptr<UIImageView>& logoView() const { return logoView_; }
    const std::shared_ptr<UIView>& phoneFatherView() const { return phoneFatherView_; }
    const std::shared_ptr<UIView>& passwordFatherView() const { return passwordFatherView_; }
    const std::shared_ptr<UITextField>& phoneNumTextFiled() const { return phoneNumTextFiled_; }
    const std::shared_ptr<ZUVTextFiled>& passwordTextFiled() const { return passwordTextFiled_; }
    const std::shared_ptr<UIView>& phoneBottomLine() const { return phoneBottomLine_; }
    const std::shared_ptr<UIView>& passwordBottomLine() const { return passwordBottomLine_; }
    const std::shared_ptr<UIButton>& loginBtn() const { return loginBtn_; }
    const std::shared_ptr<UIButton>& registerBtn() const { return registerBtn_; }
    const std::shared_ptr<UIButton>& forgetPasswordBtn() const { return forgetPasswordBtn_; }
    const std::shared_ptr<UIButton>& closeBtn() const { return closeBtn_; }
    const std::shared_ptr<UIView>& wechatLoginView() const { return wechatLoginView_; }
    const std::shared_ptr<UIButton>& weChatButton() const { return weChatButton_; }
    const std::shared_ptr<UIButton>& qqButton() const { return qqButton_; }
    const std::shared_ptr<UIButton>& weiboButton() const { return weiboButton_; }

    // --- Button actions (the sender is not used).
    void loginBtn(const NSObjectPtr& sender);
    void registerBtn(const NSObjectPtr& sender);
    void forgetPasswordBtn(const NSObjectPtr& sender);
    void qqLoginBtn(const NSObjectPtr& sender);
    void weChatLoginBtn(const NSObjectPtr& sender);
    void weiBoLoginBtn(const NSObjectPtr& sender);
    void closeLoginBtn(const NSObjectPtr& sender);
    // Keeps the phone field to its pattern after every change.
    void phoneTextChanged();
    // Any sign-in succeeded while the page exists: the page closes.
    void loginSuccess();

    // --- Text-field delegate.
    void textFieldDidBeginEditing(const std::shared_ptr<UITextField>& textField) override;
    void textFieldDidEndEditing(const std::shared_ptr<UITextField>& textField) override;
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIView> topView_;
    std::shared_ptr<UIImageView> logoView_;
    std::shared_ptr<UIButton> closeBtn_;
    std::shared_ptr<UIView> phoneFatherView_;
    std::shared_ptr<UIView> passwordFatherView_;
    std::shared_ptr<UITextField> phoneNumTextFiled_;
    std::shared_ptr<ZUVTextFiled> passwordTextFiled_;
    std::shared_ptr<UIView> phoneBottomLine_;
    std::shared_ptr<UIView> passwordBottomLine_;
    std::shared_ptr<UIButton> loginBtn_;
    std::shared_ptr<UIButton> registerBtn_;
    std::shared_ptr<UIButton> forgetPasswordBtn_;
    std::shared_ptr<UIView> otherLoginView_;
    std::shared_ptr<UIView> wechatLoginView_;
    std::shared_ptr<UIButton> weChatButton_;
    std::shared_ptr<UIButton> qqButton_;
    std::shared_ptr<UIButton> weiboButton_;

    // The constraints the screen classes adapt.
    Constraint logoTopConstraint_;
    Constraint logoLeft_;
    Constraint logoRight_;
    Constraint logoWidth_;
    Constraint phoneTopConstraint_;
    Constraint phoneHeight_;
    Constraint passwordTopConstraints_;
    Constraint loginBtnTopConstraints_;
    Constraint registerForgetTopConstraint_;
    Constraint otherLoginBottomConstraint_;
    Constraint qqTopConstraint_;
    Constraint qqleftToFatherView_;
    Constraint qqMiddleConstraint_;
    Constraint weiboLeftToQQTrailing_;

    std::shared_ptr<ZUVLoginController> self();
    void buildTopArea();
    void buildFields();
    void buildButtons();
    void buildOtherLogin();
    std::shared_ptr<UIView> addFieldRow(const std::shared_ptr<UITextField>& field, const std::string& placeholder,
                                        std::shared_ptr<UIView>* bottomLine);
    std::shared_ptr<UIButton> addSocialButton(const std::shared_ptr<UIView>& parent, const std::string& image,
                                              const std::string& action);
    void configViewConstraint();
    void congigThirdpartyConstraint();
    void setBottomLineColor(const std::shared_ptr<UITextField>& textField, uint32_t color);
};
