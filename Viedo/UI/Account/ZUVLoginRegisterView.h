#pragma once
// The sign-in pop-up: the small card any screen shows when an action needs
// an account. One tap signs in through WeChat, QQ or Sina Weibo, the red
// button opens phone registration and the link opens the full sign-in
// page; each choice closes the card. Callers only call show(): the pop-up
// presenter holds the card while it is up, and its close button posts
// "kLoginCancelNotification" (the choices post no cancel).
//
// The WeChat choice is offered only when the WeChat app is installed; the
// other two then share the card's width evenly. Main thread.
#include <memory>

#include "UI/Account/ZUVLoginItemView.h"
#include "UIButton.h"
#include "UIView.h"

class UIViewController;
class UINavigationController;

class ZUVLoginRegisterView : public UIView {
public:
    // The card on screens other than the four phone heights.
    static constexpr double kOtherWidth = 305;
    static constexpr double kOtherHeight = 230;
    static constexpr double kItemWidth = 55;

    static constexpr const char* kRegisterTitle = "手机注册";
    static constexpr const char* kWeChatTitle = "微信登录";
    static constexpr const char* kQQTitle = "QQ登录";
    static constexpr const char* kWeiboTitle = "微博登录";

    // Shows the card over the key window (shade type 1, close button at the
    // card's top right), fading in.
    static void show();
    // A new card sized for the main screen.
    static std::shared_ptr<ZUVLoginRegisterView> loginRegisterView();

    static std::shared_ptr<ZUVLoginRegisterView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Null once the WeChat item was taken away (WeChat not installed).
    std::shared_ptr<ZUVLoginItemView> weChatBtn() const { return weChatBtn_; }
    const std::shared_ptr<ZUVLoginItemView>& qqBtn() const { return qqBtn_; }
    const std::shared_ptr<ZUVLoginItemView>& weiboBtn() const { return weiboBtn_; }
    const std::shared_ptr<UIButton>& registerBtn() const { return registerBtn_; }
    const std::shared_ptr<UIButton>& loginBtn() const { return loginBtn_; }

    void weChatDidClicked();
    void qqDidClicked();
    void weiboDidClicked();
    // Pushes the registration screen on the recording screens' navigation
    // controller when they are presented, else on the window's own one.
    void registerBtnDidClicked();
    // Presents the sign-in page.
    void loginBtnDidClicked();

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVLoginItemView> weChatBtn_;
    std::shared_ptr<ZUVLoginItemView> qqBtn_;
    std::shared_ptr<ZUVLoginItemView> weiboBtn_;
    std::shared_ptr<UIButton> registerBtn_;
    std::shared_ptr<UIButton> loginBtn_;

    std::shared_ptr<ZUVLoginItemView> addItem(const std::string& image, const std::string& title,
                                              const std::string& action);
    void layoutButtons();
    void layoutItems(bool weChatInstalled);
    // The controller the card's choices open their screens from.
    std::shared_ptr<UIViewController> windowRootViewController() const;
    static void closeCard();
};
