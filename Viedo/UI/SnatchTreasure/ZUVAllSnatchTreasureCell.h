#pragma once
// A row of the lottery's running issues: the prize picture, the issue's
// title, "开奖进度N%" over the progress bar, and "去打赏", which joins the
// issue (hidden once no copy is left).
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/SnatchTreasure/ZUVOpenProgressView.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVAllSnatchTreasureCell : public ZUVBaseCell {
public:
    static constexpr double kHeight = 110;
    static constexpr double kMargin = 10;
    static constexpr double kPictureSide = 80;
    static constexpr double kButtonWidth = 51;
    static constexpr double kButtonHeight = 28;
    static constexpr double kButtonBottom = 16;
    static constexpr double kBarHeight = 4;
    static constexpr const char* kButtonTitle = "去打赏";
    static constexpr uint32_t kTitleColour = 0x333333;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kRedColour = 0xE6453C;
    static constexpr uint32_t kLineColour = 0xE8E8E8;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;
    static double heightForCell() { return kHeight; }

    // Stores the issue's progress (when it needs copies) and shows it.
    void setTreasureInfo(const std::shared_ptr<ZUVTreasureModel>& issue);
    const std::shared_ptr<ZUVTreasureModel>& treasureInfo() const { return treasureInfo_; }
    void setSepLineShow(bool show);
    bool sepLineShow() const { return sepLineShow_; }

    // What "去打赏" does; the cell is passed in.
    std::function<void(const std::shared_ptr<ZUVAllSnatchTreasureCell>& cell)> ClickedGoRewardButton;
    void clickedButton(const NSObjectPtr& sender);

    // "开奖进度%d%%" of a progress in percent: cut to a whole number, at
    // least 1 for any progress above 0.
    static std::string progressText(double progress);

    const std::shared_ptr<UIImageView>& treasureImageView() const { return treasureImageView_; }
    const std::shared_ptr<UILabel>& treasureTitleLabel() const { return treasureTitleLabel_; }
    const std::shared_ptr<UILabel>& progressTitleLabel() const { return progressTitleLabel_; }
    const std::shared_ptr<ZUVOpenProgressView>& openProgressView() const { return openProgressView_; }
    const std::shared_ptr<UIButton>& goRewardButton() const { return goRewardButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVTreasureModel> treasureInfo_;
    std::shared_ptr<UIImageView> treasureImageView_;
    std::shared_ptr<UILabel> treasureTitleLabel_;
    std::shared_ptr<UILabel> progressTitleLabel_;
    std::shared_ptr<ZUVOpenProgressView> openProgressView_;
    std::shared_ptr<UIButton> goRewardButton_;
    UIViewPtr sepLine_;
    bool sepLineShow_ = true;
};
