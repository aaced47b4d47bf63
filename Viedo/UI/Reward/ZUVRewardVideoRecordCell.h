#pragma once
// A reward record that went to a video: the cover with its duration over a
// shade at its foot, the title (the description when the title is blank)
// in up to two lines, then the reward line and the time.
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Reward/ZUVRewardRecordBaseCell.h"

class ZUVRewardVideoRecordCell : public ZUVRewardRecordBaseCell {
public:
    static constexpr double kCoverHeight = 84;
    static constexpr double kShadeWidth = 81.5;
    static constexpr double kShadeHeight = 36;
    static constexpr double kRewardGap = 18.5;
    static constexpr const char* kShadeImage = "rank_shade";

    static double heightForCell() { return 124; }
    // The title a record's video shows: its title, else its description.
    static std::string titleOf(const ZUVRewardRecordModel& record);

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    void setRecordModel(const std::shared_ptr<ZUVRewardRecordModel>& record) override;

    const std::shared_ptr<UIImageView>& coverImageView() const { return coverImageView_; }
    const std::shared_ptr<UIImageView>& shadeImageView() const { return shadeImageView_; }
    const std::shared_ptr<UILabel>& videoTimeLabel() const { return videoTimeLabel_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<UIImageView> coverImageView_;
    std::shared_ptr<UIImageView> shadeImageView_;
    std::shared_ptr<UILabel> videoTimeLabel_;
    std::shared_ptr<UILabel> titleLabel_;
};
