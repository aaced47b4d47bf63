#pragma once
// The lottery's list replies' transforms, registered under the names the
// API table gives them:
//
//   handleAllDuobaoListdata   {"list"} -> list of ZUVTreasureModel in the
//                             server's order; null without a "list" array
//   handleUserDuobaoListData  {"curList", "hisList"} -> [running, history],
//                             each a list of ZUVTreasureModel (empty when
//                             its key holds no array), the history latest
//                             `endTime` first, equal times in the server's
//                             order; an empty list when data is no object
//   handleDuobaoHistoryList   {"list"} -> list of ZUVTreasureModel, each
//                             with a `winInfo` made from the same element's
//                             top level; empty without a "list" array; data
//                             that is no object leaves `data` as it was
//   handleUserWinList         {"list"} -> list of ZUVTreasureModel; null
//                             without a "list" array; data that is no object
//                             leaves `data` as it was
//
// Elements that are no object are left out.
namespace ZUVResult_SnatchTreasure {

void registerSnatchTreasureResultTransforms();

}  // namespace ZUVResult_SnatchTreasure
