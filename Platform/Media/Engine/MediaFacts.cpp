/*
 * Finds tracks by kind, in list order, and derives the display size from the first video track.
 */
#include "MediaFacts.h"

#include <cmath>

const MediaTrackFacts* MediaFacts::firstTrack(MediaKind kind) const {
    for (const auto& track : tracks)
        if (track.kind == kind) return &track;
    return nullptr;
}

CGSize MediaFacts::presentationSize() const {
    const MediaTrackFacts* video = firstTrack(MediaKind::Video);
    if (!video) return CGSizeZero;
    CGSize turned = CGSizeApplyAffineTransform(video->naturalSize, video->preferredTransform);
    // A quarter turn makes 1920 x 1080 into -1080 x 1920; the signs are dropped.
    return CGSizeMake(std::fabs(turned.width), std::fabs(turned.height));
}
