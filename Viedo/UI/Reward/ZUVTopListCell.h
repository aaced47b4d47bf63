#pragma once
// One row of a video's reward ranking: the rank, the rewarder's round
// avatar and nickname, and the coins given with the coin icon at the right.
// A tap on the avatar reports the entry through blockPersonDidClick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"

class ZUVTopListCell : public ZUVBaseCell {
public:
    using RewardBlock = std::function<void(const std::shared_ptr<ZUVRewardInfo>& info)>;

    static constexpr double kGradeWidth = 47;
    static constexpr double kHeadSide = 40;
    static constexpr double kCoinSide = 20;
    static constexpr uint32_t kGradeColour = 0x666666;
    static constexpr const char* kCoinImage = "reward_pivrabi";
    static constexpr const char* kPlaceholderImage = "placeholder_head";

    static double heightForCell() { return 65; }
    // The rank's bold size: 17 up to 9, 16 up to 99, 15 from 100.
    static double gradeFontSize(int64_t number);

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    void layoutSubviews() override;

    void setRewardInfo(const std::shared_ptr<ZUVRewardInfo>& info);
    const std::shared_ptr<ZUVRewardInfo>& rewardInfo() const { return rewardInfo_; }
    void setNumber(int64_t number);
    int64_t number() const { return number_; }
    void clickCellPersonHead(const NSObjectPtr& recogniser);

    RewardBlock blockPersonDidClick;

    const std::shared_ptr<UILabel>& gradeLabel() const { return gradeLabel_; }
    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UILabel>& biAmountLabel() const { return biAmountLabel_; }
    const std::shared_ptr<UIImageView>& coinImageView() const { return coinImageView_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRewardInfo> rewardInfo_;
    int64_t number_ = 0;
    std::shared_ptr<UILabel> gradeLabel_;
    std::shared_ptr<UIImageView> headIconView_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UIImageView> coinImageView_;
    std::shared_ptr<UILabel> biAmountLabel_;
};
