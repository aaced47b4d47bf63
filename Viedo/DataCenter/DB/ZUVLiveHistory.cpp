/*
 * Answers a history row's texts from two sources, the stored value first and the attached live
 * record second. The choice is made on each call and nothing is written back, so attaching or
 * replacing infoLive changes the answers at once.
 */
#include "DataCenter/DB/ZUVLiveHistory.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "UI/Live/Model/ZUVLiveInfo.h"

namespace {

std::optional<std::string> liveHistoryTextOr(const std::optional<std::string>& stored,
                                             const std::shared_ptr<ZUVLiveInfo>& live,
                                             std::string (*fromLive)(const ZUVLiveInfo&)) {
    // Decided per text, so one row can mix a stored nickname with the live record's cover.
    if (!NSNull_m::isNull(stored)) return stored;
    if (!live) return std::nullopt;
    return fromLive(*live);
}

}  // namespace

std::optional<std::string> ZUVLiveHistory::nickname() const {
    return liveHistoryTextOr(nickname_, infoLive, [](const ZUVLiveInfo& live) { return live.nickname; });
}

std::optional<std::string> ZUVLiveHistory::avatar() const {
    return liveHistoryTextOr(avatar_, infoLive, [](const ZUVLiveInfo& live) { return live.avatar; });
}

std::optional<std::string> ZUVLiveHistory::imageCover() const {
    return liveHistoryTextOr(imageCover_, infoLive, [](const ZUVLiveInfo& live) { return live.imageCover; });
}

// The fallback is the record's descShow() result, not a plain field as for the other three.
std::optional<std::string> ZUVLiveHistory::desc() const {
    return liveHistoryTextOr(desc_, infoLive, [](const ZUVLiveInfo& live) { return live.descShow(); });
}
