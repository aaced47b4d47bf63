#pragma once
// The follow tab's reply transforms, registered under the names the API
// table gives them:
//
//   changeSelfAttenNextVideoListData     array -> list of ZUVViedoInfo
//   changeVideosForSomeOneUserListData   the same (a person's videos and
//                                        favourites)
//   changeRecommendFollowListData        array -> list of ZUVNewestPersonInfo
//   changeSomeOnePersonListUidData       array -> list of ZUVPersonInfo (a
//                                        person's fans or follows)
//
// The list keeps the reply's order and leaves out elements that make no
// record (not an object, or a video on the user's blacklist); data of any
// other shape sets the result's data to null.
namespace ZUVResult_Follow {

void registerFollowResultTransforms();

}  // namespace ZUVResult_Follow
