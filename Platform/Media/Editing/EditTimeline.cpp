/*
 * Answers questions about a timeline and cuts stretches out of it. clipped() leaves the original
 * as it is and builds a new timeline from copies, with volumeAt() giving the level each track
 * starts at.
 */
#include "EditTimeline.h"

#include <algorithm>

namespace {

// Stretches shorter than this are rounding, not media.
constexpr double kTimelineSlack = 1e-6;

}  // namespace

float EditTrack::volumeAt(double seconds) const {
    float volume = 1;
    for (const auto& step : volumes) {
        // A step up to a microsecond late still counts, so rounding cannot delay it. Stopping here
        // needs the steps sorted.
        if (step.seconds > seconds + kTimelineSlack) break;
        volume = step.volume;
    }
    return volume;
}

double EditTimeline::duration() const {
    double end = 0;
    for (const auto& track : tracks) end = std::max(end, track.end());
    return end;
}

const EditTrack* EditTimeline::firstTrack(MediaKind kind) const {
    for (const auto& track : tracks)
        if (track.kind == kind && !track.segments.empty()) return &track;
    return nullptr;
}

EditTimeline EditTimeline::clipped(double start, double length) const {
    double end = start + length;
    EditTimeline result;
    for (const auto& track : tracks) {
        EditTrack cut = track;
        cut.segments.clear();
        for (const auto& segment : track.segments) {
            double from = std::max(segment.targetStart, start);
            double to = std::min(segment.targetEnd(), end);
            if (to - from <= kTimelineSlack) continue;
            EditSegment piece = segment;
            // Cutting 5 to 15 out of a segment at 3 to 9 whose source start is 10 gives source
            // start 12, duration 4 and target start 0.
            piece.sourceStart += from - segment.targetStart;
            piece.duration = to - from;
            piece.targetStart = from - start;
            piece.wholeSource = segment.wholeSource && from == segment.targetStart && to == segment.targetEnd();
            cut.segments.push_back(piece);
        }
        // The volume in force at the start becomes the first step.
        cut.volumes = {{0, track.volumeAt(start)}};
        for (const auto& step : track.volumes) {
            if (step.seconds > start + kTimelineSlack && step.seconds < end) {
                cut.volumes.push_back({step.seconds - start, step.volume});
            }
        }
        // A track with nothing left is kept without segments; firstTrack() passes over it.
        result.tracks.push_back(std::move(cut));
    }
    return result;
}
