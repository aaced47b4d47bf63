/*
 * Reads the payload of an opened push message, reports the opening to the server and leads the
 * user to the page it names. Reporting and opening are separate calls. Opening takes the page's
 * parameter from "data", hands it to the router and then records the event, whether or not a page
 * appeared.
 */
#include "App/Push/ZUVPushMessage.h"

#include <string>

#include "App/AppDelegate.h"
#include "App/Router/ZUVJumpTool.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"

namespace ZUVPushMessage {

namespace {

constexpr const char* kOpenedPageDimension = "s0021";

// The reference may point into userInfo, so the payload has to outlive it.
const Json& pageData(const Json& userInfo) { return JsonValue::member(userInfo, "data"); }

int64_t dataInteger(const Json& userInfo, const char* key) {
    return JsonValue::integerValue(JsonValue::member(pageData(userInfo), key));
}

}  // namespace

int64_t pageKey(const Json& userInfo) { return JsonValue::integerValue(JsonValue::member(userInfo, "page_key")); }

void reportOpening(const Json& userInfo) {
    auto registrationId = NSUserDefaults::standardUserDefaults()->stringForKey(AppDelegate::kPushRegistrationIdKey);
    Json parameters = {{"msgid", JsonValue::stringValue(JsonValue::member(userInfo, "_j_msgid"))},
                       {"rid", registrationId.value_or("")}};
    if (ZUVDataManager::hasLogined()) AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey("JPushClick", parameters, nullptr);
}

void openPage(const Json& userInfo) {
    int64_t key = pageKey(userInfo);
    auto router = ZUVJumpTool::shareInstance();
    // Null while the window's root is no navigation controller. The router then pushes no video or
    // topic page, yet the event below is still recorded.
    auto navigation = ZUVJumpTool::getCurrentNaviVc();
    Json dimensions = nullptr;
    switch (key) {
        case ZUVPushPageKeyVideo: {
            int64_t videoId = dataInteger(userInfo, "vid");
            router->jumpToVideoDetailVideoId(navigation, videoId);
            dimensions = {{kOpenedPageDimension, videoId}};
            break;
        }
        case ZUVPushPageKeyTopic: {
            int64_t topicId = dataInteger(userInfo, "tid");
            router->jumpToTopicDetail(navigation, topicId);
            dimensions = {{kOpenedPageDimension, topicId}};
            break;
        }
        case ZUVPushPageKeyLiveRoom: {
            const Json& liveData = JsonValue::member(pageData(userInfo), "liveData");
            router->jumpToYizbLiveRoom(navigation, liveData);
            dimensions = {{kOpenedPageDimension, liveData}};
            break;
        }
        case ZUVPushPageKeyMyDuobao:
            // Given null, the router looks up the current navigation controller itself. It opens
            // the page only if this uid is the current user's, and the event carries no
            // dimensions.
            router->jumpToMyDuobao(nullptr, dataInteger(userInfo, "uid"));
            break;
        default:
            break;
    }
    ZUVStatisticData::defaltStat()->trackEvent("e3036", std::to_string(key), dimensions);
}

}  // namespace ZUVPushMessage
