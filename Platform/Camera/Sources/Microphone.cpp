/*
 * Produces mono samples for any range of an endless stream, either computed from a sine or looked
 * up in a loop held in memory. The factories fix the kind once, and a sound file is decoded,
 * resampled and mixed down in full before the object is returned. Reading therefore touches no
 * file and changes no state, so the same range gives the same samples however it is split into
 * calls.
 */
#include "Microphone.h"

#include <algorithm>
#include <cmath>

#include "AVAsset.h"
#include "AVError.h"
#include "AudioResampler.h"
#include "Log.h"
#include "MediaTrackReader.h"
#include "Settings.h"

namespace {

constexpr double kToneLevel = 0.25;

}  // namespace

std::unique_ptr<Microphone> Microphone::tone(double hertz) {
    auto microphone = std::make_unique<Microphone>();
    microphone->kind_ = Kind::Tone;
    // A tone must lie below half the sample rate, 22050 Hz, to be representable; zero, negative or
    // higher values become 440 Hz.
    microphone->hertz_ = hertz > 0 && hertz < kSampleRate / 2.0 ? hertz : kToneHertz;
    return microphone;
}

std::unique_ptr<Microphone> Microphone::silence() {
    return std::make_unique<Microphone>();
}

std::unique_ptr<Microphone> Microphone::file(const std::string& path, std::shared_ptr<NSError>* error) {
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    auto reader = MediaTrackReader::open(*asset, MediaKind::Audio, 0, error);
    if (!reader) return nullptr;
    auto microphone = std::make_unique<Microphone>();
    microphone->kind_ = Kind::Loop;
    AudioResampler resampler;
    std::vector<float> stereo;
    // 120 s at 44100 Hz is 5,292,000 samples, about 10 MB; a longer file loops over its first two
    // minutes.
    const auto limit = static_cast<std::size_t>(kMaximumFileSeconds * kSampleRate);
    while (microphone->loop_.size() < limit) {
        auto frame = reader->next(nullptr, error);
        if (!frame) break;
        stereo.clear();
        if (!resampler.convert(*frame, kSampleRate, stereo, error)) return nullptr;
        // Left and right lie side by side, so each step takes a pair and stores its average. The
        // limit is tested here too, because one frame can cross it.
        for (std::size_t i = 0; i + 1 < stereo.size() && microphone->loop_.size() < limit; i += 2) {
            float mono = std::clamp((stereo[i] + stereo[i + 1]) / 2, -1.0f, 1.0f);
            microphone->loop_.push_back(static_cast<std::int16_t>(std::lround(mono * 32767)));
        }
    }
    // A null frame means either the end or a failure, and only the error tells them apart.
    if (error && *error) return nullptr;
    if (microphone->loop_.empty()) {
        if (error) *error = AVErrorMake(AVErrorDecodeFailed, "The sound file holds no sound.", path);
        return nullptr;
    }
    return microphone;
}

std::unique_ptr<Microphone> Microphone::fromSettings() {
    std::string source = Settings::sharedSettings()->stringForKey(SettingsKey::microphoneSource);
    if (source.empty() || source == "tone") return tone();
    if (source == "silence") return silence();
    std::shared_ptr<NSError> error;
    if (auto loop = file(source, &error)) return loop;
    Log::error("the microphone cannot play {} ({}); it hears silence", source,
               error ? error->localizedDescription() : "no sound");
    return silence();
}

void Microphone::read(std::int64_t first, int count, std::int16_t* samples) const {
    switch (kind_) {
    case Kind::Silence:
        std::fill(samples, samples + count, 0);
        return;
    case Kind::Tone:
        for (int i = 0; i < count; ++i) {
            // The phase alone, so sample numbers of a long run keep their precision.
            double cycles = std::fmod(hertz_ * static_cast<double>(first + i) / kSampleRate, 1.0);
            // The peak is a quarter of full scale, about 8192.
            samples[i] = static_cast<std::int16_t>(std::lround(kToneLevel * 32767 * std::sin(2 * M_PI * cycles)));
        }
        return;
    case Kind::Loop: {
        auto length = static_cast<std::int64_t>(loop_.size());
        for (int i = 0; i < count; ++i) {
            // The remainder takes the sign of the dividend, so sample -1 of a 100-sample loop
            // gives -1 and is moved to 99. The length is not zero, since file() refuses an empty
            // loop.
            std::int64_t n = (first + i) % length;
            samples[i] = loop_[static_cast<std::size_t>(n < 0 ? n + length : n)];
        }
        return;
    }
    }
}
