/*
 * Plays one asset by joining a decoding pipeline, a clock and, for sound, an output channel.
 * Opening, decoded data, loading progress, rate changes and seeks all lead to refresh(), which on
 * the main queue lands a pending seek, decides when the item is ready, shows the picture that is
 * due, starts or holds the clock and updates the observable flags. These steps share the state in
 * ItemPlayback; the current time is read from its clock, which stays held while a seek is pending
 * or after the end was reached. A failure is final: refresh() does nothing more for a failed item.
 */
#include "AVPlayerItem.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "AVPlayer.h"
#include "AVError.h"
#include "AudioOutput.h"
#include "Clock.h"
#include "ByteTimeMap.h"
#include "DispatchQueue.h"
#include "LiveStreamResource.h"
#include "Log.h"
#include "NSNotificationCenter.h"
#include "PlaybackClock.h"
#include "PlaybackPipeline.h"
#include "RemoteMediaResource.h"
#include "URLError.h"

namespace {

// Loaded this far ahead of the position, a remote file is likely to keep up.
constexpr double kKeepUpSeconds = 2;
// A live stream whose next data lies this far ahead of the position has a
// gap (bytes dropped while the reader lagged): time moves on to that data.
constexpr double kLiveGapSeconds = 1;
// Tolerance in seconds for comparing times, so that rounding does not decide: with a duration of
// 10, data loaded through 9.9999995 counts as loaded to the end.
constexpr double kSlack = 1e-6;

Value sizeValue(CGSize size) {
    return Value(ValueMap{{"width", Value(size.width)}, {"height", Value(size.height)}});
}

// Gives the ranges in plain seconds: a start of 300/600 becomes 0.5. Both valueForKey and the
// change notices use this form, so observers see one shape.
Value rangesValue(const std::vector<CMTimeRange>& ranges) {
    Value::List list;
    for (const auto& range : ranges) {
        list.emplace_back(ValueMap{{"start", Value(CMTimeGetSeconds(range.start))},
                                   {"duration", Value(CMTimeGetSeconds(range.duration))}});
    }
    return Value(std::move(list));
}

}  // namespace

// What the item keeps for playing, beside its observable state.
struct ItemPlayback {
    // Null when the asset's source could not be opened, so code that can run on such an item tests
    // it first.
    std::unique_ptr<PlaybackPipeline> pipeline;
    std::shared_ptr<RemoteMediaResource> remote;
    std::shared_ptr<LiveStreamResource> live;
    // Null until an item with sound has opened; it may stay null after that, and time then runs by
    // the clock alone.
    std::shared_ptr<AudioOutput::Channel> channel;
    // Set by the workers, cleared by the refresh they ask for.
    std::shared_ptr<std::atomic<bool>> refreshPosted = std::make_shared<std::atomic<bool>>(false);
    PlaybackClock clock;
    ByteTimeMap byteTimes;
    bool opened = false;
    bool hasVideo = false;
    bool hasAudio = false;
    // What the player asked for, at least 0. The clock takes it over in updatePlayback, once there
    // is something to play.
    double rate = 0;  // the player's
    bool waitsToMinimizeStalling = true;
    // Kept here as well as in the channel, because the gain can be set before the channel exists;
    // opened() passes it on.
    float gain = 1;
    bool stalled = false;
    // Set by reachEnd and cleared by a seek. Until then the item does not play again, whatever the
    // rate.
    bool endReached = false;
    bool needsPicture = true;  // the next picture may lie ahead of the time
    // The bounds, in seconds, of what counts as loaded. A seek moves the lower one to its target,
    // then to where it landed.
    double loadedFrom = 0;
    double loadedThrough = 0;
    struct Seek {
        // The number the pipeline gave this seek, by which completeSeek tells its data from that
        // of another one.
        std::uint64_t generation = 0;
        AVPlayerItem::SeekCompletion completion;
    };
    // Set from the call of a seek until it lands, is replaced by another or the item fails. While
    // it is set, the clock is not started.
    std::optional<Seek> seek;
    // Counts cancelPendingSeeks calls. Shared with the completions on their
    // way to the main queue, which may outlive the item.
    std::shared_ptr<std::uint64_t> seekCancels = std::make_shared<std::uint64_t>(0);
    // Guard against nested rounds: a refresh asked for while one runs sets refreshAgain and leaves
    // the work to the outer call.
    bool refreshing = false;
    bool refreshAgain = false;
    // A live stream keeping the player waiting: since when (monotonic), the
    // bytes received by then, and how far the decoded data reached.
    struct LiveWait {
        double since = 0;
        std::int64_t receivedBytes = 0;
        double decodedThrough = 0;
    };
    std::optional<LiveWait> liveWait;
};

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(const NSURL& url) {
    if (url.absoluteString().empty()) return nullptr;
    return playerItemWithAsset(AVAsset::assetWithURL(url));
}

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithLiveStreamURL(const NSURL& url) {
    if (url.absoluteString().empty()) return nullptr;
    return playerItemWithAsset(AVAsset::liveStreamAssetWithURL(url));
}

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithAsset(const AVAssetPtr& asset) {
    return createObject<AVPlayerItem>([&](AVPlayerItem& item) { return item.initWithAsset(asset); });
}

