#pragma once
// A drawn issue in the user's lists: the prize, the user's copies and
// numbers, and the winner box (winner, copies, lucky number, draw time, and
// a badge telling whether the user won).
#include <memory>

#include "UI/SnatchTreasure/WinnerInfoView.h"
#include "UI/SnatchTreasure/ZUVSnatchIssueCell.h"

class ZUVOpenedSnatchCell : public ZUVSnatchIssueCell {
public:
    static constexpr double kCollapsedHeight = 212.5;
    static constexpr double kWinnerBoxHeight = 102.5;
    static constexpr uint32_t kBoxColour = 0xF5F2EB;
    static constexpr double kPictureTop = 15;
    static constexpr double kLineHeight = 14;
    static constexpr double kLineGap = 5.5;
    static constexpr double kBadgeWidth = 72;
    static constexpr double kBadgeHeight = 73.5;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    void setHisTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue);
    const std::shared_ptr<ZUVTreasureModel>& hisTreasureInfo() const { return hisTreasureInfo_; }
    // 212.5, and the grid's height while it is open.
    static double heightForCellWithInfoItem(const std::shared_ptr<ZUVTreasureModel>& issue);

    const UIViewPtr& winnerBox() const { return winnerBox_; }
    const std::shared_ptr<UIImageView>& winnerImageView() const { return winnerImageView_; }
    const std::shared_ptr<WinnerInfoView>& winnerNickView() const { return winnerNickView_; }
    const std::shared_ptr<WinnerInfoView>& joinCountView() const { return joinCountView_; }
    const std::shared_ptr<WinnerInfoView>& luckNumView() const { return luckNumView_; }
    const std::shared_ptr<WinnerInfoView>& openTimeView() const { return openTimeView_; }

protected:
    std::shared_ptr<ZUVTreasureModel> shownIssue() const override { return hisTreasureInfo_; }

private:
    std::shared_ptr<ZUVTreasureModel> hisTreasureInfo_;
    UIViewPtr winnerBox_;
    std::shared_ptr<UIImageView> winnerImageView_;
    std::shared_ptr<WinnerInfoView> winnerNickView_;
    std::shared_ptr<WinnerInfoView> joinCountView_;
    std::shared_ptr<WinnerInfoView> luckNumView_;
    std::shared_ptr<WinnerInfoView> openTimeView_;
};
