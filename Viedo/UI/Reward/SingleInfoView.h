#pragma once
// One place on the reward ranking's podium: the grade's background ring
// with the round avatar inside it and the medal at its foot, then the
// nickname and the coins given. The grade (1 gold, 2 silver, 3 bronze) is
// set once and fixes the pictures and so the avatar's size (the ring's
// width less 16). The header fills the texts and the avatar; a tap on the
// avatar reports `info` through blockPersonDidClick.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"

class SingleInfoView : public UIView {
public:
    using RewardBlock = std::function<void(const std::shared_ptr<ZUVRewardInfo>& info)>;

    static constexpr uint32_t kAmountColour = 0xFFAB31;
    static constexpr double kAmountBottom = 27;
    static constexpr double kNickGap = 10;
    static constexpr double kPictureGap = 7;
    // The avatar is the ring's width less this, its centre this far above the ring's.
    static constexpr double kHeadInset = 16;
    static constexpr double kHeadRaise = 3;

    static std::shared_ptr<SingleInfoView> create(CGRect frame = CGRectZero) {
        return createObject<SingleInfoView>([&](SingleInfoView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // The medal and the ring of a grade; empty for any other grade.
    static std::string medalImageWithGrade(int64_t grade);
    static std::string backgroundImageWithGrade(int64_t grade);

    void setGrade(int64_t grade);
    int64_t grade() const { return grade_; }
    // Only kept: the header fills the texts and the avatar itself.
    void setInfo(std::shared_ptr<ZUVRewardInfo> info) { info_ = std::move(info); }
    const std::shared_ptr<ZUVRewardInfo>& info() const { return info_; }
    void clickCellPersonHead(const NSObjectPtr& recogniser);

    RewardBlock blockPersonDidClick;

    const std::shared_ptr<UILabel>& biAmountLabel() const { return biAmountLabel_; }
    const std::shared_ptr<UILabel>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<UIImageView>& backgroungImageView() const { return backgroungImageView_; }
    const std::shared_ptr<UIImageView>& gradeImageView() const { return gradeImageView_; }
    const std::shared_ptr<UIImageView>& headIconView() const { return headIconView_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRewardInfo> info_;
    int64_t grade_ = 0;
    std::shared_ptr<UILabel> biAmountLabel_;
    std::shared_ptr<UILabel> nickLabel_;
    std::shared_ptr<UIImageView> backgroungImageView_;
    std::shared_ptr<UIImageView> gradeImageView_;
    std::shared_ptr<UIImageView> headIconView_;
};
