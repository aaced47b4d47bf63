#pragma once
// A list's network-failed state: picture, "找不到网络呢(T＿T)" and a retry
// button that runs blockAgainEvent.
#include <functional>
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVLoadFailedView : public UIView {
public:
    static std::shared_ptr<ZUVLoadFailedView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The button's target: runs blockAgainEvent when one is set.
    void clickButtonAgain();

    std::shared_ptr<UIImageView> imageView;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UIButton> buttonAgain;
    std::function<void()> blockAgainEvent;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
};
