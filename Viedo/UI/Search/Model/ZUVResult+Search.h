#pragma once
// The search replies' transforms, registered under the names the API table
// gives them:
//
//   changeHomeSearchUidData             "HomeSearch": object -> ZUVHomeSearch
//                                       (anything else leaves data as it was)
//   changeHomeSearchForVideoUidData     "GetSearchedVideos": array -> list of
//                                       ZUVViedoInfo
//   changeHomeSearchForUserUidData      "GetSearchedUsers": array -> list of
//                                       ZUVPersonInfo
//   changeHomeSearchForYzbLiveUserData  "GetSearchedYZBUsers": array -> list
//                                       of ZUVLiveFollowsInfo
//
// An array always gives a list (empty for []), in the reply's order without
// the elements that make no record (a blacklisted video among them); a page
// reply of any other shape leaves no list.
#include "DataCenter/Network/ZUVResult.h"

namespace ZUVResult_Search {

void changeHomeSearchUidData(ZUVResult& result);
void changeHomeSearchForVideoUidData(ZUVResult& result);
void changeHomeSearchForUserUidData(ZUVResult& result);
void changeHomeSearchForYzbLiveUserData(ZUVResult& result);

void registerSearchResultTransforms();

}  // namespace ZUVResult_Search
