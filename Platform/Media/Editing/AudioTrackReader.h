#pragma once
// The sound of one track of a timeline, decoded and resampled to
// interleaved float stereo at one rate, handed out in chunks: silence
// where the track has no sound (gaps, a source shorter than its place),
// each segment's sound placed at its sample on the timeline. Sources are
// opened when their segment starts and closed before the next opens, and
// no more than a chunk and a decoded frame is held at a time, so a long
// take is never in memory whole. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AudioResampler.h"
#include "EditTimeline.h"
#include "FFmpeg.h"
#include "MediaDecoder.h"
#include "MediaFile.h"
#include "NSError.h"

class AudioTrackReader {
public:
    static constexpr int kChannels = AudioResampler::kChannels;

    AudioTrackReader(EditTrack track, int rate);
    ~AudioTrackReader();
    AudioTrackReader(const AudioTrackReader&) = delete;
    AudioTrackReader& operator=(const AudioTrackReader&) = delete;

    // Writes the next `frames` stereo frames into `out`. False with an
    // error when a source cannot be read or decoded.
    bool read(float* out, std::size_t frames, std::shared_ptr<NSError>* error);

private:
    std::int64_t frameIndex(double seconds) const;
    bool openSegment(std::shared_ptr<NSError>* error);
    void closeSegment();
    // Decodes until the sound at hand reaches timeline frame `until`, or
    // the source has no more, keeping nothing before frame `from`.
    bool decodeUntil(std::int64_t from, std::int64_t until, std::shared_ptr<NSError>* error);
    void dropBefore(std::int64_t frame);
    bool decodeFrame(std::shared_ptr<NSError>* error);
    std::int64_t decodedEnd() const {
        return decodedStart_ + static_cast<std::int64_t>(decoded_.size() / kChannels);
    }

    EditTrack track_;
    int rate_;
    std::int64_t position_ = 0;  // timeline frames handed out so far
    std::size_t segmentIndex_ = 0;
    // The open segment.
    std::unique_ptr<MediaFile> file_;
    std::unique_ptr<MediaDecoder> decoder_;
    AVRational timeBase_{1, 1};
    AudioResampler resampler_;
    FFmpeg::PacketPtr packet_;
    FFmpeg::FramePtr frame_;
    bool inputEnded_ = false;
    bool sourceEnded_ = false;
    // Sound at hand: interleaved, starting at timeline frame decodedStart_
    // (unplaced until the segment's first frame is decoded).
    std::vector<float> decoded_;
    std::vector<float> converted_;
    std::int64_t decodedStart_ = 0;
    bool placed_ = false;
};
