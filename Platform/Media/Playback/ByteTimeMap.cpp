#include "ByteTimeMap.h"

#include <algorithm>
#include <limits>

ByteTimeMap::ByteTimeMap(MediaFile& file, const std::vector<int>& streamIndexes) {
    for (int index : streamIndexes) {
        std::vector<Step> steps;
        std::int64_t farthest = 0;
        for (const auto& placement : file.packetPlacements(index)) {
            farthest = std::max(farthest, placement.endByte);
            steps.push_back({placement.seconds, farthest});
        }
        streams_.push_back(std::move(steps));
    }
}

double ByteTimeMap::secondsLoadedBefore(std::int64_t endByte, std::int64_t fileSize, double durationSeconds) const {
    if (fileSize >= 0 && endByte >= fileSize) return durationSeconds;
    double loaded = durationSeconds;
    for (const auto& steps : streams_) {
        if (steps.empty()) {
            // No index: assume the bytes spread evenly over the timeline.
            double share = fileSize > 0 ? static_cast<double>(endByte) / static_cast<double>(fileSize) : 0;
            loaded = std::min(loaded, durationSeconds * share);
            continue;
        }
        // The first packet that needs a byte past the end is not loaded, nor anything after it.
        auto missing = std::upper_bound(steps.begin(), steps.end(), endByte,
                                        [](std::int64_t end, const Step& step) { return end < step.endByte; });
        if (missing != steps.end()) loaded = std::min(loaded, missing->seconds);
    }
    if (streams_.empty()) return 0;
    return std::max(0.0, loaded);
}
