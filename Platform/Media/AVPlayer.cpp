/*
 * Drives one item: it passes rate, gain and seeks on to the item, and shows the item's picture in
 * the layers. Whatever changes the rate or the item also reconsiders the display link, which
 * refreshes the item while it plays. Periodic observers run on main run loop timers that are set
 * one at a time from the item's clock and set again when its timeline changes. Layers, link
 * callbacks and timers hold weak references, so none of them keeps the player alive.
 */
#include "AVPlayer.h"

#include <algorithm>
#include <cmath>

#include "AVPlayerLayer.h"
#include "DisplayLink.h"
#include "NSRunLoop.h"
#include "PictureMemoryUse.h"

// The token a caller gets back for a periodic observer. The removed flag stops calls that were
// already queued when the observer was taken out.
class AVPlayer::TimeObserver : public NSObject {
public:
    double intervalSeconds = 1;
    std::shared_ptr<DispatchQueue> queue;
    TimeObserverBlock block;
    RunLoopTimerHandle timer;
    bool removed = false;
};

std::shared_ptr<AVPlayer> AVPlayer::create() {
    return createObject<AVPlayer>();
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithPlayerItem(const AVPlayerItemPtr& item) {
    return createObject<AVPlayer>([&](AVPlayer& player) { return player.initWithPlayerItem(item); });
}

std::shared_ptr<AVPlayer> AVPlayer::playerWithURL(const NSURL& url) {
    auto item = AVPlayerItem::playerItemWithURL(url);
    return item ? playerWithPlayerItem(item) : nullptr;
}

bool AVPlayer::init() {
    if (!NSObject::init()) return false;
    PictureMemoryUse::playerMade();
    // Set only once the player has been counted, so that the destructor takes back exactly what
    // was added, even if init failed before this point.
    counted_ = true;
    return true;
}

bool AVPlayer::initWithPlayerItem(const AVPlayerItemPtr& item) {
    if (!init()) return false;
    replaceCurrentItemWithPlayerItem(item);
    return true;
}

AVPlayer::~AVPlayer() {
    if (displayLink_) displayLink_->invalidate();
    for (const auto& observer : observers_) NSRunLoop::mainRunLoop().cancel(observer->timer);
    if (item_) item_->detachFromPlayer(this);
    if (counted_) PictureMemoryUse::playerGone();
}

void AVPlayer::replaceCurrentItemWithPlayerItem(const AVPlayerItemPtr& item) {
    // Setting the same item again does nothing; otherwise it would be detached and attached anew
    // and the observers fired.
    if (item == item_) return;
    // Taken before item_ changes, as observers of the key are told the old value at the end.
    Value old = item_ ? Value(std::static_pointer_cast<NSObject>(item_)) : Value();
    if (item_) item_->detachFromPlayer(this);
    if (item) {
        if (auto previous = item->player(); previous && previous.get() != this) {
            // An item belongs to one player at a time, so the player that has it gives it up
            // first. That inner call passes null and goes no further.
            previous->replaceCurrentItemWithPlayerItem(nullptr);
        }
    }
    item_ = item;
    pictureBox_ = CGSizeZero;  // the new item is told afresh
    pictureGravity_.clear();
    if (item_) {
        item_->attachToPlayer(std::static_pointer_cast<AVPlayer>(shared_from_this()));
        // The item learns the player's present settings on arrival, so a rate or volume set while
        // there was no item, or for the one before, carries over.
        item_->setWaitsToMinimizeStalling(waitsToMinimizeStalling_);
        applyGain();
        item_->setPlaybackRate(rate_);
    }
    showPictureInLayers();
    updateDisplayLink();
    itemTimelineChanged();
    if (isObserved("currentItem")) didChangeValueForKey("currentItem", old, valueForKey("currentItem"));
}

void AVPlayer::setRate(float rate) {
    float old = rate_;
    // Negative, infinite and NaN rates all become 0, a pause; there is no playing backwards.
    rate_ = std::isfinite(rate) ? std::max(0.0f, rate) : 0.0f;
    if (item_) item_->setPlaybackRate(rate_);
    updateDisplayLink();
    if (old != rate_ && isObserved("rate")) didChangeValueForKey("rate", Value(double(old)), Value(double(rate_)));
}

void AVPlayer::setVolume(float volume) {
    // Clamped to 0 to 1, so 1.5 becomes 1; a value that is not finite also counts as 1.
    volume_ = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    applyGain();
}

void AVPlayer::setMuted(bool muted) {
    muted_ = muted;
    applyGain();
}

void AVPlayer::applyGain() {
    // Muting sends a gain of 0 but leaves volume_ alone, so unmuting brings back the volume set
    // before.
    if (item_) item_->setGain(muted_ ? 0.0f : volume_);
}

void AVPlayer::setAutomaticallyWaitsToMinimizeStalling(bool waits) {
    waitsToMinimizeStalling_ = waits;
    if (item_) item_->setWaitsToMinimizeStalling(waits);
}

CMTime AVPlayer::currentTime() const {
    return item_ ? item_->currentTime() : kCMTimeZero;
}

void AVPlayer::seekToTime(CMTime time, AVPlayerItem::SeekCompletion completion) {
    seekToTimeToleranceBefore(time, kCMTimeZero, kCMTimeZero, std::move(completion));
}

void AVPlayer::seekToTimeToleranceBefore(CMTime time, CMTime toleranceBefore, CMTime toleranceAfter,
                                         AVPlayerItem::SeekCompletion completion) {
    if (!item_) {
        // Without an item the seek fails, and the completion is still called later from the main
        // queue, not from inside this call.
        if (completion) DispatchQueue::main()->async([completion] { completion(false); });
        return;
    }
    item_->seekToTimeToleranceBefore(time, toleranceBefore, toleranceAfter, std::move(completion));
}

Value AVPlayer::valueForKey(const std::string& key) const {
    if (key == "rate") return Value(double(rate_));
    if (key == "status") return Value(static_cast<std::int64_t>(status()));
    if (key == "currentItem") return item_ ? Value(std::static_pointer_cast<NSObject>(item_)) : Value();
    return NSObject::valueForKey(key);
}

// The display link: while playing, each screen refresh moves the item on.

void AVPlayer::updateDisplayLink() {
    // The link exists only while there is something to move on. A failed item ends it even though
    // the rate stays above 0, which is why itemFailed() comes back here.
    bool wanted = rate_ > 0 && item_ && item_->status() != AVPlayerItemStatusFailed;
    if (wanted && !displayLink_) {
        // The player owns the link and the link owns this closure; a strong reference would make a
        // cycle and the destructor would never run.
        std::weak_ptr<AVPlayer> weakSelf = std::static_pointer_cast<AVPlayer>(shared_from_this());
        displayLink_ = DisplayLink::create([weakSelf](DisplayLink&) {
            if (auto self = weakSelf.lock(); self && self->item_) self->item_->refresh();
        });
        displayLink_->addToRunLoop(RunLoopMode::Common);
    } else if (!wanted && displayLink_) {
        displayLink_->invalidate();
        displayLink_ = nullptr;
    }
}

void AVPlayer::itemPictureChanged(const AVPlayerItem& item) {
    if (&item == item_.get()) showPictureInLayers();
}

void AVPlayer::itemReachedEnd(const AVPlayerItem& item) {
    // Word from an item that has since been replaced is ignored. With the None action the rate is
    // left as it is; any other action pauses.
    if (&item != item_.get() || actionAtItemEnd == AVPlayerActionAtItemEndNone) return;
    setRate(0);
}

void AVPlayer::itemFailed() {
    updateDisplayLink();
}

// Layers.

void AVPlayer::addLayer(const std::shared_ptr<AVPlayerLayer>& layer) {
    // Layers that are gone are dropped here, so the list does not grow as layers come and go.
    std::erase_if(layers_, [](const auto& weak) { return weak.expired(); });
    layers_.push_back(layer);
    layer->showPicture(item_ ? item_->currentPicture() : nullptr);
    updatePictureBox();
}

void AVPlayer::removeLayer(const AVPlayerLayer* layer) {
    std::erase_if(layers_, [layer](const auto& weak) {
        auto held = weak.lock();
        return !held || held.get() == layer;
    });
    updatePictureBox();
}

void AVPlayer::showPictureInLayers() {
    CGImagePtr picture = item_ ? item_->currentPicture() : nullptr;
    for (const auto& weak : layers_)
        if (auto layer = weak.lock()) layer->showPicture(picture);
    // Each picture checks the layers' sizes, which may have changed since.
    updatePictureBox();
}

// Tells the item the size and gravity of the largest visible layer by area: for 1920 x 1080 and
// 640 x 360 it is the first. Equal areas keep the earlier layer, and layers without area never
// count. The item hears of it only when the pair differs from what it was last told.
void AVPlayer::updatePictureBox() {
    if (!item_) return;
    CGSize largest = CGSizeZero;
    std::string gravity;
    for (const auto& weak : layers_) {
        auto layer = weak.lock();
        if (!layer) continue;
        CGSize size = layer->pixelSize();
        if (size.width * size.height <= largest.width * largest.height) continue;
        largest = size;
        gravity = layer->contentsGravity();
    }
    if (largest == pictureBox_ && gravity == pictureGravity_) return;
    pictureBox_ = largest;
    pictureGravity_ = gravity;
    item_->setPictureBox(largest, gravity);
}

// Time observers.

NSObjectPtr AVPlayer::addPeriodicTimeObserverForInterval(CMTime interval, const std::shared_ptr<DispatchQueue>& queue,
                                                         TimeObserverBlock block) {
    auto observer = createObject<TimeObserver>();
    double seconds = CMTimeGetSeconds(interval);
    // An interval of nothing would fire without end.
    observer->intervalSeconds = std::isfinite(seconds) && seconds > 0.001 ? seconds : 0.001;
    observer->queue = queue ? queue : DispatchQueue::main();
    observer->block = std::move(block);
    observers_.push_back(observer);
    scheduleObserver(observer);
    return observer;
}

// An unknown or already removed token is ignored. The flag is set as well as the timer cancelled,
// because a call may already be waiting on the observer's queue.
void AVPlayer::removeTimeObserver(const NSObjectPtr& token) {
    auto found = std::find(observers_.begin(), observers_.end(), token);
    if (found == observers_.end()) return;
    (*found)->removed = true;
    NSRunLoop::mainRunLoop().cancel((*found)->timer);
    observers_.erase(found);
}

void AVPlayer::itemTimelineChanged() {
    if (!item_) return;
    double now = item_->currentSeconds();
    // A copy, so the loop does not depend on observers_ staying unchanged while it runs.
    auto observers = observers_;
    for (const auto& observer : observers) {
        fireObserver(observer, now);
        scheduleObserver(observer);
    }
}

void AVPlayer::scheduleObserver(const std::shared_ptr<TimeObserver>& observer) {
    auto& loop = NSRunLoop::mainRunLoop();
    // The earlier timer goes first, so an observer has at most one pending, however often the
    // timeline changes.
    loop.cancel(observer->timer);
    observer->timer = nullptr;
    if (!item_ || !item_->isTimeRunning()) return;
    double interval = observer->intervalSeconds;
    // The next whole multiple of the interval: at 1.2 s with 0.5 s it is 1.5 s. The small addition
    // makes 1.4999999999 count as 1.5 already reached, so the next is 2.0 and 1.5 is not told
    // twice.
    double next = (std::floor(item_->currentSeconds() / interval + 1e-9) + 1) * interval;
    double duration = CMTimeGetSeconds(item_->duration());
    // The end is told when playing stops there, once.
    if (duration > 0 && next >= duration - 1e-9) return;
    std::optional<double> due = item_->monotonicTimeAt(next);
    if (!due) return;
    std::weak_ptr<AVPlayer> weakSelf = std::static_pointer_cast<AVPlayer>(shared_from_this());
    std::weak_ptr<TimeObserver> weakObserver = observer;
    observer->timer = loop.schedule(*due, RunLoopMode::Common, [weakSelf, weakObserver, next] {
        auto self = weakSelf.lock();
        auto observer = weakObserver.lock();
        if (!self || !observer || observer->removed || !self->item_) return;
        double now = self->item_->currentSeconds();
        // A firing within a microsecond of its due time reports the exact multiple, so 1.4999999
        // is told as 1.5; a later one reports the real time.
        self->fireObserver(observer, std::fabs(now - next) < 1e-6 ? next : now);
        self->scheduleObserver(observer);
    });
}

void AVPlayer::fireObserver(const std::shared_ptr<TimeObserver>& observer, double seconds) {
    CMTime time = CMTimeMakeWithSeconds(seconds, item_ ? item_->duration().timescale : 600);
    std::weak_ptr<TimeObserver> weakObserver = observer;
    observer->queue->async([weakObserver, time] {
        // Checked when the block runs, not when it is queued, so an observer removed in between is
        // not called.
        auto observer = weakObserver.lock();
        if (observer && !observer->removed && observer->block) observer->block(time);
    });
}
