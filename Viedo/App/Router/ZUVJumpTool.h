#pragma once
// The one router of the app: opens the screens that push messages, the web
// page's script bridge, ads and lists lead to (a video's play screen, a
// topic page, another user's centre, the sign-in page, the user's own
// snatch-treasure record, the delivery address), records a visit to a live
// room of the outside live partner, and hands a one-shot analytics route to
// the next play screen or topic page it opens.
//
// Main thread, except shareInstance. Every push and presentation is
// animated; a route given no navigation controller pushes nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"
#include "Value.h"

class UINavigationController;
class UIViewController;
class ZUVOtherCenterController;
class ZUVPersonInfo;
class ZUVViedoInfo;

class ZUVJumpTool : public NSObject {
public:
    // The error toast of a snatch-treasure record asked for another user.
    static constexpr const char* kNotTheWinnerToast = "当前用户非中奖用户";
    // Where a live-room visit is recorded in the analytics.
    static constexpr const char* kLiveRoomEvent = "e3002";
    static constexpr const char* kLiveRoomPosition = "A40";

    static std::shared_ptr<ZUVJumpTool> shareInstance();
    static std::shared_ptr<ZUVJumpTool> create() { return createObject<ZUVJumpTool>(); }

    // The window's root when it is a navigation controller; null during
    // the launch sequence.
    static std::shared_ptr<UINavigationController> getCurrentNaviVc();

    // The pending analytics route of the next play screen or topic page;
    // the next of those jumps takes it and clears it.
    const std::optional<std::string>& route() const { return route_; }
    void setRoute(std::optional<std::string> route) { route_ = std::move(route); }

    // The play screen of a video known by its id, or of a whole record.
    void jumpToVideoDetailVideoId(const std::shared_ptr<UINavigationController>& navigationController,
                                  int64_t videoId);
    void jumpToVideoDetailVideoInfo(const std::shared_ptr<UINavigationController>& navigationController,
                                    const std::shared_ptr<ZUVViedoInfo>& videoInfo);
    void jumpToTopicDetail(const std::shared_ptr<UINavigationController>& navigationController, int64_t topicId);
    // Another user's centre; `otherContent` becomes its route when it is a
    // text. The signed-in user's own record opens nothing and answers null.
    std::shared_ptr<ZUVOtherCenterController> jumpToUserCenter(
        const std::shared_ptr<UINavigationController>& navigationController,
        const std::shared_ptr<ZUVPersonInfo>& userInfo, const Value& otherContent);
    // Presents the sign-in page in a navigation controller of its own.
    void jumpToLoginViewByController(const std::shared_ptr<UIViewController>& controller,
                                     const Value& otherContent = Value());
    // The user's own snatch-treasure record; a null navigation controller
    // means the window's root one. Another user's id gets an error toast.
    void jumpToMyDuobao(const std::shared_ptr<UINavigationController>& navigationController, int64_t infoId);
    // The delivery-address page, on the window's root navigation controller.
    void jumpToUserAddressView();
    // A live room from a push message: `liveData` is the room as JSON text;
    // anything but a text does nothing.
    void jumpToYizbLiveRoom(const std::shared_ptr<UINavigationController>& navigationController,
                            const Json& liveData);
    // Records the visit to a live room: a history row and "e3002" at "A40",
    // its route `otherContent` (when a text) joined with "A40"; then the
    // partner's kit opens the room (its screen, not ours) with the user's
    // partner sign-in data. Signed out: the sign-in page instead.
    void jumpToYiLiveRoomWithInfo(const Json& info,
                                  const std::shared_ptr<UINavigationController>& navigationController,
                                  const Value& otherContent);
    // Pushes (or presents, when `push` is false) on the window's root
    // navigation controller; null does nothing.
    void jumpToNextController(const std::shared_ptr<UIViewController>& controller, bool push);

private:
    std::optional<std::string> route_;
};