bool AVPlayerItem::initWithAsset(const AVAssetPtr& asset) {
    if (!NSObject::init() || !asset) return false;
    asset_ = asset;
    // Must exist before startLoading, which fills it; the other methods use it without testing it.
    playback_ = std::make_unique<ItemPlayback>();
    startLoading();
    return true;
}

// There is no playback state when init was refused. The channel goes before the pipeline, since it
// was made with a plain pointer to that pipeline.
AVPlayerItem::~AVPlayerItem() {
    if (!playback_) return;
    AudioOutput::shared().removeChannel(playback_->channel);
    if (playback_->remote) playback_->remote->close();
    if (playback_->live) playback_->live->close();
    playback_->pipeline.reset();  // stops the workers
}

CMTime AVPlayerItem::duration() const {
    if (isLiveStream() && playback_->opened) return kCMTimeIndefinite;
    return CMTimeMakeWithSeconds(durationSeconds_, timescale_);
}

CMTime AVPlayerItem::currentTime() const {
    return CMTimeMakeWithSeconds(currentSeconds(), timescale_);
}

std::vector<CMTimeRange> AVPlayerItem::loadedTimeRanges() const {
    return loadedRanges_;
}

// The test for a positive duration keeps an item of unknown length from counting as full, as 0 of
// 0 seconds would.
bool AVPlayerItem::isPlaybackBufferFull() const {
    return playback_->opened && durationSeconds_ > 0 && playback_->loadedThrough >= durationSeconds_ - kSlack;
}

// Keeps the clock within the item: -0.02 reads as 0, and 10.3 in an item of 10 seconds as 10.
// Without a known duration there is no upper bound.
double AVPlayerItem::currentSeconds() const {
    double seconds = std::max(0.0, playback_->clock.seconds());
    return durationSeconds_ > 0 ? std::min(seconds, durationSeconds_) : seconds;
}

bool AVPlayerItem::isTimeRunning() const {
    return playback_->clock.isRunning();
}

std::optional<double> AVPlayerItem::monotonicTimeAt(double seconds) const {
    return playback_->clock.monotonicTimeAt(seconds);
}

Value AVPlayerItem::valueForKey(const std::string& key) const {
    if (key == "status") return Value(static_cast<std::int64_t>(status_));
    // Plain seconds, as in the change notice for this key, where duration() answers a CMTime.
    if (key == "duration") return Value(durationSeconds_);
    if (key == "presentationSize") return sizeValue(presentationSize_);
    if (key == "loadedTimeRanges") return rangesValue(loadedRanges_);
    if (key == "playbackBufferEmpty") return Value(bufferEmpty_);
    if (key == "playbackLikelyToKeepUp") return Value(likelyToKeepUp_);
    return NSObject::valueForKey(key);
}

// Seeking.

void AVPlayerItem::seekToTime(CMTime time, SeekCompletion completion) {
    seekToTimeToleranceBefore(time, kCMTimeZero, kCMTimeZero, std::move(completion));
}

