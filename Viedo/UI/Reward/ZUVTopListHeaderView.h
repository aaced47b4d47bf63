#pragma once
// The podium over a video's reward ranking: the first three rewarders in
// three equal columns, silver at the left, gold in the middle, bronze at
// the right, each with avatar, nickname and "%ldPivra币", over a hairline.
#include <memory>

#include "UIView.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/SingleInfoView.h"

class ZUVTopListHeaderView : public UIView {
public:
    static constexpr uint32_t kLineColour = 0xE8E8E8;
    static constexpr const char* kPlaceholderImage = "placeholder_head";

    static std::shared_ptr<ZUVTopListHeaderView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVTopListHeaderView>([&](ZUVTopListHeaderView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    // Entries 1, 2 and 3 of the ranking, shown on their places.
    void setTopOne(const std::shared_ptr<ZUVRewardInfo>& info) { show(topOne_ = info, *topOneView_); }
    void setTopTwo(const std::shared_ptr<ZUVRewardInfo>& info) { show(topTwo_ = info, *topTwoView_); }
    void setTopThree(const std::shared_ptr<ZUVRewardInfo>& info) { show(topThree_ = info, *topThreeView_); }
    const std::shared_ptr<ZUVRewardInfo>& topOne() const { return topOne_; }
    const std::shared_ptr<ZUVRewardInfo>& topTwo() const { return topTwo_; }
    const std::shared_ptr<ZUVRewardInfo>& topThree() const { return topThree_; }

    const std::shared_ptr<SingleInfoView>& topOneView() const { return topOneView_; }
    const std::shared_ptr<SingleInfoView>& topTwoView() const { return topTwoView_; }
    const std::shared_ptr<SingleInfoView>& topThreeView() const { return topThreeView_; }

private:
    std::shared_ptr<ZUVRewardInfo> topOne_, topTwo_, topThree_;
    std::shared_ptr<SingleInfoView> topOneView_, topTwoView_, topThreeView_;
    UIViewPtr lineView_;

    static void show(const std::shared_ptr<ZUVRewardInfo>& info, SingleInfoView& place);
};
