#pragma once
// A segment button: a 24-point icon centred at the top, a short text under
// it, and a thin separator along the right edge. The icon and text follow
// the button's size through constraints; the separator is placed at each
// layout.
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVButton : public UIButton {
public:
    static constexpr double kIconSize = 24;

    static std::shared_ptr<ZUVButton> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // On: the text turns red while the button is selected.
    bool isNeedChange() const { return isNeedChange_; }
    void setIsNeedChange(bool needChange);

    const std::shared_ptr<UILabel>& numLabel() const { return numLabel_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UIView>& separateView() const { return separateView_; }
    void setSeparateView(std::shared_ptr<UIView> view) { separateView_ = std::move(view); }

    void layoutSubviews() override;

protected:
    void stateDidChange() override;

private:
    bool isNeedChange_ = false;
    std::shared_ptr<UILabel> numLabel_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UIView> separateView_;

    void updateTextColor();
    void placeSeparator();
};
