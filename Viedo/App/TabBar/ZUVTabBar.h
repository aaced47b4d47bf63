#pragma once
// The main tab bar's own bar: five equal slots, the four tab buttons in
// slots 0, 1, 3 and 4 and a raised 44-point centre button in slot 2 that
// opens recording. The bar is a light blur without a hairline.
#include <functional>
#include <memory>

#include "UIButton.h"
#include "UITabBar.h"

class ZUVTabBar : public UITabBar {
public:
    static constexpr double kCenterButtonSize = 44;
    static constexpr int kSlotCount = 5;
    static constexpr int kCenterSlot = 2;

    static std::shared_ptr<ZUVTabBar> create(CGRect frame = CGRectMake(0, 618, 375, UITabBarHeight));
    bool initWithFrame(CGRect frame) override;

    // The platform's layout, then the centre button in the middle and the
    // tab buttons (found by their class name) in the other slots.
    void layoutSubviews() override;

    // Runs actionClickCenter when it is set.
    void middleButtonClicked();

    std::shared_ptr<UIButton> buttonCenter() const { return buttonCenter_.lock(); }
    // Run when the centre button is tapped.
    std::function<void()> actionClickCenter;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::weak_ptr<UIButton> buttonCenter_;
};
