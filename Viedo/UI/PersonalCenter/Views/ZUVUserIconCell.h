#pragma once
// The avatar row of the settings page: a round 60-point avatar at the left
// with the VIP badge on its lower right corner (hidden until a VIP user's
// row shows it), beside the general row's value and arrow.
#include <memory>

#include "UI/PersonalCenter/Views/ZUVSettingBaseCell.h"

class ZUVUserIconCell : public ZUVSettingBaseCell {
public:
    static double heightForCell() { return 78; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    const std::shared_ptr<UIImageView>& headerImageView() const { return headerImageView_; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return imageViewVip_; }

private:
    std::shared_ptr<UIImageView> headerImageView_;
    std::shared_ptr<UIImageView> imageViewVip_;
};
