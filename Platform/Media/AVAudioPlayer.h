#pragma once
// Plays one local sound file (a song, or the sound of a video file):
// play, pause and stop, the position within the current pass, and loops.
// It plays through a player of its own (AVPlayer), so its sound goes to
// the device, or without one (tests, the virtual clock) its time runs on
// the run loop's clock all the same. Main thread.
#include <cstdint>
#include <memory>

#include "AVAsset.h"
#include "AVPlayer.h"
#include "AVPlayerItem.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"

class AVAudioPlayer : public NSObject {
public:
    // Reads the file's facts at once: null with an error for a URL that is
    // not a readable local file with a sound track.
    static std::shared_ptr<AVAudioPlayer> create(const NSURL& url, std::shared_ptr<NSError>* error);
    virtual bool initWithContentsOfURL(const NSURL& url, std::shared_ptr<NSError>* error);
    ~AVAudioPlayer() override;

    const NSURL& url() const { return url_; }
    // How often the sound plays again after its first pass, read at each
    // pass's end; negative: again without end.
    std::int64_t numberOfLoops = 0;

    // Opens the file for playing (play() does it too); false when it cannot.
    bool prepareToPlay();
    bool play();
    // Holds the position.
    void pause();
    // Stops playing; the position stays where it was.
    void stop();
    bool isPlaying() const;

    double duration() const { return duration_; }
    // Seconds into the current pass; back to 0 after the last pass.
    double currentTime() const;
    // Clamped to the sound's length; playing goes on from there.
    void setCurrentTime(double seconds);

private:
    void passEnded();

    NSURL url_;
    AVAssetPtr asset_;
    double duration_ = 0;
    AVPlayerItemPtr item_;
    AVPlayerPtr player_;
    bool playing_ = false;
    double position_ = 0;  // while there is no item
    std::int64_t passesPlayed_ = 0;  // beyond the first
};

using AVAudioPlayerPtr = std::shared_ptr<AVAudioPlayer>;
