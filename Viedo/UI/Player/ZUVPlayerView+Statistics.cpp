// What the player reports and records about each play: the analytics
// events (load time, effective and full plays, replays with automatic loop
// replays, failures, the end panel's ad), today's play seconds and full
// plays, the play history, and when to offer the push-permission prompt.
// None of it changes playback.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string>

#include "App/Ads/ZUVAdInfo.h"
#include "Clock.h"
#include "DataCenter/DB/ZUVDbPlayHistory.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Player/ZUVPlayerView.h"
#include "UsageAnalytics.h"

namespace {

constexpr double kEffectivePlaySeconds = 10;
// A list video counts as watched past this position.
constexpr double kListHistorySeconds = 5;

// The own event, then its twin of the same number for the usage-analytics
// service ("UMe3016" for "e3016").
void trackWithTwin(const std::string& event, const std::string& value, const Json& customDim) {
    ZUVStatisticData::defaltStat()->trackEvent(event, value, customDim);
    UsageAnalytics::shared()->event("UM" + event);
}

}  // namespace

Json ZUVPlayerView::playDimensions() const {
    if (sourceVideo == ZUVPlaySourceBannerAutoplay) return Json{{"s0010", 1}};
    return nullptr;
}

double ZUVPlayerView::itemPosition() const {
    if (!playerItem_) return 0;
    double seconds = CMTimeGetSeconds(playerItem_->currentTime());
    return std::isfinite(seconds) ? seconds : 0;
}

// The first tick of an item with a video id: the load time with the
// network and the video's host.
void ZUVPlayerView::sendLoadTimeEvent() {
    char seconds[64];
    std::snprintf(seconds, sizeof seconds, "%lf", Clock::wallTime() - dataBeginLoad);
    Json dimensions = {{"s0004", vidInfo()},
                       {"s0005", ZUVNetUrlConfig::currentNetConnect()},
                       {"domain", urlViedo_ ? urlViedo_->host() : std::string()}};
    ZUVStatisticData::defaltStat()->trackEvent("e3015", std::string(seconds), dimensions);
}

// Every tick: play seconds, the play history and the effective play.
void ZUVPlayerView::changePlayTime() {
    double position = itemPosition();
    if (std::floor(position) != std::floor(timeCurrentForRecord_)) {
        timeCurrentForRecord_ = position;
        ZUVStatisticTime::sharedStatisticTime()->timePlayVideo += 1;
    }
    if (!isSaveInfoVideoHistory && (sourceVideo == ZUVPlaySourceUser ||
                                    (sourceVideo == ZUVPlaySourceListAutoplay && position > kListHistorySeconds)))
        saveInfoVideoHistory();
    if (position >= kEffectivePlaySeconds && itemDuration() > kEffectivePlaySeconds && !sendInfoTenUsefullPlay) {
        sendInfoTenUsefullPlay = true;
        if (int64_t vid = vidInfo(); vid != 0) trackWithTwin("e3016", std::to_string(vid), playDimensions());
    }
}

// The end of a run whose full-play report is not sent yet.
void ZUVPlayerView::sendInfoPlayEndNotification() {
    sendInfoPlayEnd = true;
    int64_t vid = vidInfo();
    if (vid == 0) return;
    // Banner plays are marked and left out of the day's full plays.
    if (sourceVideo != ZUVPlaySourceBannerAutoplay) Common::saveDailyFullPlayVideoCountAddOnce();
    Json dimensions = playDimensions();
    trackWithTwin("e3019", std::to_string(vid), dimensions);
    // A short video counts as an effective play at its end.
    if (itemDuration() <= kEffectivePlaySeconds) trackWithTwin("e3016", std::to_string(vid), dimensions);
    if (Common::isNeedWarnState()) showAlertOpenNotification();
}

// Every end of the item: a list or user video not yet in the history
// (one shorter than the list's threshold is recorded here).
void ZUVPlayerView::saveHistoryAtEnd() {
    if (sourceVideo != ZUVPlaySourceBannerAutoplay && !isSaveInfoVideoHistory) saveInfoVideoHistory();
}

void ZUVPlayerView::saveInfoVideoHistory() {
    isSaveInfoVideoHistory = true;
    auto info = infoPlay();
    if (!std::dynamic_pointer_cast<ZUVViedoInfo>(info) && !std::dynamic_pointer_cast<ZUVRollModel>(info)) return;
    int64_t vid = vidInfo();
    if (vid > 0) ZUVDbPlayHistory::insertOrUpdateVideoPlayHistoryVid(static_cast<uint64_t>(vid));
}

// Every play request: the first one after an end is a replay, and within
// a looping video's three loops an automatic one.
void ZUVPlayerView::sendReplayEvents() {
    if (!isplayAgain || sendInfoPlayAgain) return;
    sendInfoPlayAgain = true;
    int64_t vid = vidInfo();
    if (vid == 0) return;
    trackWithTwin("e3007", std::to_string(vid), nullptr);
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(infoPlay());
    bool ready = player_ && player_->currentItem() &&
                 player_->currentItem()->status() == AVPlayerItemStatusReadyToPlay;
    bool automaticLoop = video && !video->cannotContinuePlayback && video->loop && ready && countPlayBack >= 1 &&
                         countPlayBack <= kMaximumLoops;
    if (automaticLoop) ZUVStatisticData::defaltStat()->trackEvent("e3040", std::to_string(vid), nullptr);
}

// The item failed to load: reported even without a video id.
void ZUVPlayerView::sendLoadFailedEvent() {
    const auto& error = playerItem_ ? playerItem_->error() : nullptr;
    Json dimensions = {{"s0001", error ? error->localizedDescription() : std::string()}};
    ZUVStatisticData::defaltStat()->trackEvent("e3037", std::to_string(static_cast<uint64_t>(vidInfo())), dimensions);
}

// The end panel shows a video's ad.
void ZUVPlayerView::sendEndPanelAdEvent() {
    auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(infoPlay());
    if (video && video->adInfo) video->adInfo->trackAdEvent(ZUVAdEvent::Shown);
}
