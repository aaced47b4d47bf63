/*
 * Holds the issue a row shows together with the views that show it. The list controller hands the
 * issue to setTreasureInfo() and takes the row height from heightForCell(); the accessors give out
 * the live views, not copies.
 */
#pragma once
// One won issue in a person's win records: the prize picture, its title,
// "本期参与：<n>" and "幸运号码：<number>" with the numbers in red, and the
// draw time.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVWinPrizeRecordCell : public ZUVBaseCell {
public:
    static constexpr double kPictureSide = 80;
    static constexpr uint32_t kTitleColour = 0x333333;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kRedColour = 0xE6453C;
    static constexpr uint32_t kLineColour = 0xE8E8E8;

    // The same for any issue, so it can be asked without a cell. It has to hold the picture, which
    // ends at 15 + 80 = 95, and the text beside a two-line title; larger margins in
    // layoutSubviews() need a larger value here.
    static double heightForCell() { return 111; }
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    const std::shared_ptr<ZUVTreasureModel>& treasureInfo() const { return treasureInfo_; }
    void setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue);

    const std::shared_ptr<UIImageView>& treasureImageView() const { return treasureImageView_; }
    const std::shared_ptr<UILabel>& treasureTitleLabel() const { return treasureTitleLabel_; }
    const std::shared_ptr<UILabel>& joinCountLabel() const { return joinCountLabel_; }
    const std::shared_ptr<UILabel>& luckNumLabel() const { return luckNumLabel_; }
    const std::shared_ptr<UILabel>& openTimeLabel() const { return openTimeLabel_; }

private:
    // Shared with the caller. A later change to the issue reaches the labels when
    // setTreasureInfo() runs again.
    std::shared_ptr<ZUVTreasureModel> treasureInfo_;
    std::shared_ptr<UIImageView> treasureImageView_;
    std::shared_ptr<UILabel> treasureTitleLabel_;
    std::shared_ptr<UILabel> joinCountLabel_;
    std::shared_ptr<UILabel> luckNumLabel_;
    std::shared_ptr<UILabel> openTimeLabel_;
    UIViewPtr lineView_;
};
