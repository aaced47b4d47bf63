#pragma once
// The publish form's share row: four toggles (WeChat moments, WeChat, QQ
// zone, Sina Weibo) in a grid of two by two. The row holds the form's own
// list of chosen share-target codes: a tap flips a toggle, adds its code at
// the end or removes it, and tells the delegate. The category row and the
// chooser's rows derive from it for its initialiser and buildUI.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UIButton.h"
#include "UITableViewCell.h"
#include "UI/Publish/ZUVPublishViewControllerCellDelegate.h"

class ZUVPublishViewControllerCell : public UITableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ZUVPublishViewControllerCell";
    static constexpr double kToggleHeight = 20;
    static constexpr double kToggleWidth = 140;

    struct Toggle {
        int64_t code;
        const char* title;
        const char* imageOff;
        const char* imageOn;
    };
    // In grid order: first line left, right; second line left, right.
    static const std::vector<Toggle>& toggles();

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    std::weak_ptr<ZUVPublishViewControllerCellDelegate> delegate;
    // The form's list (the same object, not a copy).
    std::shared_ptr<std::vector<int64_t>> shareList;

    // The toggle of a share-target code; null when the row has none.
    std::shared_ptr<UIButton> toggleForCode(int64_t code) const;
    void handleSelect(const NSObjectPtr& sender);

protected:
    virtual void buildUI();
    // A custom button with the two images and the title, 0x808080 normal
    // and black selected, in system font 14.
    std::shared_ptr<UIButton> buildBtn(const std::string& image, const std::string& selectedImage,
                                       const std::string& title);
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::vector<std::weak_ptr<UIButton>> toggles_;
    std::weak_ptr<UIView> verticalLine_, horizontalLine_;
};
