#pragma once
// A row of the gender page: the title on the left, the tick on the right,
// and hairlines along the top and (when shown) the bottom.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVSelectGenderCell : public ZUVBaseCell {
public:
    static constexpr const char* kTickImage = "select_image";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    bool isSelect() const { return isSelect_; }
    // Shows the tick exactly when set.
    void setIsSelect(bool isSelect);

    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& selectImage() const { return selectImage_; }
    const UIViewPtr& topLine() const { return topLine_; }
    // Hidden when the cell is made.
    const UIViewPtr& bottomLine() const { return bottomLine_; }

private:
    bool isSelect_ = false;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> selectImage_;
    UIViewPtr topLine_;
    UIViewPtr bottomLine_;
};
