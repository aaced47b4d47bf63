#pragma once
// What the stand-in microphone hears: 44.1 kHz mono 16-bit sound from a
// steady tone, silence, or a sound file that loops, as the setting
// "microphoneSource" says ("tone" or empty, "silence", else a path). The
// sound is one endless stream addressed by sample number, so the camera
// can ask for exactly the samples between two of its frames.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NSError.h"

class Microphone {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr double kToneHertz = 440;
    // A looping file is kept in memory up to this long.
    static constexpr double kMaximumFileSeconds = 120;

    static std::unique_ptr<Microphone> tone(double hertz = kToneHertz);
    static std::unique_ptr<Microphone> silence();
    // Null with an error when the file holds no readable sound.
    static std::unique_ptr<Microphone> file(const std::string& path, std::shared_ptr<NSError>* error);
    // From the setting; a file that cannot be read is logged and heard as
    // silence.
    static std::unique_ptr<Microphone> fromSettings();

    // The length of a looping file's sound in samples (0 for a tone or silence).
    std::int64_t loopSamples() const { return static_cast<std::int64_t>(loop_.size()); }

    // Samples [first, first + count) of the stream.
    void read(std::int64_t first, int count, std::int16_t* samples) const;

private:
    enum class Kind { Tone, Silence, Loop };
    Kind kind_ = Kind::Silence;
    double hertz_ = 0;
    std::vector<std::int16_t> loop_;
};
