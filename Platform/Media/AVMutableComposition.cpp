/*
 * Holds a list of tracks and answers an asset's questions from it. Adding a track hands it the
 * composition's shared state, so the list here and the segments inside the tracks are under one
 * mutex, and changes to either raise one revision count. Duration, playability and facts are
 * worked out anew from the tracks at each call. Opening a source passes a copy of the timeline and
 * its revision to the flattened movie.
 */
#include "AVMutableComposition.h"

#include <algorithm>

#include "AVMediaFormat.h"
#include "DispatchQueue.h"

namespace {

constexpr std::int32_t kCompositionTimescale = 600;

}  // namespace

std::shared_ptr<AVMutableComposition> AVMutableComposition::composition() {
    return createObject<AVMutableComposition>();
}

AVMutableCompositionTrackPtr AVMutableComposition::addMutableTrackWithMediaType(const std::string& mediaType,
                                                                                std::int32_t preferredTrackID) {
    MediaKind kind;
    if (mediaType == AVMediaTypeVideo) kind = MediaKind::Video;
    else if (mediaType == AVMediaTypeAudio) kind = MediaKind::Audio;
    else return nullptr;
    std::lock_guard lock(state_->mutex);
    std::int32_t trackID = preferredTrackID;
    auto taken = [&](std::int32_t id) {
        return std::any_of(tracks_.begin(), tracks_.end(), [id](const auto& track) { return track->trackID() == id; });
    };
    if (trackID == kCMPersistentTrackID_Invalid) {
        // The lowest free ID from 1 up: with tracks 1 and 3 present the new one gets 2.
        trackID = 1;
        while (taken(trackID)) ++trackID;
    } else if (trackID < 0 || taken(trackID)) {
        return nullptr;
    }
    auto self = std::static_pointer_cast<AVMutableComposition>(shared_from_this());
    auto track = AVMutableCompositionTrack::create(kind, trackID, self, state_);
    tracks_.push_back(track);
    ++state_->revision;
    return track;
}

std::vector<AVMutableCompositionTrackPtr> AVMutableComposition::compositionTracks() const {
    std::lock_guard lock(state_->mutex);
    return tracks_;
}

CMTime AVMutableComposition::duration() {
    return CMTimeMakeWithSeconds(editTimeline().duration(), kCompositionTimescale);
}

std::vector<AVAssetTrackPtr> AVMutableComposition::tracks() {
    auto own = compositionTracks();
    return {own.begin(), own.end()};
}

bool AVMutableComposition::isPlayable() {
    return editTimeline().duration() > 0;
}

void AVMutableComposition::loadValuesAsynchronouslyForKeys(const std::vector<std::string>&,
                                                           std::function<void()> handler) {
    // Everything is known already; the handler still comes later, as for a file.
    if (handler) DispatchQueue::main()->async(std::move(handler));
}

AVKeyValueStatus AVMutableComposition::statusOfValueForKey(const std::string&, std::shared_ptr<NSError>* error) const {
    if (error) *error = nullptr;
    return AVKeyValueStatusLoaded;
}

std::shared_ptr<const MediaFacts> AVMutableComposition::mediaFacts(std::shared_ptr<NSError>* error) {
    if (error) *error = nullptr;
    auto facts = std::make_shared<MediaFacts>();
    facts->timescale = kCompositionTimescale;
    for (const auto& track : compositionTracks()) {
        facts->tracks.push_back(track->facts());
        // The longest track sets the duration: tracks of 8 s and 10 s make 10 s.
        facts->durationSeconds = std::max(facts->durationSeconds, track->facts().durationSeconds);
    }
    return facts;
}

std::unique_ptr<MediaByteSource> AVMutableComposition::openSource(std::shared_ptr<NSError>*,
                                                                  std::shared_ptr<RemoteMediaResource>*,
                                                                  std::shared_ptr<LiveStreamResource>*) {
    std::uint64_t revision;
    {
        // The revision is read before the timeline is copied. A change in between then gives a
        // newer timeline under an older number, which the next open sees as outdated; the other
        // order could file an old timeline under the new number.
        std::lock_guard lock(state_->mutex);
        revision = state_->revision;
    }
    return movie_->openSource(editTimeline(), revision);
}

EditTimeline AVMutableComposition::editTimeline() const {
    EditTimeline timeline;
    // compositionTracks() has released the mutex before editTrack() locks it for each track.
    // Holding it across this loop would deadlock, as std::mutex is not recursive.
    for (const auto& track : compositionTracks()) timeline.tracks.push_back(track->editTrack());
    return timeline;
}
