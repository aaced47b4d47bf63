#pragma once
// What a media file may ask of us. Files come from outside (downloads, the
// camera roll, the server), so a damaged or hostile one is refused when it
// declares more than any real video has, and every decode runs against a
// budget of real time instead of looping for ever.
#include <cstdint>

struct MediaLimits {
    // Pictures: a side and an area past 8K.
    int maximumDimension = 8192;
    std::int64_t maximumPixels = 8192LL * 4352;
    // A declared duration beyond a day is a damaged header.
    double maximumDurationSeconds = 24 * 3600;
    // Container probing: bytes read and media time looked at to find the tracks.
    std::int64_t probeBytes = 5 << 20;
    std::int64_t analyzeMicroseconds = 5'000'000;
    int maximumStreams = 32;
    // A live stream's probe: its first picture waits for it.
    std::int64_t liveProbeBytes = 1 << 20;
    std::int64_t liveAnalyzeMicroseconds = 1'000'000;
    // Real time one open, or one still image, may take (infinity: no limit,
    // for remote files whose network has limits of its own).
    double decodeBudgetSeconds = 20;
    // Decoder threads (0: the library's choice for this machine). One by
    // default: stills seek all the time, and every seek empties the pipeline
    // that frame threads would fill (twice as slow with them here).
    int decoderThreads = 1;
    // Undecodable packets in a row before a decode gives up.
    int maximumConsecutiveDecodeErrors = 64;
};