void AVPlayerItem::seekToTimeToleranceBefore(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter,
                                             SeekCompletion completion) {
    auto& p = *playback_;
    // The earlier seek gives way first, even when the new one is then refused.
    finishSeek(false);
    // A live stream plays only where it is now: there is nowhere to go.
    if (status_ == AVPlayerItemStatusFailed || !p.pipeline || !CMTIME_IS_NUMERIC(time) || isLiveStream()) {
        // Answered through the queue, like the other outcomes of a seek, so the completion does
        // not run inside the caller's own call.
        if (completion) DispatchQueue::main()->async([completion] { completion(false); });
        return;
    }
    // Clamped to the item: -3 becomes 0, and 12 in an item of 10 seconds becomes 10. Before the
    // duration is known, just the lower bound applies.
    double seconds = std::max(0.0, CMTimeGetSeconds(time));
    if (durationSeconds_ > 0) seconds = std::min(seconds, durationSeconds_);
    // Time shows the target at once but stands still there until the seek lands; updatePlayback
    // then starts it again if the rate asks for it.
    p.clock.hold();
    p.clock.set(seconds);
    p.endReached = false;
    p.stalled = false;
    // The first picture after the seek may begin later than the landing time, and is to be shown
    // all the same.
    p.needsPicture = true;
    p.loadedFrom = seconds;
    std::uint64_t generation =
        p.pipeline->seek(seconds, toleranceSeconds(toleranceBefore), toleranceSeconds(toleranceAfter));
    p.seek = ItemPlayback::Seek{generation, std::move(completion)};
    if (auto player = this->player()) player->itemTimelineChanged();
    refresh();
}

void AVPlayerItem::cancelPendingSeeks() {
    auto& p = *playback_;
    // Counted even with no seek pending here: one that has landed is gone from p.seek while its
    // completion may still be queued, and the new count turns that completion's result to false.
    ++*p.seekCancels;
    if (!p.seek || !p.seek->completion) return;
    // Just the completion is taken. The seek itself stays in p.seek, so playing still waits for
    // the pipeline to land it.
    DispatchQueue::main()->async([completion = std::move(p.seek->completion)] { completion(false); });
    // A moved-from std::function has an unspecified value; emptying it keeps finishSeek from
    // calling the completion a second time.
    p.seek->completion = nullptr;
}

// Ends the pending seek, if there is one, and queues its completion. p.seek is cleared before the
// completion runs, so that a new seek can be started from it.
void AVPlayerItem::finishSeek(bool finished) {
    auto& p = *playback_;
    if (!p.seek) return;
    auto completion = std::move(p.seek->completion);
    p.seek.reset();
    if (!completion) return;
    // A seek is pending until its completion runs: one that landed on the
    // decoding thread just before a cancel, still on its way, is cut as
    // well, so the outcome follows the order of the calls alone.
    DispatchQueue::main()->async([completion, finished, cancels = p.seekCancels, seen = *p.seekCancels] {
        // If the count was 3 when the seek landed and a cancel made it 4 before this block ran,
        // the completion gets false.
        completion(finished && *cancels == seen);
    });
}

// The player's side.

void AVPlayerItem::attachToPlayer(const std::shared_ptr<AVPlayer>& player) {
    player_ = player;
}

void AVPlayerItem::detachFromPlayer(const AVPlayer* player) {
    // A player the item has already left must not stop it in its new one.
    if (this->player().get() != player) return;
    // Let go of first, so the refresh that stops the clock no longer reports to the old player.
    player_.reset();
    setPlaybackRate(0);
}

void AVPlayerItem::setPlaybackRate(double rate) {
    // Negative rates count as a pause; time does not run backwards.
    playback_->rate = std::max(0.0, rate);
    refresh();
}

void AVPlayerItem::setWaitsToMinimizeStalling(bool waits) {
    playback_->waitsToMinimizeStalling = waits;
    refresh();
}

void AVPlayerItem::setGain(float gain) {
    playback_->gain = gain;
    if (playback_->channel) playback_->channel->setGain(gain);
}

void AVPlayerItem::setPictureBox(CGSize pixels, const std::string& gravity) {
    if (playback_->pipeline) playback_->pipeline->setPictureBox({pixels, gravity});
}

// Loading.

