// A push message's payload (its JSON) as the push service hands it over:
// opened by the user, and arriving while the app is in front. Opening it
// pushes at most one screen onto the window's navigation controller, and
// only the screen its page key names (the video or topic it names, the
// partner's room, the signed-in user's snatch record); a key the app does
// not know opens nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "App/Push/ZUVPushMessage.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "FuzzAppWindow.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "LivePartnerRoomController.h"
#include "NSRunLoop.h"
#include "PushNotificationCenterDelegate.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Home/ZUVThemeCarouselController.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/SnatchTreasure/ZUVMySnatchTreasureController.h"
#include "UIViewController.h"

namespace {

constexpr int64_t kSignedInUid = 41;

int64_t dataInteger(const Json& payload, const char* key) {
    return JsonValue::integerValue(JsonValue::member(JsonValue::member(payload, "data"), key));
}

// The screen a payload opened (none: the root stays on top) is the one its
// page key names.
void checkOpened(const Json& payload, const std::shared_ptr<UIViewController>& opened) {
    switch (ZUVPushMessage::pageKey(payload)) {
        case ZUVPushPageKeyVideo: {
            auto play = std::dynamic_pointer_cast<ZUVPlayController>(opened);
            FUZZ_CHECK(play && play->infoViedo() && play->infoViedo()->vid == dataInteger(payload, "vid"),
                       "a video message opens another screen than the video it names");
            break;
        }
        case ZUVPushPageKeyTopic: {
            auto topic = std::dynamic_pointer_cast<ZUVThemeCarouselController>(opened);
            FUZZ_CHECK(topic && topic->infoTopic() && topic->infoTopic()->tid == dataInteger(payload, "tid"),
                       "a topic message opens another screen than the topic it names");
            break;
        }
        case ZUVPushPageKeyLiveRoom:
            FUZZ_CHECK(!opened || std::dynamic_pointer_cast<LivePartnerRoomController>(opened),
                       "a live room message opens another screen than a room");
            break;
        case ZUVPushPageKeyMyDuobao:
            FUZZ_CHECK((dataInteger(payload, "uid") == kSignedInUid) ==
                           (std::dynamic_pointer_cast<ZUVMySnatchTreasureController>(opened) != nullptr),
                       "a snatch record opened for another user, or not for the user");
            break;
        default:
            FUZZ_CHECK(!opened, "a message with an unknown page opens a screen");
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Json payload = JsonParsing::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!payload.is_object()) return 0;

    registerViedoClasses();
    {
        FuzzAppWindow app;
        auto myself = ZUVPersonInfo::create();
        myself->uid = kSignedInUid;
        ZUVPersonInfo::setMyself(myself);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);

        // In front first (a winning notice is looked up), then opened.
        app.delegate->willPresentNotification(PushNotification{payload, true}, nullptr);
        app.delegate->didReceiveNotificationResponse(PushNotification{payload, true}, nullptr);
        NSRunLoop::mainRunLoop().advance(2);

        const auto& stack = app.navigation->viewControllers();
        FUZZ_CHECK(!stack.empty() && stack.front() == app.root, "the root screen is gone");
        FUZZ_CHECK(stack.size() <= 2, "one message opens more than one screen");
        checkOpened(payload, stack.size() == 2 ? stack.back() : nullptr);
    }
    FuzzEnvironment::finishInput();
    return 0;
}
