#include "App/Ads/ZUVLiveRoomLookup.h"

#include <charconv>

#include "App/Router/ZUVJumpTool.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "UINavigationController.h"
#include "Value.h"

namespace ZUVLiveRoomLookup {

std::optional<int64_t> memberIdNumber(const std::string& memberid) {
    const char* first = memberid.data();
    const char* last = first + memberid.size();
    if (first != last && *first == '+') ++first;
    int64_t number = 0;
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return number;
}

std::optional<Json> liveDataOf(const ZUVResult& result) {
    const Json& data = result.dataOriginal();
    if (!data.is_object() || !data.contains("liveData")) return std::nullopt;
    const Json& live = data["liveData"];
    if (live.is_object()) return live;
    if (!live.is_string()) return std::nullopt;
    Json parsed = JsonParsing::parse(live.get<std::string>());
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

namespace {

void finishLookUp(bool exchanged, const std::shared_ptr<ZUVResult>& result, const NavigationSource& navigation,
                  const std::string& route, const RoomAnswered& answered) {
    if (!exchanged || !result || !result->success) {
        ZUVProgressHUD::dismissProgress();
        ZUVProgressHUD::showErrorMessageWithStatus(kLookupFailed);
        return;
    }
    auto live = liveDataOf(*result);
    ZUVProgressHUD::dismissProgress();
    if (!live) {
        ZUVProgressHUD::showErrorMessageWithStatus(kLookupBroken);
        return;
    }
    const int64_t status = JsonValue::integerValue(JsonValue::member(*live, "status"));
    if (status == kLiveOnAir || status == kLiveReplay) {
        ZUVJumpTool::shareInstance()->jumpToYiLiveRoomWithInfo(*live, navigation ? navigation() : nullptr,
                                                               Value(route));
    } else {
        ZUVAlert::create(std::string(kRoomAlertTitle), std::string(kRoomAlertMessage), {}, {kRoomAlertButton})->show();
    }
    if (answered) answered(*live, status);
}

}  // namespace

bool sameMember(const Json& room, const std::string& memberid) {
    return NSNull_m::replaceNullText(JsonValue::member(room, "memberid"), "") == NSNull_m::replaceNull(memberid, "");
}

void lookUp(const std::string& memberid, NavigationSource navigation, const std::string& route,
            RoomAnswered answered) {
    auto number = memberIdNumber(memberid);
    if (!number) {
        ZUVProgressHUD::showErrorMessageWithStatus(kLookupBroken);
        return;
    }
    ZUVProgressHUD::showProgressWithStatus(kLookupStatus);
    // The token lets the room say whether this user follows its anchor.
    Json parameters = {{"memberid", *number}};
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kApiKey, parameters,
        [navigation = std::move(navigation), route, answered = std::move(answered)](
            bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            finishLookUp(exchanged, result, navigation, route, answered);
        });
}

}  // namespace ZUVLiveRoomLookup
