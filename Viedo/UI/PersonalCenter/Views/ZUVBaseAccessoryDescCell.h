#pragma once
// A row with a title, a right-aligned description before a right arrow,
// and hairlines along its edges (the top one hidden until a row shows it).
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVBaseAccessoryDescCell : public ZUVBaseCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    const std::shared_ptr<UIImageView>& imageViewAccessory() const { return imageViewAccessory_; }
    const UIViewPtr& lineTop() const { return lineTop_; }
    const UIViewPtr& lineBottom() const { return lineBottom_; }

private:
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UILabel> labelDesc_;
    std::shared_ptr<UIImageView> imageViewAccessory_;
    UIViewPtr lineTop_;
    UIViewPtr lineBottom_;
};
