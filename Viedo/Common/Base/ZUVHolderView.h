#pragma once
// What a list shows in place of its rows when there is nothing to show: a
// picture, one grey line and a red button, in five kinds (nobody followed,
// not signed in, no notifications, nothing with the caller's text, network
// failed). The screen sets blockButtonEvent to act on the button.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVHolderView : public UIView {
public:
    // Network-failed picture, no text, the retry button.
    static std::shared_ptr<ZUVHolderView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    static std::shared_ptr<ZUVHolderView> holderViewNoFollowWithFrame(CGRect frame);
    static std::shared_ptr<ZUVHolderView> holderViewNoLoginWithFrame(CGRect frame);
    static std::shared_ptr<ZUVHolderView> holderViewNoInfoNotificationWithFrame(CGRect frame);
    // A null-like title (none, empty, blanks) shows "暂无信息".
    static std::shared_ptr<ZUVHolderView> holderViewNoInfoWithFrame(CGRect frame, const std::optional<std::string>& title);
    static std::shared_ptr<ZUVHolderView> holderViewNetFailedWithFrame(CGRect frame);

    // Each kind sets the picture, the text, the button title and whether
    // the button shows.
    void configHodlerViewNoFollow();
    void configHodlerViewNoLogin();
    void configHodlerViewNoInfoTitle(const std::optional<std::string>& title);
    void configHodlerViewNetFailed();

    // The button's target: runs blockButtonEvent when one is set.
    void clickButtonAction();

    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UIButton> buttonClick;
    std::function<void()> blockButtonEvent;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    static std::shared_ptr<ZUVHolderView> made(CGRect frame, const std::function<void(ZUVHolderView&)>& configure);
    void show(const std::string& imageName, const std::string& text);
    void showButton(const std::string& title);
};
