#pragma once
// A reward record that went to a person: the person's round avatar centred
// in the picture box, the nickname over the reward line, then the time.
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Reward/ZUVRewardRecordBaseCell.h"

class ZUVRewardUserRecordCell : public ZUVRewardRecordBaseCell {
public:
    static constexpr double kHeadSide = 60;
    static constexpr double kNickHeight = 16;

    static double heightForCell() { return 100; }

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setRecordModel(const std::shared_ptr<ZUVRewardRecordModel>& record) override;

    const UIViewPtr& avatarFrameView() const { return avatarFrameView_; }
    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }

private:
    UIViewPtr avatarFrameView_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
};
