#pragma once
// A badge: a filled circle (a rounded pill for longer texts) with a ring
// and an optional text, sitting on a corner of its superview or at a point
// of the caller's. An empty text hides it (zero frame). Attach one to a view
// through UIView+Badge.h.
#include <cstdint>
#include <memory>
#include <string>

#include "UIColor.h"
#include "UIFont.h"
#include "UIView.h"

enum MBadgePosition : uint64_t {
    MBadgePositionAutomatic = 0,  // a corner chosen by where the superview sits on screen
    MBadgePositionCustom = 1,  // centerBadge
    MBadgePositionTopLeft = 2,
    MBadgePositionTopRight = 3,
    MBadgePositionBottomLeft = 4,
    MBadgePositionBottomRight = 5,
};

class MBadgeView : public UIView {
public:
    static constexpr int64_t kTag = 9876;

    static std::shared_ptr<MBadgeView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Setting the text it has already changes nothing.
    const std::string& badgeDesc() const { return badgeDesc_; }
    void setBadgeDesc(const std::string& text);

    uint64_t position() const { return position_; }
    void setPosition(uint64_t position);
    const UIFontPtr& font() const { return font_; }
    void setFont(const UIFontPtr& font);
    const UIColorPtr& badgeColor() const { return badgeColor_; }
    void setBadgeColor(const UIColorPtr& color);
    const UIColorPtr& textColor() const { return textColor_; }
    void setTextColor(const UIColorPtr& color);
    const UIColorPtr& outlineColor() const { return outlineColor_; }
    void setOutlineColor(const UIColorPtr& color);
    // The next text or font change resizes with a new outline width or
    // diameter; these two only place the badge again.
    double outlineWidth() const { return outlineWidth_; }
    void setOutlineWidth(double width);
    double minDiameter() const { return minDiameter_; }
    void setMinDiameter(double diameter);
    // Stored only: the badge moves there at the next placement.
    CGPoint centerBadge() const { return centerBadge_; }
    void setCenterBadge(CGPoint center) { centerBadge_ = center; }

    void drawRect(CGRect rect) override;

private:
    std::string badgeDesc_;
    uint64_t position_ = MBadgePositionAutomatic;
    UIFontPtr font_;
    UIColorPtr badgeColor_;
    UIColorPtr textColor_;
    UIColorPtr outlineColor_;
    double outlineWidth_ = 1;
    double minDiameter_ = 20;
    CGPoint centerBadge_;

    CGSize textSize() const;
    void resizeToText();
    void placeInSuperview();
    // Placement follows size and setting changes only for the automatic
    // and custom positions; a corner is placed when the position is set.
    bool followsChanges() const;
};