void AVPlayerItem::startLoading() {
    auto& p = *playback_;
    std::shared_ptr<NSError> error;
    // Fills p.remote or p.live when the source is of that kind. With both null, the data counts as
    // loaded in full from the start.
    auto source = asset_->openSource(&error, &p.remote, &p.live);
    // The callbacks below hold the item weakly, so loading alone does not keep it alive.
    std::weak_ptr<AVPlayerItem> weakSelf = std::static_pointer_cast<AVPlayerItem>(shared_from_this());
    if (!source) {
        // Reported later, so the caller has the item in hand and can observe "status" before it
        // changes.
        DispatchQueue::main()->async([weakSelf, error] {
            if (auto self = weakSelf.lock()) self->failed(error);
        });
        return;
    }
    MediaLimits limits = asset_->mediaLimits();
    // The decode budget is lifted for remote and live sources; other sources keep the asset's own.
    if (p.remote || p.live) limits.decodeBudgetSeconds = std::numeric_limits<double>::infinity();
    AudioOutput& output = AudioOutput::shared();
    int rate = output.hasDevice() ? output.sampleRate() : AudioOutput::kRateWithoutDevice;

    PlaybackPipeline::Listener listener;
    AVAssetPtr asset = asset_;
    listener.opened = [weakSelf, asset](const PlaybackPipeline::Opened& opened) {
        // Done before the hop to the main queue and through the asset's own pointer, so the asset
        // gets its facts even when the item is gone by then.
        asset->adoptFacts(opened.facts);
        DispatchQueue::main()->async([weakSelf, opened] {
            auto self = weakSelf.lock();
            if (!self) return;
            // These four are set ahead of opened(), which works out the loaded ranges and
            // refreshes from them.
            self->playback_->byteTimes = opened.byteTimes;
            self->timescale_ = opened.facts.timescale;
            // Time starts where the first picture and sound are (a live stream joined part way).
            self->playback_->clock.set(opened.startSeconds);
            self->playback_->loadedFrom = opened.startSeconds;
            self->opened(opened.facts.durationSeconds, opened.hasVideo ? opened.facts.presentationSize() : CGSizeZero,
                         opened.hasVideo, opened.hasAudio);
        });
    };
    listener.failed = [weakSelf](const std::shared_ptr<NSError>& failure) {
        DispatchQueue::main()->async([weakSelf, failure] {
            if (auto self = weakSelf.lock()) self->failed(failure);
        });
    };
    listener.decoded = [weakSelf, posted = p.refreshPosted] {
        // Merges bursts: the first call finds false and posts a refresh, later ones find true and
        // return until that refresh clears the mark. Ten pictures decoded before the main queue
        // gets to it cost one refresh.
        if (posted->exchange(true)) return;
        DispatchQueue::main()->async([weakSelf] {
            if (auto self = weakSelf.lock()) self->refresh();
        });
    };
    p.pipeline = std::make_unique<PlaybackPipeline>(std::move(source), limits, rate, std::move(listener));
    // Unlike the listener, this does not hop to the main queue itself, yet it changes main queue
    // state, so it has to be called there.
    auto changed = [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        self->updateLoadedRanges();
        self->refresh();
    };
    if (p.remote) {
        p.remote->setReaderActivity(p.pipeline->readerActivity());
        p.remote->setChangeHandler(changed);
    }
    if (p.live) {
        p.live->setReaderActivity(p.pipeline->readerActivity());
        p.live->setChangeHandler(changed);
    }
    // Started last, once the listener, the readers' activity and the change handlers are in place,
    // since the workers may report at once.
    p.pipeline->start();
}

// Takes in what the pipeline found. Duration and size are stored and announced before the refresh
// that can make the item ready, so an observer of "status" finds both.
void AVPlayerItem::opened(double durationSeconds, CGSize presentationSize, bool hasVideo, bool hasAudio) {
    auto& p = *playback_;
    p.opened = true;
    p.hasVideo = hasVideo;
    p.hasAudio = hasAudio;
    if (hasAudio) {
        // The channel is given the bare pipeline pointer, so the destructor has to remove it
        // before the pipeline goes.
        p.channel = AudioOutput::shared().addChannel(p.pipeline.get());
        if (p.channel) p.channel->setGain(p.gain);
    }
    double oldDuration = durationSeconds_;
    durationSeconds_ = durationSeconds;
    if (isObserved("duration")) didChangeValueForKey("duration", Value(oldDuration), Value(durationSeconds_));
    CGSize oldSize = presentationSize_;
    presentationSize_ = presentationSize;
    if (isObserved("presentationSize")) {
        didChangeValueForKey("presentationSize", sizeValue(oldSize), sizeValue(presentationSize_));
    }
    updateLoadedRanges();
    refresh();
}

