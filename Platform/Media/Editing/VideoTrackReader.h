#pragma once
// The decoded pictures of a video track, in timeline order. Its segments
// are read one after another, each source opened when its segment starts
// and closed before the next one opens: from the picture shown at the
// segment's start up to its end, each picture moved to its place on the
// timeline (the first always at the segment's start). One thread at a time.
#include <cstddef>
#include <memory>

#include "EditTimeline.h"
#include "FFmpeg.h"
#include "MediaFile.h"
#include "NSError.h"
#include "VideoFrameCursor.h"

class VideoTrackReader {
public:
    explicit VideoTrackReader(EditTrack track);
    ~VideoTrackReader();
    VideoTrackReader(const VideoTrackReader&) = delete;
    VideoTrackReader& operator=(const VideoTrackReader&) = delete;

    // The next picture and its time on the timeline; the picture stays
    // valid until the next call. False at the end (no error) or when a
    // source cannot be read (error set).
    bool next(const AVFrame** picture, double* seconds, std::shared_ptr<NSError>* error);

private:
    bool openSegment(std::shared_ptr<NSError>* error);
    void closeSegment();

    EditTrack track_;
    std::size_t segmentIndex_ = 0;
    std::unique_ptr<MediaFile> file_;
    std::unique_ptr<VideoFrameCursor> cursor_;
    const DecodedFrame* current_ = nullptr;  // the picture given last, of the open segment
};
