#pragma once
// The last settings row: one centred red text, "退出登录" or "立即登录",
// on white, with hairlines along its edges that start hidden.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UILabel.h"

class ZUVLoginOrOutCell : public ZUVBaseCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<UILabel>& labelDesc() const { return labelDesc_; }
    const UIViewPtr& lineTop() const { return lineTop_; }
    const UIViewPtr& lineBottom() const { return lineBottom_; }

private:
    std::shared_ptr<UILabel> labelDesc_;
    UIViewPtr lineTop_;
    UIViewPtr lineBottom_;
};
