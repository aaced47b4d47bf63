/*
 * Opens one SDL playback device on the first ask and mixes the registered channels into it. SDL
 * calls fill on its own thread; fill clears the buffer and hands it to mix, which lets each
 * playing channel's pipeline add samples and then notes the media time reached and when.
 * heardSeconds turns that note into a running clock. mutex_ guards the channel list and each
 * channel's clockMutex_ guards its note; mix takes them in that order.
 */
#include "AudioOutput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Clock.h"
#include "Log.h"
#include "PlaybackPipeline.h"
#include "SDLAudioLibrary.h"

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kDeviceFrames = 1024;  // about 21 ms a callback

}  // namespace

AudioOutput& AudioOutput::shared() {
    static AudioOutput* output = new AudioOutput;  // the device thread may run until exit
    return *output;
}

std::optional<double> AudioOutput::Channel::heardSeconds(double now) const {
    std::lock_guard lock(clockMutex_);
    if (!takenUntil_) return std::nullopt;
    // What the device took last is heard after what it still holds; the
    // clock runs on from there, but never past what was taken.
    double heard = *takenUntil_ - latency_ + std::max(0.0, now - takenAt_);
    return std::min(heard, *takenUntil_);
}

bool AudioOutput::hasDevice() {
    if (Clock::isVirtual()) return false;
    if (!tried_) {
        // Set before the attempt, so a failed open is remembered and not repeated on each ask.
        tried_ = true;
        if (!open()) device_ = 0;
    }
    return device_ != 0;
}

bool AudioOutput::open() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && std::string(driver) == "dummy") return false;
    std::string reason;
    if (!SDLAudioLibrary::shared().load(&reason)) {
        Log::write(LogLevel::Info, "media: no sound device, playing silently: " + reason);
        return false;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::write(LogLevel::Info, std::string("media: no sound device, playing silently: ") + SDL_GetError());
        return false;
    }
    const char* current = SDL_GetCurrentAudioDriver();
    if (!current || std::string(current) == "dummy" || std::string(current) == "disk") {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kDeviceRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = PlaybackPipeline::kAudioChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only the rate may differ from what was asked; SDL converts format and channel count itself,
    // so mix can rely on float samples. The rate and buffer length are therefore read back from
    // `obtained`.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::write(LogLevel::Info, std::string("media: the sound device did not open, playing silently: ") +
                                       SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate_ = obtained.freq;
    bufferSeconds_ = static_cast<double>(obtained.samples) / obtained.freq;
    // SDL opens devices paused, so callbacks begin only here, after rate_ and bufferSeconds_ are
    // set.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::shared_ptr<AudioOutput::Channel> AudioOutput::addChannel(PlaybackPipeline* pipeline) {
    if (!hasDevice()) return nullptr;
    std::shared_ptr<Channel> channel(new Channel(pipeline));
    channel->latency_ = bufferSeconds_;
    std::lock_guard lock(mutex_);
    channels_.push_back(channel);
    return channel;
}

void AudioOutput::removeChannel(const std::shared_ptr<Channel>& channel) {
    if (!channel) return;
    // mix holds this lock for its whole pass, so once this returns no callback is still using the
    // channel's pipeline pointer.
    std::lock_guard lock(mutex_);
    channels_.erase(std::remove(channels_.begin(), channels_.end(), channel), channels_.end());
}

void AudioOutput::fill(void* self, unsigned char* stream, int length) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
    auto frames = static_cast<std::size_t>(length) / (sizeof(float) * PlaybackPipeline::kAudioChannels);
    static_cast<AudioOutput*>(self)->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioOutput::mix(float* out, std::size_t frames) {
    double now = Clock::monotonicTime();
    float master = masterGain_;
    std::lock_guard lock(mutex_);
    for (const auto& channel : channels_) {
        if (!channel->playing_) {
            std::lock_guard clock(channel->clockMutex_);
            // Forgets the old note, so after a pause heardSeconds gives nothing until the device
            // has taken new sound.
            channel->takenUntil_.reset();
            continue;
        }
        // Read before mixing, because the end time is this position plus what was taken: from 2.0,
        // 1024 frames at 48000 give about 2.021.
        std::optional<double> from = channel->pipeline_->soundPosition();
        std::size_t taken = channel->pipeline_->mixSound(out, frames, channel->gain_ * master);
        if (!from || taken == 0) continue;
        std::lock_guard clock(channel->clockMutex_);
        channel->takenUntil_ = *from + static_cast<double>(taken) / rate_;
        channel->takenAt_ = now;
    }
}
