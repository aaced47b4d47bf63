#pragma once
// Where the players' sound goes. With a sound device, every playing
// player's sound is mixed into one SDL stream on the device's own thread,
// and each player reads its clock from what the device has taken. Without
// one (no sound hardware, SDL_AUDIODRIVER=dummy, or the virtual clock of
// tests, which no device could follow) there is no output: a player then
// drops its sound as its own clock passes it.
//
// One per process, opened on first use; lives as long as the process.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class PlaybackPipeline;

class AudioOutput {
public:
    static constexpr int kRateWithoutDevice = 48000;

    // One player's sound on the device.
    class Channel {
    public:
        // Mixed only while playing, at this gain (volume, mute).
        void setPlaying(bool playing) { playing_ = playing; }
        void setGain(float gain) { gain_ = gain; }
        // The media time being heard at monotonic time `now`; unknown
        // until the device has taken sound since playing began.
        std::optional<double> heardSeconds(double now) const;

    private:
        friend class AudioOutput;
        explicit Channel(PlaybackPipeline* pipeline) : pipeline_(pipeline) {}

        PlaybackPipeline* pipeline_;  // removed from the output before it goes away
        std::atomic<bool> playing_{false};
        std::atomic<float> gain_{1};
        mutable std::mutex clockMutex_;
        std::optional<double> takenUntil_;  // media time after the last sound taken
        double takenAt_ = 0;  // monotonic time of that
        double latency_ = 0;  // seconds of sound the device holds before it is heard
    };

    static AudioOutput& shared();

    // Whether sound goes to a device (opening it on the first ask). Main thread.
    bool hasDevice();
    int sampleRate() const { return rate_; }
    // The device's gain for everything (the system volume).
    void setMasterGain(float gain) { masterGain_ = gain; }

    // Null without a device.
    std::shared_ptr<Channel> addChannel(PlaybackPipeline* pipeline);
    // After this the channel is never mixed again.
    void removeChannel(const std::shared_ptr<Channel>& channel);

private:
    AudioOutput() = default;
    bool open();
    static void fill(void* self, unsigned char* stream, int length);
    void mix(float* out, std::size_t frames);

    bool tried_ = false;
    unsigned device_ = 0;
    int rate_ = kRateWithoutDevice;
    double bufferSeconds_ = 0;
    std::atomic<float> masterGain_{1};
    std::mutex mutex_;  // the channel list, also held while mixing
    std::vector<std::shared_ptr<Channel>> channels_;
};
