#pragma once
// A tickable row for a person: a large round avatar with the VIP badge,
// the name, up to two lines of description and a selection mark on the
// right. The list that uses it chooses the row height (its content ends 75
// points below the top) and what ticking does to the record.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVPersonInfo;

class ZUVSuggestFollowPersonCell : public ZUVBaseCell {
public:
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Shows a person record; null empties the row; anything else is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVPersonInfo>& item() const { return item_; }

    const std::shared_ptr<UIImageView>& imageViewIcon() const { return imageViewIcon_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }
    const std::shared_ptr<UILabel>& labelName() const { return labelName_; }
    const std::shared_ptr<UILabel>& labelSuggestDesc() const { return labelSuggestDesc_; }
    const std::shared_ptr<UIImageView>& imageViewSelect() const { return imageViewSelect_; }

private:
    void buildViews();

    std::shared_ptr<ZUVPersonInfo> item_;
    std::shared_ptr<UIImageView> imageViewIcon_;
    std::shared_ptr<UIImageView> imageViewVip_;
    std::shared_ptr<UILabel> labelName_;
    std::shared_ptr<UILabel> labelSuggestDesc_;
    std::shared_ptr<UIImageView> imageViewSelect_;
};
