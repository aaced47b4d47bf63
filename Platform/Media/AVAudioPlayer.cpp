/*
 * Plays a sound file in two stages: initialising reads the facts and the length, and the first
 * prepareToPlay makes the item and its player. Until then position_ holds the position; afterwards
 * the item is asked. The item's end notification leads to passEnded, which rewinds and either
 * starts another pass or stops.
 */
#include "AVAudioPlayer.h"

#include <algorithm>
#include <cmath>

#include "AVError.h"
#include "NSNotificationCenter.h"

namespace {

// Seeks are expressed in this timescale: 2.5 seconds becomes 110250/44100.
constexpr std::int32_t kAudioPlayerTimescale = 44100;

}  // namespace

std::shared_ptr<AVAudioPlayer> AVAudioPlayer::create(const NSURL& url, std::shared_ptr<NSError>* error) {
    return createObject<AVAudioPlayer>(
        [&](AVAudioPlayer& player) { return player.initWithContentsOfURL(url, error); });
}

bool AVAudioPlayer::initWithContentsOfURL(const NSURL& url, std::shared_ptr<NSError>* error) {
    if (!NSObject::init()) return false;
    if (!url.isFileURL()) {
        if (error) {
            *error = AVErrorMake(AVErrorFileFormatNotRecognized, "The sound file cannot be played.",
                                 "not a local file: " + url.absoluteString());
        }
        return false;
    }
    url_ = url;
    asset_ = AVAsset::assetWithURL(url);
    std::shared_ptr<NSError> readError;
    auto facts = asset_->mediaFacts(&readError);
    if (!facts) {
        if (error) *error = readError;
        return false;
    }
    const MediaTrackFacts* sound = facts->firstTrack(MediaKind::Audio);
    if (!sound || !sound->decodable) {
        if (error) {
            *error = AVErrorMake(AVErrorFileFormatNotRecognized, "The sound file cannot be played.",
                                 "no sound track that can be decoded");
        }
        return false;
    }
    duration_ = facts->durationSeconds;
    return true;
}

AVAudioPlayer::~AVAudioPlayer() {
    // The observer is registered under this object's address, so it has to go before the address
    // does.
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

bool AVAudioPlayer::prepareToPlay() {
    // An item is made once and kept; while it stands as failed, this and play() return false.
    if (item_) return item_->status() != AVPlayerItemStatusFailed;
    item_ = AVPlayerItem::playerItemWithAsset(asset_);
    if (!item_) return false;
    player_ = AVPlayer::playerWithPlayerItem(item_);
    // Weak, so that the registered block does not keep the player alive; the destructor could
    // otherwise not run to remove it.
    std::weak_ptr<AVAudioPlayer> weakSelf = std::static_pointer_cast<AVAudioPlayer>(shared_from_this());
    NSNotificationCenter::defaultCenter()->addObserver(
        this, AVPlayerItemDidPlayToEndTimeNotification,
        [weakSelf](const std::shared_ptr<NSNotification>&) {
            if (auto self = weakSelf.lock()) self->passEnded();
        },
        item_);
    // A position set before there was a player is applied now.
    if (position_ > 0) player_->seekToTime(CMTimeMakeWithSeconds(position_, kAudioPlayerTimescale));
    return true;
}

bool AVAudioPlayer::play() {
    if (!prepareToPlay()) return false;
    playing_ = true;
    player_->play();
    return true;
}

void AVAudioPlayer::pause() {
    playing_ = false;
    if (player_) player_->pause();
}

void AVAudioPlayer::stop() {
    pause();
}

bool AVAudioPlayer::isPlaying() const {
    // playing_ records only what was asked for; a failed item reads as not playing although the
    // flag stays set.
    return playing_ && item_ && item_->status() != AVPlayerItemStatusFailed;
}

double AVAudioPlayer::currentTime() const {
    if (!item_) return position_;
    double seconds = CMTimeGetSeconds(item_->currentTime());
    return std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration_) : 0;
}

void AVAudioPlayer::setCurrentTime(double seconds) {
    // For a 10 second sound, -3 gives 0, 12 gives 10, and a value that is not finite gives 0.
    position_ = std::isfinite(seconds) ? std::clamp(seconds, 0.0, duration_) : 0;
    if (player_) player_->seekToTime(CMTimeMakeWithSeconds(position_, kAudioPlayerTimescale));
}

void AVAudioPlayer::passEnded() {
    if (!player_) return;
    // With numberOfLoops 2, the ends at passesPlayed_ 0 and 1 play again and the end at 2 stops:
    // three passes in all. A sound paused by the time its end is reported does not start again.
    bool again = playing_ && (numberOfLoops < 0 || passesPlayed_ < numberOfLoops);
    player_->seekToTime(kCMTimeZero);
    if (again) {
        ++passesPlayed_;
        player_->play();
        return;
    }
    // The last pass: stopped, at the start, ready to play the whole again.
    playing_ = false;
    passesPlayed_ = 0;
    player_->pause();
}
