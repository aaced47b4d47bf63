#pragma once
// The entry of one tab: a title, an image and a selected image, title
// colours per state, a badge text, and shifts of the image (insets) and of
// the title.
#include <memory>
#include <optional>
#include <string>

#include "UIBarItem.h"
#include "UIColor.h"

class UITabBarItem : public UIBarItem {
public:
    static std::shared_ptr<UITabBarItem> create();
    static std::shared_ptr<UITabBarItem> create(const std::string& title, const UIImagePtr& image,
                                                const UIImagePtr& selectedImage);

    // Null: the image, tinted.
    const UIImagePtr& selectedImage() const { return selectedImage_; }
    void setSelectedImage(const UIImagePtr& image);
    // Nullopt: no badge.
    const std::optional<std::string>& badgeValue() const { return badgeValue_; }
    void setBadgeValue(const std::optional<std::string>& value);
    // Null: red.
    const UIColorPtr& badgeColor() const { return badgeColor_; }
    void setBadgeColor(const UIColorPtr& color);
    UIOffset titlePositionAdjustment() const { return titlePositionAdjustment_; }
    void setTitlePositionAdjustment(UIOffset offset);

private:
    UIImagePtr selectedImage_;
    std::optional<std::string> badgeValue_;
    UIColorPtr badgeColor_;
    UIOffset titlePositionAdjustment_;
};

using UITabBarItemPtr = std::shared_ptr<UITabBarItem>;
