#pragma once
// Every decoded frame of one track of a media file, in presentation order:
// the pictures of a video track or the sound of an audio track, for the
// movie source and the looping camera source. Opened under the asset's
// limits (a hostile file fails, it never hangs or crashes us); reads take
// as long as the track is long, so no deadline applies after the opening.
// One thread at a time.
#include <memory>

#include "AVAsset.h"
#include "FFmpeg.h"
#include "MediaDecoder.h"
#include "MediaFile.h"
#include "NSError.h"

class MediaTrackReader {
public:
    // The track `trackID` of that kind, or the first of the kind for 0.
    // Null with an error when the file cannot be read or has no such track.
    static std::unique_ptr<MediaTrackReader> open(AVAsset& asset, MediaKind kind, int trackID,
                                                  std::shared_ptr<NSError>* error);

    const MediaTrackFacts& track() const { return track_; }
    const MediaFacts& facts() const { return file_->facts(); }

    // Goes back to the key frame at or before `seconds` (the start for 0).
    void seek(double seconds);
    // The next frame and its time on the file's timeline; null at the end
    // (the error left empty) or when decoding fails (the error set).
    FFmpeg::FramePtr next(double* seconds, std::shared_ptr<NSError>* error);

private:
    MediaTrackReader() = default;

    std::unique_ptr<MediaFile> file_;
    std::unique_ptr<MediaDecoder> decoder_;
    MediaTrackFacts track_;
    AVRational timeBase_{1, 1};
    FFmpeg::PacketPtr packet_ = FFmpeg::makePacket();
    double endSeconds_ = 0;  // where the last frame ended
    double frameSeconds_ = 0;  // a picture's nominal length, for frames without a time
    bool inputEnded_ = false;
    bool started_ = false;
};