void AVPlayerItem::failed(const std::shared_ptr<NSError>& error) {
    auto& p = *playback_;
    // A load stopped on purpose (the asset's loading cancelled) is not a failure.
    if (URLError::isKind(error, URLErrorKind::Cancelled) || status_ == AVPlayerItemStatusFailed) return;
    Log::warning("media item failed: {}: {} {}", asset_->URL().absoluteString(), error ? error->localizedDescription() : "",
                 error ? error->userInfoText(NSLocalizedFailureReasonKey) : "");
    // Both are read now because the steps below change them: they decide whether to post the
    // notification and whether to tell the player that time stopped.
    bool wasReady = status_ == AVPlayerItemStatusReadyToPlay;
    bool wasRunning = p.clock.isRunning();
    // A failed live stream is left at once: it would otherwise go on
    // downloading for as long as the item is kept.
    if (p.live) p.live->close();
    p.clock.hold();
    if (p.channel) p.channel->setPlaying(false);
    // Set before the status, so an observer told of the failure can read error() straight away.
    error_ = error;
    finishSeek(false);
    setStatus(AVPlayerItemStatusFailed);
    auto self = std::static_pointer_cast<AVPlayerItem>(shared_from_this());
    if (!wasReady && picture_) {
        // An item that never became playable shows nothing, even when its
        // first picture came before the failure.
        picture_ = nullptr;
        if (auto player = this->player()) player->itemPictureChanged(*this);
    }
    // Notified just when the item had been ready; one that never got there tells of its failure by
    // its status.
    if (wasReady) {
        DispatchQueue::main()->async([self, error] {
            NSNotificationCenter::defaultCenter()->postNotificationName(
                AVPlayerItemFailedToPlayToEndTimeNotification, self,
                ValueMap{{AVPlayerItemFailedToPlayToEndTimeErrorKey, Value(std::static_pointer_cast<NSObject>(error))}});
        });
    }
    if (auto player = this->player()) {
        player->itemFailed();
        if (wasRunning) player->itemTimelineChanged();
    }
}

// Works out the one range of loaded time, from loadedFrom to loadedThrough, and announces it if it
// changed. How far it reaches depends on the source: decoded data for a live stream, the whole
// duration for a local one, received bytes turned into seconds for a remote file.
void AVPlayerItem::updateLoadedRanges() {
    auto& p = *playback_;
    if (!p.opened) return;
    if (p.live) {
        // What is decoded and queued: the rest of a stream's bytes has no times yet.
        double end = masterEnd();
        // With nothing queued the end is minus infinity; falling back to loadedFrom then gives an
        // empty range.
        p.loadedThrough = std::isfinite(end) ? end : p.loadedFrom;
    } else if (!p.remote) {
        p.loadedThrough = durationSeconds_;
        p.loadedFrom = 0;
    } else {
        auto buffered = p.remote->buffered();
        p.loadedThrough = p.byteTimes.secondsLoadedBefore(buffered.end, buffered.size, durationSeconds_);
    }
    std::vector<CMTimeRange> ranges;
    // Loaded from 4 through 9.5 at a timescale of 600 gives a start of 2400/600 and a duration of
    // 3300/600. An empty stretch gives no range at all.
    if (p.loadedThrough > p.loadedFrom + kSlack) {
        CMTime start = CMTimeMakeWithSeconds(p.loadedFrom, timescale_);
        ranges.push_back(CMTimeRangeMake(start, CMTimeMakeWithSeconds(p.loadedThrough - p.loadedFrom, timescale_)));
    }
    // Compared as CMTime, after rounding to the timescale, so progress too small to change the
    // rounded values does not reach observers.
    bool same = ranges.size() == loadedRanges_.size();
    for (std::size_t i = 0; same && i < ranges.size(); ++i) {
        same = ranges[i].start == loadedRanges_[i].start && ranges[i].duration == loadedRanges_[i].duration;
    }
    if (same) return;
    Value old = rangesValue(loadedRanges_);
    loadedRanges_ = std::move(ranges);
    if (isObserved("loadedTimeRanges")) didChangeValueForKey("loadedTimeRanges", old, rangesValue(loadedRanges_));
}

