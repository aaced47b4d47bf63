/*
 * Declares a fixed-height table row that shows one winner record. After initWithStyle has made the
 * subviews, setPrizeWinner stores the record and fills them, and layoutSubviews places them with
 * the sizes below. The accessors hand out the subviews that change with the record; the two fixed
 * titles and the bottom line stay private.
 */
#pragma once
// One past draw: "第<issue>期 获奖者", the winner's round avatar and nickname,
// "本期参与：<n>份" and "幸运号码：<number>" with the numbers in red, the draw
// time, and a badge at the right: "db_winprize_self" when the winner is the
// signed-in user, else "db_winprize_other".
#include <cstdint>
#include <memory>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

// The subviews are null until initWithStyle has succeeded, and both setPrizeWinner and
// layoutSubviews use them without a check.
class ZUVPastPublishCell : public ZUVBaseCell {
public:
    // Also sets the corner radius, which is half of this, so the avatar stays round when the side
    // changes.
    static constexpr double kAvatarSide = 50;
    static constexpr double kBadgeWidth = 72;
    static constexpr double kBadgeHeight = 73.5;
    // Fixed rather than measured, and equal to the 11 point font of these lines; the two should
    // change together.
    static constexpr double kSmallLineHeight = 11;
    static constexpr uint32_t kGreyColour = 0x666666;
    static constexpr uint32_t kNickColour = 0x333333;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kRedColour = 0xE6453C;
    static constexpr uint32_t kLineColour = 0xE8E8E8;
    static constexpr const char* kSelfBadge = "db_winprize_self";
    static constexpr const char* kOtherBadge = "db_winprize_other";

    // Static, so the table can be answered without a cell. The texts are placed downwards from the
    // top, so larger fonts or gaps need a larger height here too.
    static double heightForCell() { return 119; }
    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    void setPrizeWinner(const std::shared_ptr<ZUVPrizeWinner>& winner);
    const std::shared_ptr<ZUVPrizeWinner>& prizeWinner() const { return prizeWinner_; }

    const std::shared_ptr<UILabel>& issueLabel() const { return issueLabel_; }
    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& joinCountLabel() const { return joinCountLabel_; }
    const std::shared_ptr<UILabel>& luckNumLabel() const { return luckNumLabel_; }
    const std::shared_ptr<UILabel>& openTimeLabel() const { return openTimeLabel_; }
    const std::shared_ptr<UIImageView>& winnerImageView() const { return winnerImageView_; }

private:
    // Null before the first setPrizeWinner, and again after a null record was set.
    std::shared_ptr<ZUVPrizeWinner> prizeWinner_;
    std::shared_ptr<UILabel> issueLabel_;
    std::shared_ptr<UILabel> winnerTitleLabel_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UILabel> joinTitleLabel_;
    std::shared_ptr<UILabel> joinCountLabel_;
    std::shared_ptr<UILabel> luckNumLabel_;
    std::shared_ptr<UILabel> openTimeLabel_;
    std::shared_ptr<UIImageView> winnerImageView_;
    UIViewPtr lineView_;
};
