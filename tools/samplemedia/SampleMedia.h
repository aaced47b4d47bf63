#pragma once
// Sample videos for tests, the local server and development: H.264 video
// with AAC sound in an MP4 file (or PCM sound in a QuickTime movie, or a
// song without pictures, or an MPEG-TS stream), of a chosen size, orientation, length and frame
// rate. Each picture shows its frame number (see SampleFrameCode.h), or
// what a painter draws; the sound is a steady tone. Encoded with the fastest settings: a 10 s
// clip of 360 x 640 takes a fraction of a second.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "NSError.h"
#include "SampleFrameCode.h"

struct SampleMediaOptions {
    // The picture as shown; odd sizes are rounded up to even.
    int width = 360;
    int height = 640;
    // Clockwise turn (0, 90, 180 or 270) that the file's transform applies
    // to the stored picture, as a phone held upright records: a 360 x 640
    // clip turned by 90 stores 640 x 360 pictures.
    int rotation = 0;
    double durationSeconds = 10;
    int framesPerSecond = 30;
    double keyFrameIntervalSeconds = 1;
    // Pictures predicted from both sides between the others, stored out of
    // display order, as phone cameras and most encoders write them.
    int bFrames = 0;
    bool audio = true;
    // The sound as 16-bit PCM in a QuickTime movie, as the camera's
    // recorder stores its takes (else AAC in MP4).
    bool pcmAudio = false;
    // Without pictures: a song (sound only, AAC in MP4).
    bool video = true;
    // An MPEG-TS stream (as a live stream sends it) instead of an MP4 file;
    // AAC sound and upright pictures only.
    bool transportStream = false;
    double toneHertz = 440;
    SampleFrameCode::Colour background{40, 80, 150};
    // Constant-quality factor of the encoder (lower is better and larger).
    int quality = 28;

    // A short text naming every option, for file names of cached samples.
    std::string description() const;
};

namespace SampleMedia {

// Paints picture `frame` of a clip: `width` x `height` opaque pixels as
// 0xAARRGGBB words (Cairo's ARGB32 layout), rows `stride` bytes apart.
using PicturePainter =
    std::function<void(std::int64_t frame, std::uint32_t* pixels, int width, int height, int stride)>;

// Writes the clip to `path` (replacing any file there). False with an error
// when the options are out of range or encoding fails. With a painter, the
// pictures are its own in place of the frame numbers (stand-ins that should
// look like something, such as the guide video); those clips are upright.
bool write(const std::string& path, const SampleMediaOptions& options, std::shared_ptr<NSError>* error,
           const PicturePainter& painter = {});

// The path of a clip with these options in `folder`, written first when it
// is not there yet (through a temporary file, so a reader never sees half a
// clip). Empty with an error when writing fails.
std::string cachedSample(const std::string& folder, const SampleMediaOptions& options,
                         std::shared_ptr<NSError>* error);

// The frame shown at `seconds` in a clip with these options.
std::int64_t frameNumberAt(const SampleMediaOptions& options, double seconds);

}  // namespace SampleMedia
