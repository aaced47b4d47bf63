#pragma once
// The reward replies' transforms, registered under the names the API table
// gives them:
//
//   handleGetVidepRewardsResult  {"vid", "rewardList", "total"} -> list of
//                                ZUVRewardInfo, each with the reply's "vid"
//                                and its rewarder; null without a
//                                "rewardList" array ("total" stays in
//                                dataOriginal)
namespace ZUVResult_Reward {

void registerRewardResultTransforms();

}  // namespace ZUVResult_Reward
