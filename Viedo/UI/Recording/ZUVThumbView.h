#pragma once
// One handle of the trimmer strip: its image stretched over it, or, without
// one, a filled bar with its two outer corners rounded and three grip bars.
// A finger up to 30 points beside it still takes it.
#include <memory>

#include "UIColor.h"
#include "UIImage.h"
#include "UIView.h"

class ZUVThumbView : public UIView {
public:
    static constexpr double kHitSlop = 30;

    static std::shared_ptr<ZUVThumbView> create(CGRect frame, const UIImagePtr& thumbImage) {
        return createObject<ZUVThumbView>([&](ZUVThumbView& view) { return view.initWithFrameThumbImage(frame, thumbImage); });
    }
    static std::shared_ptr<ZUVThumbView> createWithColor(CGRect frame, const UIColorPtr& color, bool right) {
        return createObject<ZUVThumbView>([&](ZUVThumbView& view) { return view.initWithFrameColor(frame, color, right); });
    }
    bool initWithFrameThumbImage(CGRect frame, const UIImagePtr& thumbImage);
    bool initWithFrameColor(CGRect frame, const UIColorPtr& color, bool right);

    const UIImagePtr& thumbImage() const { return thumbImage_; }
    const UIColorPtr& color() const { return color_; }
    bool isRight() const { return isRight_; }

    void drawRect(CGRect rect) override;
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    UIImagePtr thumbImage_;
    UIColorPtr color_;
    bool isRight_ = false;
};