// Refreshing.

void AVPlayerItem::refresh() {
    auto& p = *playback_;
    // Cleared before the work starts: data decoded while this round runs then posts another
    // refresh instead of going unnoticed.
    p.refreshPosted->store(false);
    // Observers told of a change may call back (play, seek); their refresh
    // runs as another round of this one.
    if (p.refreshing) {
        p.refreshAgain = true;
        return;
    }
    p.refreshing = true;
    do {
        p.refreshAgain = false;
        if (!p.pipeline || !p.opened || status_ == AVPlayerItemStatusFailed) break;
        // Until the seek has landed, nothing below may run: the time is the target's, and the data
        // there is not at hand yet.
        if (p.seek && !completeSeek()) break;
        double now = currentSeconds();
        if (status_ == AVPlayerItemStatusUnknown) {
            // The first picture goes up as soon as it is decoded: the sound
            // it waits for only decides when the item may start playing.
            showPictureAt(now);
            if (!hasFirstData()) break;
            setStatus(AVPlayerItemStatusReadyToPlay);
            // An observer of the status may have played or sought just now, which makes `now`
            // stale; `continue` goes to the loop's condition and so into a new round.
            if (p.refreshAgain) continue;
        }
        if (p.live) now = skipLiveGap(now);
        // A running channel at rate 1 takes the sound off the queue itself. Otherwise (paused, at
        // another rate or without a device) the sound already passed is dropped here, in step with
        // the time.
        bool deviceTakesSound = p.channel && p.clock.isRunning() && p.clock.rate() == 1;
        if (p.hasAudio && !deviceTakesSound) p.pipeline->dropSoundBefore(now);
        showPictureAt(now);
        updatePlayback(now);
        // The time is read again, as updatePlayback may have moved it to what is heard or to the
        // end.
        updateFlags(currentSeconds());
    } while (p.refreshAgain);
    p.refreshing = false;
    // Outside the loop, so it is also reached when a round broke off early, as it does while the
    // first data is awaited.
    if (p.live) watchLiveStream();
}

bool AVPlayerItem::completeSeek() {
    auto& p = *playback_;
    // The landing and the queued data count for this seek once the pipeline reports its
    // generation.
    if (p.pipeline->generation() != p.seek->generation) return false;
    std::optional<double> landing = p.pipeline->landing();
    if (!landing || !hasFirstData()) return false;
    // With tolerances the landing can differ from the target: a seek to 10 that lands on a key
    // frame at 9.4 leaves the time at 9.4.
    p.clock.set(*landing);
    p.loadedFrom = *landing;
    showPictureAt(*landing);
    // Ahead of the notices below: an observer that seeks again from one of them sets a new p.seek,
    // which must not be completed in place of this one.
    finishSeek(true);
    updateLoadedRanges();
    if (auto player = this->player()) player->itemTimelineChanged();
    return true;
}

void AVPlayerItem::showPictureAt(double seconds) {
    auto& p = *playback_;
    if (!p.hasVideo) return;
    // No picture means none is newly due, and the present one stays. needsPicture lets the first
    // one after opening or a seek be taken ahead of its time; later ones wait for theirs.
    auto picture = p.pipeline->takePicture(seconds, p.needsPicture);
    if (!picture) return;
    p.needsPicture = false;
    picture_ = std::move(picture->image);
    if (auto player = this->player()) player->itemPictureChanged(*this);
}

// With the time at 12, next data at 15.5 lies past the bound of 13, so time jumps to 15.5; next
// data at 12.8 is left to be reached by playing.
double AVPlayerItem::skipLiveGap(double now) {
    auto& p = *playback_;
    std::optional<double> next = p.hasVideo ? p.pipeline->nextPictureSeconds() : p.pipeline->soundPosition();
    if (!next || *next <= now + kLiveGapSeconds) return now;
    p.clock.set(*next);
    // Sound from before the jump goes too, so that it does not trail the picture.
    if (p.hasAudio) p.pipeline->dropSoundBefore(*next);
    if (auto player = this->player()) player->itemTimelineChanged();
    return *next;
}

