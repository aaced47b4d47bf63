#pragma once
// What the two rows of a person's reward records share: the record, the
// line "打赏了%ld个Pivra币" with the amount in the accent colour, the time
// as the server wrote it, and the hairline along the bottom. The rows put
// their picture in a box 10 points from the left, changeWidth(150) wide,
// so their texts start at the same x.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "NSMutableAttributedString.h"
#include "UILabel.h"
#include "UI/Reward/Model/ZUVRewardRecordModel.h"

class ZUVRewardRecordBaseCell : public ZUVBaseCell {
public:
    static constexpr const char* kRewardPrefix = "打赏了";
    static constexpr uint32_t kAmountColour = 0xE6453C;
    static constexpr uint32_t kTitleColour = 0x333333;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kLineColour = 0xE8E8E8;
    static constexpr double kMargin = 10;
    static constexpr double kTimeGap = 6;

    // "打赏了10个Pivra币": system font 12, the prefix grey, the rest red.
    static NSMutableAttributedStringPtr rewardText(int64_t biAmount);
    // The left edge of the texts: right of the picture box.
    static double textLeft();
    // The picture box's width.
    static double pictureWidth();

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    virtual void setRecordModel(const std::shared_ptr<ZUVRewardRecordModel>& record);
    const std::shared_ptr<ZUVRewardRecordModel>& recordModel() const { return recordModel_; }

    const std::shared_ptr<UILabel>& rewardPivrabiLabel() const { return rewardPivrabiLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

protected:
    // Places the reward line at `top` and the time under it, from textLeft
    // to the right margin.
    void layoutRewardAndTime(double top);
    double rewardHeight() const;

private:
    std::shared_ptr<ZUVRewardRecordModel> recordModel_;
    std::shared_ptr<UILabel> rewardPivrabiLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    UIViewPtr lineView_;
};
