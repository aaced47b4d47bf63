#pragma once
// The video of an export copied as it is, without decoding: the packets
// of each segment's source moved to the segment's place on the timeline.
// Only for a track whose every segment holds its whole source and whose
// sources share one stream header (the takes of one recorder); check()
// tells. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "EditTimeline.h"
#include "FFmpeg.h"
#include "MediaFile.h"
#include "NSError.h"

struct CodecParametersDeleter {
    void operator()(AVCodecParameters* parameters) const { avcodec_parameters_free(&parameters); }
};
using CodecParametersPtr = std::unique_ptr<AVCodecParameters, CodecParametersDeleter>;

class VideoPacketCopier {
public:
    enum class Check { Copyable, NotCopyable, Failed };
    // Opens each source in turn. Copyable fills `header` with the stream
    // header and `timeBase` with the first source's time base; Failed sets
    // the error of a source that cannot be read.
    static Check check(const EditTrack& track, CodecParametersPtr* header, AVRational* timeBase,
                       std::shared_ptr<NSError>* error);

    VideoPacketCopier(EditTrack track, AVRational timeBase);

    enum class Status { Packet, End, Failed, NotCopyable };
    // The next packet, its times in the time base given and its time on the
    // timeline in `seconds`. NotCopyable when the sources' packets cannot
    // be laid end to end in one stream after all (decode times that would
    // run backwards).
    Status next(AVPacket* packet, double* seconds, std::shared_ptr<NSError>* error);

private:
    Status fail(std::shared_ptr<NSError>* error, std::shared_ptr<NSError> reason);

    EditTrack track_;
    AVRational timeBase_;
    std::size_t segmentIndex_ = 0;
    std::unique_ptr<MediaFile> file_;
    std::int64_t offset_ = 0;  // added to the open source's times, in timeBase_
    std::int64_t lastDts_ = INT64_MIN;
};