void AVPlayerItem::watchLiveStream() {
    auto& p = *playback_;
    if (!p.pipeline || status_ == AVPlayerItemStatusFailed) return;
    // Waiting: for a first picture and sound, or after them with nothing at
    // hand (a paused player with pictures ahead waits for nothing).
    if (status_ != AVPlayerItemStatusUnknown && !isStarving(currentSeconds())) {
        p.liveWait.reset();
        return;
    }
    double now = Clock::monotonicTime();
    LiveStreamResource::Buffered buffered = p.live->buffered();
    double decodedThrough = masterEnd();
    // Any progress in decoding starts the wait afresh, so the time and bytes below count from the
    // last moment something new could be shown or played.
    if (!p.liveWait || decodedThrough > p.liveWait->decodedThrough) {
        p.liveWait = ItemPlayback::LiveWait{now, buffered.receivedBytes, decodedThrough};
        return;
    }
    // A stream that stopped fails with its own reason.
    if (buffered.stopped) return;
    std::int64_t bytes = buffered.receivedBytes - p.liveWait->receivedBytes;
    double waited = now - p.liveWait->since;
    bool waitedTooLong = waited >= kLiveUndecodableSeconds && bytes > 0;
    // 20 seconds with some bytes fail the stream, 20 seconds with none do not. 17 MiB within 3
    // seconds fail it as well, being over the 16 MiB bound.
    if (!waitedTooLong && bytes < kLiveUndecodableBytes) return;
    failed(AVErrorMake(AVErrorDecodeFailed, "The live stream cannot be played.",
                       std::to_string(bytes) + " bytes in " + std::to_string(std::lround(waited)) +
                           " s gave nothing to show or play"));
}

// An end of minus infinity means that nothing was queued yet. A stream the item lacks is not
// waited for, but with both, a first picture alone is not enough.
bool AVPlayerItem::hasFirstData() const {
    auto& p = *playback_;
    bool pictures = !p.hasVideo || p.pipeline->pictureEnd() > -PlaybackPipeline::kInfinity;
    bool sound = !p.hasAudio || p.pipeline->soundEnd() > -PlaybackPipeline::kInfinity;
    return pictures && sound;
}

// Sound leads when there is any, so a picture queue that falls behind does not by itself stall
// playback.
double AVPlayerItem::masterEnd() const {
    return playback_->hasAudio ? playback_->pipeline->soundEnd() : playback_->pipeline->pictureEnd();
}

// Decides whether time runs: it is held when nothing asks to play, ends at the end of the data,
// stalls when data runs out and otherwise runs at the player's rate. The channel and the player
// are then told of the outcome.
void AVPlayerItem::updatePlayback(double now) {
    auto& p = *playback_;
    bool wantsToPlay = p.rate > 0 && status_ == AVPlayerItemStatusReadyToPlay && !p.seek && !p.endReached;
    bool wasRunning = p.clock.isRunning();
    if (!wantsToPlay) {
        p.stalled = false;
        if (wasRunning) p.clock.hold();
    } else if (std::optional<double> end = endSeconds(); end && now >= *end - 1e-3) {
        // Reached within a millisecond: at 9.9995 of 10 the item has ended.
        reachEnd(*end);
        return;
    } else {
        bool starving = isStarving(now);
        if (wasRunning && starving) {
            // Held where the data ran out, to go on from there. Later rounds find the clock
            // stopped and skip this branch, so one stall posts one notification.
            p.clock.hold();
            p.stalled = true;
            auto self = shared_from_this();
            DispatchQueue::main()->async([self] {
                NSNotificationCenter::defaultCenter()->postNotificationName(AVPlayerItemPlaybackStalledNotification,
                                                                            self);
            });
        } else if (!wasRunning) {
            // Waiting to minimise stalls starts only with enough loaded ahead.
            bool canStart = p.waitsToMinimizeStalling ? isLikelyToKeepUp(now) : !starving;
            if (canStart) {
                p.clock.run(p.rate);
                p.stalled = false;
            } else {
                p.stalled = true;
            }
        } else if (p.clock.rate() != p.rate) {
            p.clock.run(p.rate);
        }
    }
    bool running = p.clock.isRunning();
    // Sound is played at normal speed alone; at 1.5 the channel is silent and the clock runs by
    // itself.
    if (p.channel) p.channel->setPlaying(running && p.clock.rate() == 1);
    // With a sound device, the picture follows what is being heard.
    if (running && p.channel && p.clock.rate() == 1) {
        if (auto heard = p.channel->heardSeconds(Clock::monotonicTime())) {
            // Differences up to 10 ms are left alone, so the time does not jitter: with the clock
            // at 5.000, sound heard at 5.030 moves it, 5.004 does not.
            if (std::fabs(*heard - p.clock.seconds()) > 0.01) p.clock.set(*heard);
        }
    }
    if (running != wasRunning) {
        if (auto player = this->player()) player->itemTimelineChanged();
    }
}

