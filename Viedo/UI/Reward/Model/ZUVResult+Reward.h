#pragma once
// The reward replies' transforms, registered under the names the API table
// gives them:
//
//   handleGetVidepRewardsResult  {"vid", "rewardList", "total"} -> list of
//                                ZUVRewardInfo, each with the reply's "vid"
//                                and its rewarder; null without a
//                                "rewardList" array ("total" stays in
//                                dataOriginal)
//   handleUserRewardHistory      {"list"} -> list of ZUVRewardRecordModel
//                                (entries that are no object, or whose
//                                "video" is no object, left out); null
//                                without a "list" array; a reply whose data
//                                is no object leaves data as it was
namespace ZUVResult_Reward {

void registerRewardResultTransforms();

}  // namespace ZUVResult_Reward
