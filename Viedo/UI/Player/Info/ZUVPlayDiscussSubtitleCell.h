#pragma once
// The divider between hot and latest comments: a thin rule cut by a short
// caption ("热门评论", "最新评论").
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UILabel.h"

class ZUVPlayDiscussSubtitleCell : public ZUVBaseCell {
public:
    static constexpr const char* kHotTitle = "热门评论";
    static constexpr const char* kNewestTitle = "最新评论";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    void setTitleName(const std::string& titleName);
    const std::string& titleName() const { return titleName_; }
    std::shared_ptr<UILabel> commentTitleLabel() const { return commentTitleLabel_.lock(); }

private:
    std::string titleName_;
    std::weak_ptr<UILabel> commentTitleLabel_;
};
