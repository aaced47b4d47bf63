/*
 * Accepts a file URL whose first video track is decodable H.264.
 */
#include "SavedPhotosCompatibility.h"

#include "AVAsset.h"

bool videoAtPathIsCompatibleWithSavedPhotosAlbum(const NSURL& videoPathURL) {
    if (!videoPathURL.isFileURL()) return false;
    auto facts = AVAsset::assetWithURL(videoPathURL)->mediaFacts();
    // Written as a negated comparison so that a NaN duration is refused too.
    if (!facts || !(facts->durationSeconds > 0)) return false;
    const MediaTrackFacts* video = facts->firstTrack(MediaKind::Video);
    return video && video->codecName == "h264" && video->decodable;
}
