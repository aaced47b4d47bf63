#pragma once
// The system alert: a title, a message and buttons in a box over a dimmed
// screen (or, as an action sheet, a column of buttons along the bottom).
// It is presented over the screen that shows it; a tap on a button
// dismisses the alert and then runs the button's handler.
//
// Tests and the app's own tests find the alert on screen with
// presentedAlert(), read its texts and buttons, and tap a button.
#include <memory>
#include <string>
#include <vector>

#include "UIAlertAction.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIViewController.h"

enum UIAlertControllerStyle : int64_t {
    UIAlertControllerStyleActionSheet = 0,
    UIAlertControllerStyleAlert = 1,
};

class UIAlertController : public UIViewController {
public:
    static std::shared_ptr<UIAlertController> create(const std::string& title, const std::string& message,
                                                     UIAlertControllerStyle style);
    bool init() override;

    const std::string& message() const { return message_; }
    void setMessage(const std::string& message);
    UIAlertControllerStyle preferredStyle() const { return style_; }
    void setTitle(const std::string& title) override;

    void addAction(const UIAlertActionPtr& action);
    const std::vector<UIAlertActionPtr>& actions() const { return actions_; }
    // Shown in bold.
    UIAlertActionPtr preferredAction() const { return preferredAction_.lock(); }
    void setPreferredAction(const UIAlertActionPtr& action);

    // The button showing an action (null before the alert is shown).
    std::shared_ptr<UIButton> buttonForAction(const UIAlertActionPtr& action) const;
    // A finger on an action's button; false when there is no such enabled
    // action.
    bool tapActionAtIndex(std::size_t index);
    bool tapActionWithTitle(const std::string& title);

    // The topmost alert presented in the key window, or null.
    static std::shared_ptr<UIAlertController> presentedAlert();

    void loadView() override;
    void viewWillLayoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildBox();
    void buttonTapped(const NSObjectPtr& sender);
    // The actions in the order their buttons show.
    std::vector<UIAlertActionPtr> shownOrder() const;

    std::string message_;
    UIAlertControllerStyle style_ = UIAlertControllerStyleAlert;
    std::vector<UIAlertActionPtr> actions_;
    std::weak_ptr<UIAlertAction> preferredAction_;
    bool dismissing_ = false;

    UIViewPtr dimmingView_;
    UIViewPtr boxView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    std::vector<std::pair<UIAlertActionPtr, std::shared_ptr<UIButton>>> buttons_;
};

using UIAlertControllerPtr = std::shared_ptr<UIAlertController>;
