#pragma once
// The feedback page: a free text sent to the service as "Feedback", and
// three ways to reach the service directly: the customer-service telephone
// (a tap or long press asks before dialling), the feedback e-mail address
// and the QQ user group (a tap or long press offers them for copying).
//
// The three contacts come from the settings `serviceTelephone`,
// `feedbackEmail` and `feedbackQQGroup`; an unset one shows empty and its
// row does nothing.
#include <memory>
#include <string>

#include "Common/Alert/ZUVAlertDelegate.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "Common/Views/ZUVTextView.h"
#include "UIButton.h"
#include "UITextViewDelegate.h"
#include "UI/PersonalCenter/Views/ZUVConnectWayView.h"

class ZUVAdviceFeedBackController : public ZUVBaseViewController, public UITextViewDelegate, public ZUVAlertDelegate {
public:
    static constexpr const char* kTitle = "意见反馈";
    static constexpr const char* kFeedbackKey = "Feedback";
    static constexpr const char* kPlaceholder = "请描述您的反馈意见";
    static constexpr const char* kSendingText = "正在提交...";
    static constexpr const char* kSentText = "提交成功";
    static constexpr const char* kRefusedText = "提交失败";
    static constexpr const char* kUnreachableText = "连接服务器失败";
    static constexpr const char* kEmptyMessage = "您还没有输入反馈意见，请输入反馈意见后再提交。";
    static constexpr double kBoxTop = 64;
    static constexpr double kBoxHeight = 120;
    static constexpr double kRowHeight = 35;

    static std::shared_ptr<ZUVAdviceFeedBackController> create() {
        return createObject<ZUVAdviceFeedBackController>();
    }

    bool customNavigationBar() const override { return true; }
    void viewDidLoad() override;

    // The submit button's height for its width on a screen that high: in
    // proportion on the classic phone heights, 50 on any other.
    static double submitButtonHeight(double screenHeight, double buttonWidth);

    const std::shared_ptr<ZUVTextView>& textView() const { return textView_; }
    const std::shared_ptr<UIButton>& submitButton() const { return submitButton_; }
    const std::shared_ptr<ZUVConnectWayView>& phoneView() const { return phoneView_; }
    const std::shared_ptr<ZUVConnectWayView>& emailView() const { return emailView_; }
    const std::shared_ptr<ZUVConnectWayView>& qqView() const { return qqView_; }

    // Sends the text as typed unless only spaces and tabs are in it.
    void commitAdvice(const NSObjectPtr& sender = nullptr);
    // The telephone row's question, then the dialling.
    void alertClickPhone();

    void clickedPhone(const NSObjectPtr& gesture);
    void longPressPhone(const NSObjectPtr& gesture);
    void tapEmailText(const NSObjectPtr& gesture);
    void longPressEmailText(const NSObjectPtr& gesture);
    void tapQQView(const NSObjectPtr& gesture);
    void longPressQQView(const NSObjectPtr& gesture);

    void textViewDidBeginEditing(const std::shared_ptr<UITextView>& textView) override;
    void touchesBegan(const UITouchSet& touches, const std::shared_ptr<UIEvent>& event) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVTextView> textView_;
    std::shared_ptr<UIButton> submitButton_;
    std::shared_ptr<ZUVConnectWayView> phoneView_;
    std::shared_ptr<ZUVConnectWayView> emailView_;
    std::shared_ptr<ZUVConnectWayView> qqView_;

    void configViews();
    std::shared_ptr<ZUVConnectWayView> addContactRow(const char* icon, const char* title, const std::string& content,
                                                     const UIViewPtr& above, double gap, const char* tapAction,
                                                     const char* pressAction);
};
