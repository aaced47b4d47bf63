#pragma once
// The prompt that asks the user to switch push notifications on: a card
// with a picture header carrying a title and a message, and a row of
// buttons. It lays itself over a view, tells its completion block which
// button was tapped (indexes count from 0 in title order) and goes away;
// what a button means is the caller's. Only a button closes it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVAlertOpenNotification : public UIView {
public:
    using Completion = std::function<void(int64_t index)>;

    static constexpr double kCardWidth = 270;
    static constexpr double kCardHeight = 265;
    static constexpr double kButtonHeight = 72;
    static constexpr int64_t kButtonTagBase = 100;
    static constexpr const char* kOpenNowTitle = "现在开启";

    // No titles give the one button "取消".
    static std::shared_ptr<ZUVAlertOpenNotification> create(const std::string& title, const std::string& message,
                                                            const std::vector<std::string>& buttonTitles);

    void show(Completion completion);
    // Over the key window.
    void show();
    // Over `view`, filling it; nothing without a view.
    void showInView(const std::shared_ptr<UIView>& view);
    void dismiss();
    void buttonClick(const NSObjectPtr& sender);

    std::string title;
    std::string message;
    std::shared_ptr<UIView> bgView;
    std::shared_ptr<UIView> contentView;
    std::shared_ptr<UIImageView> bgImageView;
    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<UILabel> labelMsg;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool initWithTitle(const std::string& title, const std::string& message,
                       const std::vector<std::string>& buttonTitles);
    void initContentViewBtnTitles(std::vector<std::string> buttonTitles);

    Completion blockCompletion_;
};
