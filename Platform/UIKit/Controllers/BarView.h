#pragma once
// What navigation bars and tab bars share: a colour with an optional
// picture over the whole bar, a hairline along the edge that faces the
// content (a shadow image replaces it; an empty one removes it), and
// whether content may lie under the bar.
#include <memory>

#include "UIColor.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UIView.h"

class BarView : public UIView {
public:
    // A see-through bar lets content lie under it.
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool translucent) { translucent_ = translucent; }
    // Null: the bar's standard colour.
    const UIColorPtr& barTintColor() const { return barTintColor_; }
    void setBarTintColor(const UIColorPtr& color);
    // Over the bar tint when set.
    const UIImagePtr& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(const UIImagePtr& image);
    const UIImagePtr& shadowImage() const { return shadowImage_; }
    void setShadowImage(const UIImagePtr& image);

protected:
    enum class HairlineEdge { Top, Bottom };

    // Subclasses' initialisers add the background and the hairline first.
    void installBackground(HairlineEdge edge);
    void updateBackground();
    virtual UIColorPtr standardBarColor() const { return UIColor::colorWithWhite(0.97, 1); }

private:
    bool translucent_ = true;
    UIColorPtr barTintColor_;
    UIImagePtr backgroundImage_;
    UIImagePtr shadowImage_;
    std::shared_ptr<UIImageView> background_;
    std::shared_ptr<UIImageView> hairline_;
};
