#pragma once
// A category as the category panel shows it: its icon above its name. Also
// the floating copy that follows the finger while a category is dragged.
#include <memory>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVBarItem;

class ZUVSortSubView : public UIView {
public:
    static constexpr double kIconSize = 30;
    static constexpr double kIconTop = 22;
    static constexpr double kNameBottomInset = 15;
    static constexpr double kNameFontSize = 14;

    static std::shared_ptr<ZUVSortSubView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::shared_ptr<ZUVBarItem>& item() const { return item_; }
    // A fixed item shows its bundle picture, any other its icon address.
    // Null is ignored.
    void setItem(const std::shared_ptr<ZUVBarItem>& item);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& labelItem() const { return labelItem_; }

    // The bundle picture of a fixed item: the recommend and the live page
    // have one; null for any other.
    static const char* fixedImageName(int64_t vtid);

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> labelItem_;
    std::shared_ptr<ZUVBarItem> item_;
};
