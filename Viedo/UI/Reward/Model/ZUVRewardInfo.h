#pragma once
// One reward of a video and the person who gave it.
#include <cstdint>
#include <memory>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"

class ZUVGiftMode;

class ZUVRewardInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVRewardInfo> create() { return createObject<ZUVRewardInfo>(); }

    // The signed-in user's own reward of `vid` with `gift`, marked for the
    // strip's entrance animation.
    static std::shared_ptr<ZUVRewardInfo> createRewardInfoWithVid(int64_t vid, const std::shared_ptr<ZUVGiftMode>& gift);

    int64_t vid = 0;
    std::shared_ptr<ZUVRewardPersonInfo> rewardPersonInfo;
};
