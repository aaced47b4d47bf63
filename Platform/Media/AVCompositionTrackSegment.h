#pragma once
// One stretch of a composition's track as readers outside the export see
// it: which file's track it plays and which part of it, and where on the
// composition's timeline; or an empty stretch (silence, or the picture
// before it held). A movie source reads a composition this way, file by
// file, instead of through its flattened copy.
#include <cstdint>

#include "CMTime.h"
#include "NSURL.h"

// A stretch of a source's timeline and where it lands on the target's.
struct CMTimeMapping {
    CMTimeRange source{};
    CMTimeRange target{};
};

struct AVCompositionTrackSegment {
    NSURL sourceURL;  // empty for an empty stretch
    std::int32_t sourceTrackID = 0;
    CMTimeMapping timeMapping;
    bool empty = false;
};
