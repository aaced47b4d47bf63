#pragma once
// An on/off switch of the phone's fixed size (51 x 31): a rounded track
// filled with the on colour while on, and a round thumb at the end of its
// state. A tap flips it; a drag moves the thumb, and the side it is on when
// the finger lifts decides. A change made by the finger sends value-changed
// once, when the finger lifts; setOn from code sends nothing.
#include <memory>

#include "UIControl.h"

class UISwitch : public UIControl {
public:
    static constexpr double kWidth = 51;
    static constexpr double kHeight = 31;
    // How long an animated change slides the thumb.
    static constexpr double kAnimationDuration = 0.25;

    static std::shared_ptr<UISwitch> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    bool isOn() const { return on_; }
    void setOn(bool on) { setOnAnimated(on, false); }
    void setOnAnimated(bool on, bool animated);

    // The track while on (green by default), the track's edge while off,
    // and the thumb (white by default).
    UIColorPtr onTintColor() const { return onTintColor_; }
    void setOnTintColor(const UIColorPtr& color);
    UIColorPtr offTintColor() const { return offTintColor_; }
    void setOffTintColor(const UIColorPtr& color);
    UIColorPtr thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(const UIColorPtr& color);

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;

    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    void cancelTrackingWithEvent(const std::shared_ptr<UIEvent>& event) override;

    // The thumb, for drawing and tests.
    const UIViewPtr& thumbView() const { return thumb_; }

protected:
    void stateDidChange() override;

private:
    bool on_ = false;
    // What the thumb shows while a finger drags it (it may differ from on_).
    bool shownOn_ = false;
    bool dragged_ = false;
    CGPoint trackingStart_;
    UIColorPtr onTintColor_;
    UIColorPtr offTintColor_;
    UIColorPtr thumbTintColor_;
    UIViewPtr track_;
    UIViewPtr thumb_;

    // Places the thumb and colours the track for `shownOn_`, animated or not.
    void showState(bool animated);
    void applyState();
};
