#pragma once
// Plays one item at a time: play, pause, a rate, volume and mute, the
// current time, seeking, and periodic time observers. While it plays, a
// display link moves its item's time and refreshes the picture of its
// player layers (AVPlayerLayer). Several players may play at once.
//
// The sound goes to the device (mixed with other players) or, without one,
// is dropped in step with the clock (AudioOutput.h). Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AVPlayerItem.h"
#include "CMTime.h"
#include "DispatchQueue.h"
#include "NSObject.h"
#include "NSURL.h"

class AVPlayerLayer;
class DisplayLink;

enum AVPlayerStatus : int64_t {
    AVPlayerStatusUnknown = 0,
    AVPlayerStatusReadyToPlay = 1,
    AVPlayerStatusFailed = 2,
};

// What the player does when its item plays to the end.
enum AVPlayerActionAtItemEnd : int64_t {
    AVPlayerActionAtItemEndAdvance = 0,  // as Pause here (no queue of items)
    AVPlayerActionAtItemEndPause = 1,
    AVPlayerActionAtItemEndNone = 2,  // the rate stays
};

class AVPlayer : public NSObject {
public:
    static std::shared_ptr<AVPlayer> create();
    static std::shared_ptr<AVPlayer> playerWithPlayerItem(const AVPlayerItemPtr& item);
    // Null for an empty URL.
    static std::shared_ptr<AVPlayer> playerWithURL(const NSURL& url);
    bool init() override;
    virtual bool initWithPlayerItem(const AVPlayerItemPtr& item);
    ~AVPlayer() override;

    // Ready to play from the start: the sound has somewhere to go, or a
    // null output drops it.
    AVPlayerStatus status() const { return AVPlayerStatusReadyToPlay; }
    const AVPlayerItemPtr& currentItem() const { return item_; }
    // Null leaves the player without an item. An item plays in one player at
    // a time: it leaves the one it was in.
    void replaceCurrentItemWithPlayerItem(const AVPlayerItemPtr& item);

    void play() { setRate(1); }
    void pause() { setRate(0); }
    // 1 plays, 0 pauses; other positive rates play faster or slower without
    // sound. Observable as "rate".
    float rate() const { return rate_; }
    void setRate(float rate);
    // 0...1.
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool isMuted() const { return muted_; }
    void setMuted(bool muted);
    // When set (the default), playing starts, and resumes after a stall,
    // only once the item is likely to keep up; otherwise as soon as there is
    // something to play.
    bool automaticallyWaitsToMinimizeStalling() const { return waitsToMinimizeStalling_; }
    void setAutomaticallyWaitsToMinimizeStalling(bool waits);
    AVPlayerActionAtItemEnd actionAtItemEnd = AVPlayerActionAtItemEndPause;

    CMTime currentTime() const;
    void seekToTime(CMTime time, AVPlayerItem::SeekCompletion completion = nullptr);
    void seekToTimeToleranceBefore(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter,
                                   AVPlayerItem::SeekCompletion completion = nullptr);

    using TimeObserverBlock = std::function<void(CMTime time)>;
    // Calls `block` on `queue` (null: the main queue) each time the item's
    // time passes a multiple of `interval`, and whenever time jumps (a seek)
    // or playing starts or stops. Answers the token to remove it with.
    NSObjectPtr addPeriodicTimeObserverForInterval(CMTime interval, const std::shared_ptr<DispatchQueue>& queue,
                                                   TimeObserverBlock block);
    void removeTimeObserver(const NSObjectPtr& observer);

    Value valueForKey(const std::string& key) const override;

private:
    friend class AVPlayerItem;
    friend class AVPlayerLayer;
    class TimeObserver;

    // From the item.
    void itemPictureChanged(const AVPlayerItem& item);
    void itemTimelineChanged();
    void itemReachedEnd(const AVPlayerItem& item);
    void itemFailed();

    // From layers.
    void addLayer(const std::shared_ptr<AVPlayerLayer>& layer);
    void removeLayer(const AVPlayerLayer* layer);
    void showPictureInLayers();
    // Asks the item for pictures the size its largest layer shows them at.
    void updatePictureBox();

    void applyGain();
    void updateDisplayLink();
    void scheduleObserver(const std::shared_ptr<TimeObserver>& observer);
    void fireObserver(const std::shared_ptr<TimeObserver>& observer, double seconds);

    AVPlayerItemPtr item_;
    float rate_ = 0;
    float volume_ = 1;
    bool muted_ = false;
    bool waitsToMinimizeStalling_ = true;
    bool counted_ = false;  // among the live players (PictureMemoryUse)
    std::shared_ptr<DisplayLink> displayLink_;
    std::vector<std::weak_ptr<AVPlayerLayer>> layers_;
    // As last asked of the item: a box in device pixels and its gravity.
    CGSize pictureBox_ = CGSizeZero;
    std::string pictureGravity_;
    std::vector<std::shared_ptr<TimeObserver>> observers_;
};

using AVPlayerPtr = std::shared_ptr<AVPlayer>;
