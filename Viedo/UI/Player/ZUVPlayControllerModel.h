#pragma once
// The play screen's companion: a flag asking for a table reload at the
// screen's next appearance (set while the screen is covered), the cleaning
// of a comment before it is sent, and the follow changes made elsewhere
// applied to the screen's video.
#include <memory>
#include <string>
#include <string_view>

#include "NSObject.h"

class NSNotification;
class ZUVViedoInfo;

class ZUVPlayControllerModel : public NSObject {
public:
    static std::shared_ptr<ZUVPlayControllerModel> create() { return createObject<ZUVPlayControllerModel>(); }

    bool needReloadData = false;

    // Trimmed at both ends; every run of two or more spaces and line breaks
    // inside becomes one space.
    static std::string textPublishRemoveWhiteSpace(std::string_view text);

    // "KeyNotification_FollowUnFollow": when the uploader of `video` is the
    // person followed or unfollowed, its relation changes and the screen
    // reloads at its next appearance. Applied on the main queue after the
    // notification's handlers, since lists and the screen read the record
    // there.
    void changeFollowStatusNotification(const std::shared_ptr<NSNotification>& notification,
                                        const std::shared_ptr<ZUVViedoInfo>& video);
};
