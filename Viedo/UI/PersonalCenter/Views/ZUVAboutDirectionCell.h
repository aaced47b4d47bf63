#pragma once
// A row of the about page: a text at the left and one at the right, each
// half the screen wide, over a hairline.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UILabel.h"

class ZUVAboutDirectionCell : public ZUVBaseCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<UILabel>& labelLeft() const { return labelLeft_; }
    const std::shared_ptr<UILabel>& labelRight() const { return labelRight_; }

private:
    std::shared_ptr<UILabel> labelLeft_;
    std::shared_ptr<UILabel> labelRight_;
};
