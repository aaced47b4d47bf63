#pragma once
// The process-wide holder of tipping data: the last gift list, and the
// reward entries and rewarder count of the video on the play screen, from
// which it builds the pages of the play screen's reward strip.
#include <cstdint>
#include <memory>
#include <vector>

#include "Json.h"
#include "NSObject.h"
#include "Value.h"

class ZUVRewardInfo;

class ZUVRewardInfoManager : public NSObject {
public:
    using RewardInfos = std::vector<std::shared_ptr<ZUVRewardInfo>>;

    static std::shared_ptr<ZUVRewardInfoManager> shareInstance();
    static std::shared_ptr<ZUVRewardInfoManager> create() { return createObject<ZUVRewardInfoManager>(); }

    // The first six entries (all of them when there are fewer); empty for none.
    static RewardInfos topSixRewardInfo(const RewardInfos& infos);
    // The strip's pages: first the top entries as one list page, then
    // single pages of the first three of them. Empty when there are no
    // entries.
    Value::List loopRewardInfo() const;

    // The "data" object of the last gift list; null until one arrives.
    Json oldGiftData;
    RewardInfos dataOrigin;
    int64_t total = 0;
};
