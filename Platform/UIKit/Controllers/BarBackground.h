#pragma once
// The back of a navigation bar or a tab bar: a colour with an optional
// picture over the whole bar, and a hairline along the edge that faces the
// content. A shadow image replaces the hairline; one of no size removes it.
#include <memory>

#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIView.h"

class BarBackground {
public:
    enum class HairlineEdge { Top, Bottom };

    // Adds the background and the hairline to `bar` as its first subviews.
    void install(UIView& bar, HairlineEdge edge);
    // `color` null: the bar's default colour.
    void update(const UIColorPtr& color, const UIImagePtr& image, const UIImagePtr& shadowImage,
                const UIColorPtr& defaultColor);

private:
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UIImageView> hairline_;
};
