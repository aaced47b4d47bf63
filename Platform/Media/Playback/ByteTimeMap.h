#pragma once
// How far into a file's timeline the bytes up to some offset reach: from the
// container's index of where each packet lies, or, without one, in
// proportion to the file's length. Loaded time ranges of a remote file come
// from here. Immutable once built; safe to share between threads.
#include <cstdint>
#include <vector>

#include "MediaFile.h"

class ByteTimeMap {
public:
    ByteTimeMap() = default;
    // From the index of the streams being played.
    ByteTimeMap(MediaFile& file, const std::vector<int>& streamIndexes);

    // The time up to which every played stream's packets lie before
    // `endByte`, given the file's size (-1 unknown) and duration.
    double secondsLoadedBefore(std::int64_t endByte, std::int64_t fileSize, double durationSeconds) const;

private:
    struct Step {
        double seconds = 0;
        std::int64_t endByte = 0;  // the farthest byte any packet up to this one needs
    };
    std::vector<std::vector<Step>> streams_;  // empty when a stream has no index
};
