#pragma once
// A blur view: blurs what lies beneath it on screen and tints it by its
// effect's style; its subviews go into contentView, drawn sharp on top.
#include <memory>

#include "UIBlurEffect.h"
#include "UIView.h"

class UIVisualEffectView : public UIView {
public:
    static std::shared_ptr<UIVisualEffectView> create(const std::shared_ptr<UIBlurEffect>& effect);
    bool initWithEffect(const std::shared_ptr<UIBlurEffect>& effect);

    const std::shared_ptr<UIBlurEffect>& effect() const { return effect_; }
    // A null effect shows what is beneath unchanged.
    void setEffect(const std::shared_ptr<UIBlurEffect>& effect);
    const UIViewPtr& contentView() const { return contentView_; }

    void layoutSubviews() override;

protected:
    CALayerPtr makeLayer() override;

private:
    std::shared_ptr<UIBlurEffect> effect_;
    UIViewPtr contentView_;
};
