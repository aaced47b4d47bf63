#pragma once
// The play screen's reply transforms, registered under the names the API
// table gives them:
//
//   changeVideoDetailsData         object -> ZUVViedoInfo (with its comments,
//                                  hot comments and related videos)
//   changeVideoDetailsMoreData     array  -> list of ZUVViedoInfo
//   changeVideoRelsaseCommentData  array  -> list of ZUVViedoDiscuss
//
// Lists keep the reply's order and leave out elements that build no record.
// For data of another shape the comment list sets data to null; the other
// two leave data as the reply step left it (null).
namespace ZUVResult_Player {

void registerPlayerResultTransforms();

}  // namespace ZUVResult_Player
