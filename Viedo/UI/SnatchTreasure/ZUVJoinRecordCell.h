/*
 * Declares a fixed-height table cell that is filled through a single setter and owns its subviews.
 */
#pragma once
// One join record of an issue: round avatar, nickname, "参与%ld份" with the
// number in red, and the join time, over a hairline.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

class ZUVJoinRecordCell : public ZUVBaseCell {
public:
    // The implementation also derives the corner radius and the left edge of the texts from this
    // side.
    static constexpr double kAvatarSide = 50;
    static constexpr uint32_t kNickColour = 0x333333;
    static constexpr uint32_t kQuietColour = 0x86878C;
    static constexpr uint32_t kNumberColour = 0xE6453C;
    static constexpr uint32_t kLineColour = 0xE8E8E8;

    // The texts sit at fixed offsets from the top while the avatar is centred in the height, so
    // another height would shift them against each other.
    static double heightForCell() { return 70; }
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    // Replaces all the content at once; null gives an empty record with the placeholder picture.
    void setJoinUser(const std::shared_ptr<ZUVPrizeWinner>& joinUser);
    const std::shared_ptr<ZUVPrizeWinner>& joinUser() const { return joinUser_; }

    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& joinCountLabel() const { return joinCountLabel_; }
    const std::shared_ptr<UILabel>& timeLabel() const { return timeLabel_; }

private:
    // Kept for joinUser(); the labels hold their own texts, so changing this person later does not
    // update the cell.
    std::shared_ptr<ZUVPrizeWinner> joinUser_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> joinCountLabel_;
    std::shared_ptr<UILabel> timeLabel_;
    UIViewPtr lineView_;
};
