#pragma once
// A slider: a value between a minimum and a maximum (0 and 1 by default)
// shown as a thumb on a track, the part before the thumb in the minimum
// track colour and the rest in the maximum track colour. A finger that comes
// down on the thumb drags it; the value follows and value-changed is sent
// on each move while continuous (the default), else once when the finger
// lifts. Values set from code send nothing. The value is single precision,
// as on the phone.
#include <map>
#include <memory>

#include "UIControl.h"
#include "UIImage.h"
#include "UIImageView.h"

class UISlider : public UIControl {
public:
    // The track's thickness and the default round thumb's diameter.
    static constexpr double kTrackHeight = 2;
    static constexpr double kThumbSize = 28;
    static constexpr double kAnimationDuration = 0.2;

    static std::shared_ptr<UISlider> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    float value() const { return value_; }
    // Clamped to the range.
    void setValue(float value) { setValueAnimated(value, false); }
    void setValueAnimated(float value, bool animated);
    float minimumValue() const { return minimumValue_; }
    void setMinimumValue(float value);
    float maximumValue() const { return maximumValue_; }
    void setMaximumValue(float value);
    bool continuous = true;

    // Null colours fall back to the defaults (the tint colour before the
    // thumb, light grey after it, a white thumb).
    UIColorPtr minimumTrackTintColor() const { return minimumTrackTintColor_; }
    void setMinimumTrackTintColor(const UIColorPtr& color);
    UIColorPtr maximumTrackTintColor() const { return maximumTrackTintColor_; }
    void setMaximumTrackTintColor(const UIColorPtr& color);
    UIColorPtr thumbTintColor() const { return thumbTintColor_; }
    void setThumbTintColor(const UIColorPtr& color);
    // A thumb image per state (a state without its own shows the normal
    // one); with none the thumb is a white disc.
    void setThumbImage(const UIImagePtr& image, uint64_t state);
    UIImagePtr thumbImageForState(uint64_t state) const;
    UIImagePtr currentThumbImage() const { return thumbImageForState(state()); }

    virtual CGRect trackRectForBounds(CGRect bounds) const;
    virtual CGRect thumbRectForBounds(CGRect bounds, CGRect trackRect, float value) const;

    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void layoutSubviews() override;

    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch, const std::shared_ptr<UIEvent>& event) override;

    // The parts, for drawing and tests.
    const UIViewPtr& minimumTrackView() const { return minimumTrack_; }
    const UIViewPtr& maximumTrackView() const { return maximumTrack_; }
    const std::shared_ptr<UIImageView>& thumbView() const { return thumb_; }

protected:
    void stateDidChange() override;
    void tintColorDidChange() override;

private:
    float value_ = 0;
    float minimumValue_ = 0;
    float maximumValue_ = 1;
    float valueAtTouchDown_ = 0;
    double grabOffset_ = 0;  // finger x minus thumb centre when the drag began
    UIColorPtr minimumTrackTintColor_;
    UIColorPtr maximumTrackTintColor_;
    UIColorPtr thumbTintColor_;
    std::map<uint64_t, UIImagePtr> thumbImages_;
    UIViewPtr maximumTrack_;
    UIViewPtr minimumTrack_;
    std::shared_ptr<UIImageView> thumb_;

    float clamped(float value) const;
    CGSize thumbSize() const;
    void placeParts();
    void updateLooks();
};
