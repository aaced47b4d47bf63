#pragma once
// One way to reach the service on the feedback page: an icon, a title and
// the contact itself in link blue below the title. The e-mail and QQ-group
// rows offer their contact for copying through the edit menu; an empty
// contact offers nothing.
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVConnectWayView : public UIView {
public:
    static constexpr const char* kCopyTitle = "复制";
    static constexpr const char* kCopyAction = "menuItemCopy";
    static constexpr const char* kCopiedEmailText = "复制邮件成功";
    static constexpr const char* kCopiedQQText = "复制QQ成功";
    static constexpr const char* kCopiedText = "复制成功";

    static std::shared_ptr<ZUVConnectWayView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<UIImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& contentLabel() const { return contentLabel_; }

    // The edit menu with its one "复制" item, over the contact.
    void showMenuCopyItem();
    // Copies the contact and says which one was copied.
    void menuItemCopy();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, const NSObjectPtr& sender) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIImageView> iconView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> contentLabel_;
};
