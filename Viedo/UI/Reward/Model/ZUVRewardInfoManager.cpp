/*
 * Cuts the stored reward entries into the strip's pages, keeping the order of dataOrigin; nothing
 * is sorted here.
 */
#include "UI/Reward/Model/ZUVRewardInfoManager.h"

#include <algorithm>

#include "SingletonRegistry.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"

namespace {

constexpr std::size_t kRewardTopCount = 6;
constexpr std::size_t kRewardSinglePages = 3;

}  // namespace

std::shared_ptr<ZUVRewardInfoManager> ZUVRewardInfoManager::shareInstance() {
    return SingletonRegistry::shared<ZUVRewardInfoManager>();
}

ZUVRewardInfoManager::RewardInfos ZUVRewardInfoManager::topSixRewardInfo(const RewardInfos& infos) {
    // The smaller count keeps the end iterator inside the vector: 9 entries give 6, 4 give 4.
    return RewardInfos(infos.begin(), infos.begin() + static_cast<std::ptrdiff_t>(std::min(infos.size(), kRewardTopCount)));
}

Value::List ZUVRewardInfoManager::loopRewardInfo() const {
    const RewardInfos top = topSixRewardInfo(dataOrigin);
    if (top.empty()) return {};
    Value::List heads;
    for (const auto& info : top) heads.emplace_back(info);
    Value::List pages;
    pages.emplace_back(std::move(heads));
    // Five entries make 4 pages, one list of five and three singles; one entry makes 2.
    for (std::size_t i = 0; i < std::min(top.size(), kRewardSinglePages); ++i) pages.emplace_back(top[i]);
    return pages;
}
