#pragma once
// The button a tab bar shows for one item: the item's image (or selected
// image) over its title, in the colour of its state, with the badge at the
// image's top right corner. Custom bars find these buttons among their
// subviews by their class name, "UITabBarButton".
#include <memory>

#include "UIControl.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UITabBarItem.h"

class UITabBarButton : public UIControl {
public:
    static std::shared_ptr<UITabBarButton> create(const UITabBarItemPtr& item);
    bool initWithFrame(CGRect frame) override;

    UITabBarItemPtr item() const { return item_.lock(); }
    // Shows the item again in the colours for `selected`.
    void update(bool selected, const UIColorPtr& selectedColor, const UIColorPtr& normalColor);

    std::shared_ptr<UIImageView> imageView() const { return imageView_; }
    std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
    // Hidden when the item has no badge.
    std::shared_ptr<UILabel> badgeLabel() const { return badgeLabel_; }

    void layoutSubviews() override;

private:
    std::weak_ptr<UITabBarItem> item_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> badgeLabel_;
};