void AVPlayerItem::reachEnd(double end) {
    auto& p = *playback_;
    if (auto cut = p.pipeline->cutShort()) {
        // A cut file stops where its data stops, failed: it never played to its end.
        p.clock.set(end);
        // The clock is not held here: failed() has to find it running to tell the player that time
        // stopped.
        failed(cut);
        return;
    }
    p.clock.hold();
    p.clock.set(end);
    // Set before the player is told. With a rate that stays above 0 after the end, this is what
    // keeps the next refresh from reaching the end again.
    p.endReached = true;
    p.stalled = false;
    if (p.channel) p.channel->setPlaying(false);
    // Keeps the item alive until its notification has been posted.
    auto self = shared_from_this();
    if (auto player = this->player()) {
        player->itemTimelineChanged();
        player->itemReachedEnd(*this);
    }
    DispatchQueue::main()->async([self] {
        NSNotificationCenter::defaultCenter()->postNotificationName(AVPlayerItemDidPlayToEndTimeNotification, self);
    });
}

// No value until the pipeline has ended. Then the earlier of data and stated length counts: sound
// through 10.02 in an item of 10 ends at 10, data that stops at 9.9 ends at 9.9.
std::optional<double> AVPlayerItem::endSeconds() const {
    auto& p = *playback_;
    std::optional<double> end = p.pipeline->ended() ? p.pipeline->dataEnd() : std::nullopt;
    // Sound may run a little past the length the file states.
    if (end && durationSeconds_ > 0) end = std::min(*end, durationSeconds_);
    return end;
}

// Running out of data after the pipeline has ended is the end of the item, not a lack of data.
bool AVPlayerItem::isStarving(double now) const {
    auto& p = *playback_;
    return !p.endReached && !p.pipeline->ended() && masterEnd() <= now + kSlack;
}

bool AVPlayerItem::isLikelyToKeepUp(double now) const {
    auto& p = *playback_;
    // Only a remote file loads ahead: a live stream comes in real time.
    bool loadedAhead = !p.remote || p.loadedThrough >= std::min(durationSeconds_, now + kKeepUpSeconds) - kSlack;
    return !isStarving(now) && loadedAhead;
}

void AVPlayerItem::updateFlags(double now) {
    auto& p = *playback_;
    // While a seek is pending the flags keep their last values, as the data at the new position is
    // not judged yet.
    if (status_ != AVPlayerItemStatusReadyToPlay || p.seek) return;
    setFlag(bufferEmpty_, isStarving(now), "playbackBufferEmpty");
    setFlag(likelyToKeepUp_, isLikelyToKeepUp(now), "playbackLikelyToKeepUp");
}

void AVPlayerItem::setStatus(AVPlayerItemStatus status) {
    if (status == status_) return;
    AVPlayerItemStatus old = status_;
    // Stored before the notice, so an observer that reads status() gets the new value.
    status_ = status;
    if (isObserved("status")) {
        didChangeValueForKey("status", Value(static_cast<std::int64_t>(old)), Value(static_cast<std::int64_t>(status)));
    }
}

void AVPlayerItem::setFlag(bool& flag, bool value, const char* key) {
    if (flag == value) return;
    flag = value;
    // The flag did change, so its old value is the opposite of the new one.
    if (isObserved(key)) didChangeValueForKey(key, Value(!value), Value(value));
}
