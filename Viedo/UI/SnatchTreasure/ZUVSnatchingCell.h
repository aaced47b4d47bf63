#pragma once
// A running issue in the user's lists: the prize, the copies needed and
// left, how far it is sold, the user's copies and numbers, and "打赏" to
// join again while copies are left (reports ZUVSnatchCellActionReward).
#include <memory>

#include "UI/SnatchTreasure/ZUVOpenProgressView.h"
#include "UI/SnatchTreasure/ZUVSnatchIssueCell.h"

class ZUVSnatchingCell : public ZUVSnatchIssueCell {
public:
    static constexpr double kCollapsedHeight = 122;
    static constexpr double kButtonWidth = 51;
    static constexpr double kButtonHeight = 28;
    static constexpr double kButtonTop = 51;
    static constexpr double kBarHeight = 4;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    void setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue);
    const std::shared_ptr<ZUVTreasureModel>& treasureInfo() const { return treasureInfo_; }
    // 122, and the grid's height while it is open.
    static double heightForCellWithItemInfo(const std::shared_ptr<ZUVTreasureModel>& issue);

    void clickedButton(const NSObjectPtr& sender);

    const std::shared_ptr<ZUVOpenProgressView>& openProgressView() const { return openProgressView_; }
    const std::shared_ptr<UIButton>& rewardButton() const { return rewardButton_; }
    const std::shared_ptr<UILabel>& totalNeedLabel() const { return totalNeedLabel_; }
    const std::shared_ptr<UILabel>& remainLabel() const { return remainLabel_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    std::shared_ptr<ZUVTreasureModel> shownIssue() const override { return treasureInfo_; }

private:
    std::shared_ptr<ZUVTreasureModel> treasureInfo_;
    std::shared_ptr<ZUVOpenProgressView> openProgressView_;
    std::shared_ptr<UIButton> rewardButton_;
    std::shared_ptr<UILabel> totalNeedLabel_;
    std::shared_ptr<UILabel> remainLabel_;
};
