#pragma once
// The title row of the play screen's comment section: a red bar and
// "评论" or "评论 (count)", as the screen sets it.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UILabel.h"

class ZUVPlayDiscussTitleCell : public ZUVBaseCell {
public:
    static constexpr const char* kTitle = "评论";

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // "评论" without comments, else "评论 (count text)".
    static std::string titleForCommentCount(int64_t count);

    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }

private:
    std::shared_ptr<UILabel> labelTitle_;
};
