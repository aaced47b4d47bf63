#pragma once
// Opening the source of a segment for an export: the file, checked to hold
// the segment's stream with the kind of media asked for.
#include <memory>

#include "EditTimeline.h"
#include "MediaFile.h"
#include "NSError.h"

namespace EditSourceFile {

// Null with an error when the source cannot be read or lacks the stream.
// The file has no deadline: opening had its budget, and an export then
// takes as long as its length needs (it stops when cancelled).
std::unique_ptr<MediaFile> open(const EditSegment& segment, MediaKind kind, std::shared_ptr<NSError>* error);

// The facts of the segment's stream in `file` (open() checked it is there).
const MediaTrackFacts& streamFacts(const MediaFile& file, const EditSegment& segment);

}  // namespace EditSourceFile
