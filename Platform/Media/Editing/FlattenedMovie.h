#pragma once
// A composition written out as one movie file, for readers that take a
// file's bytes (players, still images, movie sources): its picture copied
// where the segments allow, else encoded at high quality, its sound
// tracks mixed into one. The file is written when a reader first reads,
// on that reader's thread (a worker's, as readers go), kept in the
// sandbox's temporary folder for later readers of the same revision, and
// removed when a newer revision replaces it or the last holder goes.
// Thread-safe.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "EditTimeline.h"
#include "MediaByteSource.h"
#include "NSError.h"

class FlattenedMovie : public std::enable_shared_from_this<FlattenedMovie> {
public:
    static std::shared_ptr<FlattenedMovie> create() { return std::shared_ptr<FlattenedMovie>(new FlattenedMovie()); }
    ~FlattenedMovie();
    FlattenedMovie(const FlattenedMovie&) = delete;
    FlattenedMovie& operator=(const FlattenedMovie&) = delete;

    // The bytes of `timeline`'s movie; `revision` names this state of the
    // composition. Reading fails with the export's error when it cannot
    // be written.
    std::unique_ptr<MediaByteSource> openSource(EditTimeline timeline, std::uint64_t revision);

    // The movie's path, written first when needed; empty with an error.
    std::string path(const EditTimeline& timeline, std::uint64_t revision, std::shared_ptr<NSError>* error);

private:
    FlattenedMovie() = default;

    std::mutex mutex_;  // held while a movie is written
    bool written_ = false;
    std::uint64_t revision_ = 0;
    std::string path_;
};
