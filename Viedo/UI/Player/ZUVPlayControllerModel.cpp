/*
 * Cleans comment text for publishing, and carries a follow or unfollow from a notification into
 * the video's record. The notification is read at once, but the record is compared and changed
 * later in a main-queue block, which keeps the video alive and holds this object only weakly.
 */
#include "UI/Player/ZUVPlayControllerModel.h"

#include <regex>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "NSNotificationCenter.h"

namespace {

bool isPublishBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Relation after a follow (0 -> 1, 2 -> 3) or an unfollow (1 -> 0, 3 -> 2);
// -1 when the relation does not change that way.
int64_t followedRelation(int64_t relation, bool follow) {
    // The step is one either way, so a 2 in the relation survives: 2 followed and then unfollowed
    // is 2 again, not 0.
    if (follow) return relation == 0 ? 1 : relation == 2 ? 3 : -1;
    return relation == 1 ? 0 : relation == 3 ? 2 : -1;
}

}  // namespace

std::string ZUVPlayControllerModel::textPublishRemoveWhiteSpace(std::string_view text) {
    // Text of blanks alone moves begin up to end, so the result is empty.
    std::size_t begin = 0, end = text.size();
    while (begin < end && isPublishBlank(text[begin])) ++begin;
    while (end > begin && isPublishBlank(text[end - 1])) --end;
    // Only spaces and line feeds: runs are on bytes below 0x80, so UTF-8
    // text around them is left whole.
    static const std::regex runs("[ \n]{2,}", std::regex::icase);
    // A lone line feed or an inner tab stays: "\ta \n b\tc " becomes "a b\tc".
    return std::regex_replace(std::string(text.substr(begin, end - begin)), runs, " ");
}

void ZUVPlayControllerModel::changeFollowStatusNotification(const std::shared_ptr<NSNotification>& notification,
                                                            const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!notification || !video) return;
    const int64_t uid = JsonValue::integerValue(notification->userInfoValue(KeyInfo_Uid).toJson());
    if (uid <= 0) return;
    const bool follow = JsonValue::boolValue(notification->userInfoValue(KeyInfo_IsFollow).toJson());
    std::weak_ptr<ZUVPlayControllerModel> weak = std::static_pointer_cast<ZUVPlayControllerModel>(shared_from_this());
    DispatchQueue::main()->async([weak, video, uid, follow] {
        auto self = weak.lock();
        if (!self || video->uid != uid) return;
        // A record already in the wanted state is left alone and asks for no reload, so a repeated
        // notification has no effect.
        if (video->followFlag() == follow) return;
        const int64_t relation = followedRelation(video->userRelation, follow);
        if (relation < 0) return;
        video->userRelation = relation;
        if (follow) video->followBecauseOneClick = true;
        self->needReloadData = true;
    });
}
