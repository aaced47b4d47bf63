/*
 * Opens a segment's source for a reader and checks that the stream it names is there, with the
 * kind of media asked for, before handing the file over. streamFacts() looks the same stream up
 * again and relies on that check.
 */
#include "EditSourceFile.h"

#include "AVError.h"

namespace EditSourceFile {

std::unique_ptr<MediaFile> open(const EditSegment& segment, MediaKind kind, std::shared_ptr<NSError>* error) {
    auto unreadable = [&](const std::string& reason) {
        if (error) *error = AVErrorMake(AVErrorInvalidSourceMedia, "A part of the video cannot be read.", reason);
        return nullptr;
    };
    if (!segment.source || !segment.source->open) return unreadable("a segment without a source");
    auto bytes = segment.source->open(error);
    if (!bytes) return nullptr;
    auto file = MediaFile::open(std::move(bytes), segment.source->limits, error);
    if (!file) return nullptr;
    file->clearDeadline();
    // Both index and kind must match, since the file may have changed after the segment was made.
    for (const auto& track : file->facts().tracks) {
        if (track.streamIndex == segment.streamIndex && track.kind == kind) return file;
    }
    return unreadable(segment.source->name + " no longer holds the track that was inserted");
}

const MediaTrackFacts& streamFacts(const MediaFile& file, const EditSegment& segment) {
    for (const auto& track : file.facts().tracks)
        if (track.streamIndex == segment.streamIndex) return track;
    return file.facts().tracks.front();  // not reached after open()
}

}  // namespace EditSourceFile
