#pragma once
// The live replies' transforms, registered under the names the API table
// gives them:
//
//   changeHotLiveVideoData      "GetHotLiveVideo": {"response": the partner's
//                               reply as an object or JSON text} -> list of
//                               ZUVLiveInfo when its "result" is 1
//   changeHotLiveRollPageData   "GetLiveRollList": array -> list of
//                               ZUVLiveRollPageInfo; anything else -> null
//   changeHotLiveFollowsData    "YzbFollowList": {"list": [...]} -> list of
//                               ZUVLiveFollowsInfo, every one followed
//   changeGoldCoinExchangeList  "YzbExchangeCoinList": {"list": [...]} ->
//                               list of ZUVRevadudCoinTradeInfo without the
//                               negative ones, the first selected
//
// A reply of any other shape leaves data as it was (unset), except for the
// carousel.
#include <cstddef>

#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "ReplyBodyDestination.h"

namespace ZUVResult_Live {

// The partner's reply relayed as text is read with a whole reply's bounds.
inline constexpr std::size_t kMaximumResponseBytes = kMaximumMemoryReplyBody;

void changeHotLiveVideoData(ZUVResult& result);
void changeHotLiveRollPageData(ZUVResult& result);
void changeHotLiveFollowsData(ZUVResult& result);
void changeGoldCoinExchangeList(ZUVResult& result);

// The partner's reply {"result", "data": {"list"}}: its rooms when
// "result" is 1 and "data" an object (an empty list without "list");
// otherwise data stays as it was.
void analysisResponseData(ZUVResult& result, const Json& response);

void registerLiveResultTransforms();

}  // namespace ZUVResult_Live
