#pragma once
// One asset being played: its status (unknown, ready to play, or failed
// with an error whose description can be shown), duration, current time,
// picture size, what is loaded, whether the buffer ran dry, and seeking.
//
// Loading starts when the item is made: the file is opened and decoded on
// worker threads (PlaybackPipeline); everything observable here changes on
// the main queue only. Observable keys (observeValueForKeyPath): "status",
// "duration", "presentationSize", "loadedTimeRanges", "playbackBufferEmpty",
// "playbackLikelyToKeepUp". A player (AVPlayer) moves the item's time.
//
// Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "CGImage.h"
#include "CMTime.h"
#include "Geometry.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"

class AVPlayer;
class AudioOutput;
class PlaybackPipeline;
class LiveStreamResource;
class RemoteMediaResource;
struct ItemPlayback;

enum AVPlayerItemStatus : int64_t {
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2,
};

// Posted on the main queue with the item as the object.
inline constexpr const char* AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";
// A failure after the item was ready; the error under the key below.
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeNotification =
    "AVPlayerItemFailedToPlayToEndTimeNotification";
inline constexpr const char* AVPlayerItemFailedToPlayToEndTimeErrorKey = "AVPlayerItemFailedToPlayToEndTimeErrorKey";
// Playback ran out of data and waits.
inline constexpr const char* AVPlayerItemPlaybackStalledNotification = "AVPlayerItemPlaybackStalledNotification";

class AVPlayerItem : public NSObject {
public:
    // A live stream whose bytes keep coming while playback waits with
    // nothing new to show or play fails once it has waited this long
    // (monotonic clock) or taken this many bytes. A stream that sends
    // nothing at all ends by its silence (LiveStreamResource.h).
    static constexpr double kLiveUndecodableSeconds = 15;
    static constexpr std::int64_t kLiveUndecodableBytes = 16 << 20;

    // Null for an empty URL or no asset.
    static std::shared_ptr<AVPlayerItem> playerItemWithURL(const NSURL& url);
    // A live stream (AVAsset::liveStreamAssetWithURL): its duration is
    // indefinite, seeks complete unfinished and change nothing, a stall
    // empties the buffer until bytes come again, and the stream's end fails
    // the item (it never plays to an end).
    static std::shared_ptr<AVPlayerItem> playerItemWithLiveStreamURL(const NSURL& url);
    static std::shared_ptr<AVPlayerItem> playerItemWithAsset(const AVAssetPtr& asset);
    virtual bool initWithAsset(const AVAssetPtr& asset);
    ~AVPlayerItem() override;

    const AVAssetPtr& asset() const { return asset_; }
    AVPlayerItemStatus status() const { return status_; }
    const std::shared_ptr<NSError>& error() const { return error_; }
    // Zero while unknown; indefinite for a live stream once it is open.
    CMTime duration() const;
    bool isLiveStream() const { return asset_ && asset_->isLiveStream(); }
    CMTime currentTime() const;
    // The picture as shown (turned upright); zero without video or while unknown.
    CGSize presentationSize() const { return presentationSize_; }
    std::vector<CMTimeRange> loadedTimeRanges() const;
    bool isPlaybackBufferEmpty() const { return bufferEmpty_; }
    bool isPlaybackLikelyToKeepUp() const { return likelyToKeepUp_; }
    bool isPlaybackBufferFull() const;

    using SeekCompletion = std::function<void(bool finished)>;
    // Moves to `time` exactly. The completion runs on the main queue once
    // the picture and sound there are at hand (finished), or when another
    // seek or cancelPendingSeeks comes first or the item fails (not finished).
    void seekToTime(CMTime time, SeekCompletion completion = nullptr);
    // Moves to a key frame inside the tolerances when there is one (much
    // cheaper), else exactly.
    void seekToTimeToleranceBefore(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter,
                                   SeekCompletion completion = nullptr);
    // Pending seeks complete at once, not finished (the position stays). A
    // seek is pending until its completion has run.
    void cancelPendingSeeks();

    Value valueForKey(const std::string& key) const override;

private:
    friend class AVPlayer;

    // The player's side.
    void attachToPlayer(const std::shared_ptr<AVPlayer>& player);
    void detachFromPlayer(const AVPlayer* player);
    std::shared_ptr<AVPlayer> player() const { return player_.lock(); }
    // The player's rate (0: paused); the item plays when it can.
    void setPlaybackRate(double rate);
    void setWaitsToMinimizeStalling(bool waits);
    void setGain(float gain);
    // Where the pictures are shown from now on: a box of device pixels and
    // a contents gravity (no box: pictures at the video's own size).
    void setPictureBox(CGSize pixels, const std::string& gravity);
    // Brings time, picture and state up to date (each display refresh).
    void refresh();
    const CGImagePtr& currentPicture() const { return picture_; }
    // Whether time runs now, and the monotonic time at which it reaches
    // `seconds` (for time observers).
    bool isTimeRunning() const;
    std::optional<double> monotonicTimeAt(double seconds) const;
    double currentSeconds() const;

    // Loading and decoding events.
    void startLoading();
    void opened(double durationSeconds, CGSize presentationSize, bool hasVideo, bool hasAudio);
    void failed(const std::shared_ptr<NSError>& error);
    void updateLoadedRanges();

    // Steps of refresh.
    bool completeSeek();
    void showPictureAt(double seconds);
    void updatePlayback(double now);
    void updateFlags(double now);
    void reachEnd(double end);
    // Moves a live stream's time over a gap in its data; answers the time.
    double skipLiveGap(double now);
    // Fails a live stream that keeps the player waiting past the bounds above.
    void watchLiveStream();
    void finishSeek(bool finished);
    // Every played stream has queued something (or ended) since the open or seek.
    bool hasFirstData() const;
    double masterEnd() const;
    // Where playing ends, once the workers have decoded everything.
    std::optional<double> endSeconds() const;
    // No picture or sound at hand for `now` while more is to come.
    bool isStarving(double now) const;
    bool isLikelyToKeepUp(double now) const;

    void setStatus(AVPlayerItemStatus status);
    void setFlag(bool& flag, bool value, const char* key);

    AVAssetPtr asset_;
    std::weak_ptr<AVPlayer> player_;
    AVPlayerItemStatus status_ = AVPlayerItemStatusUnknown;
    std::shared_ptr<NSError> error_;
    double durationSeconds_ = 0;
    std::int32_t timescale_ = 600;
    CGSize presentationSize_ = CGSizeZero;
    std::vector<CMTimeRange> loadedRanges_;
    bool bufferEmpty_ = true;
    bool likelyToKeepUp_ = false;
    CGImagePtr picture_;
    std::unique_ptr<ItemPlayback> playback_;
};

using AVPlayerItemPtr = std::shared_ptr<AVPlayerItem>;
