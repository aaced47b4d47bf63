#pragma once
// An icon with a count beside it (like, share, comments) over one
// transparent tap button, laid out either as a centred group with a
// separator on the right (special list) or from the left edge. It can play
// a pop: its animation image grows and fades over the icon.
#include <memory>

#include "UI/Player/ZUVImagePopAnimation.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVButtonView : public UIView {
public:
    static constexpr double kIconSide = 20;
    static constexpr double kPopDuration = ZUVImagePopAnimation::kDuration;
    static constexpr double kPopScale = ZUVImagePopAnimation::kScale;

    static std::shared_ptr<ZUVButtonView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Places icon, label, tap button and separator from the current size and
    // label text; owners call it after changing the text.
    void configMiddleShow();
    void layoutSubviews() override;
    // The pop over the icon, once; nothing without an animation image.
    void beginAnimate();

    bool specialList = false;
    UIImagePtr imageAnimate;

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIButton>& buttonClick() const { return buttonClick_; }
    const std::shared_ptr<UIView>& lineSepView() const { return lineSepView_; }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIButton> buttonClick_;
    std::shared_ptr<UIView> lineSepView_;
};
