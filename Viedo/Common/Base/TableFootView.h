#pragma once
// A white table footer: an optional icon, a title line and an optional
// second line, in four types.
//   0  no icon, the title, no second line (the initial type)
//   1  the no-video icon, "这家伙没有上传视频", the second line
//   2  the no-circle icon, "Pivra主没有加入任何圈子", the second line
//   3  a short grey title near the top (a detail page's last section)
// Each type changes only what it names: switching from 1 to 0 drops the
// icon and the second line but keeps the text type 1 put in the title.
// Other values are stored and change nothing.
#include <cstdint>
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class TableFootView : public UIView {
public:
    static std::shared_ptr<TableFootView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    const std::string& title() const { return title_; }
    // Stores the text and shows it in the title line.
    void setTitle(const std::string& title);
    int64_t footerType() const { return footerType_; }
    void setFooterType(int64_t type);

    std::shared_ptr<UIImageView> imageIcon;
    std::shared_ptr<UILabel> titleLabel;
    // Kept for the screen; the footer does not show it.
    UIImagePtr backImg;

private:
    std::string title_;
    int64_t footerType_ = 0;
    std::shared_ptr<UILabel> secondLine_;

    void showIcon(double height, const std::string& imageName);
};
