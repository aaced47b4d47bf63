#pragma once
// The user centres' reply transforms, registered under the names the API
// table gives them:
//
//   changeSomeOneUserDetailData  an object -> ZUVPersonInfo; any other data
//                                leaves `data` empty
namespace ZUVResult_PersonalCenter {

void registerPersonalCenterResultTransforms();

}  // namespace ZUVResult_PersonalCenter
