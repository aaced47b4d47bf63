#pragma once
// The home feeds' reply transforms, registered under the names the API
// table gives them. Each reads the reply's "data" and sets the result's
// data to the records it makes:
//
//   changeHomePageData                          object -> ZUVHomePageModel
//   changeHomeSortListUidData                   array  -> list of ZUVHomeSort
//   changeHomePageMoreVideoTypeList             array  -> list of ZUVHomeSort
//   changeDataHomePageForAdinfoRollListInTypes  {"infoList": array} -> list of ZUVRollModel
//   changeRollVideoUrlBatchData                 array  -> list of ZUVViedoInfo
//   changeData_MoreVideosForType                {"vinfoList": array} -> list of ZUVViedoInfo
//   changeHomeTodayRecommendData                array  -> list of ZUVViedoInfo
//   changeHomeTopicInfoWithFirstPage            object -> ZUVHomeTopicModel
//   changePageTopicVideoListData                array  -> list of ZUVViedoInfo
//   changeSomeVideoSortPageVideoListData        array  -> list of ZUVViedoInfo
//
// Lists keep the reply's order and leave out elements that build no record
// (a carousel item of an unknown type, a blocked video). For data of another
// shape some transforms set data to null and the others leave it as the
// reply step left it; the page reads both the same way.
namespace ZUVResult_Home {

void registerHomeResultTransforms();

}  // namespace ZUVResult_Home
