/*
 * Passes the compressed packets of a track's sources on with shifted times, so that they form one
 * continuous stream. check() decides beforehand, from the segments and stream headers, whether
 * that can work, and supplies the time base the copier is built with. next() then walks the
 * segments, holding one source open at a time, and keeps decode times rising across the joins
 * through lastDts_. Packet times are seen only while copying, so next() may still answer
 * NotCopyable after packets have gone out.
 */
#include "VideoPacketCopier.h"

#include <cmath>
#include <cstring>

#include "EditSourceFile.h"

namespace {

constexpr double kSaneSeconds = 48 * 3600;

// One output track carries one header, so the codec's setup bytes (extradata) must match exactly,
// not just the codec and picture size.
bool sameHeader(const AVCodecParameters& a, const AVCodecParameters& b) {
    return a.codec_id == b.codec_id && a.width == b.width && a.height == b.height && a.format == b.format &&
           a.profile == b.profile && a.extradata_size == b.extradata_size &&
           (a.extradata_size == 0 || std::memcmp(a.extradata, b.extradata, static_cast<std::size_t>(a.extradata_size)) == 0);
}

}  // namespace

VideoPacketCopier::Check VideoPacketCopier::check(const EditTrack& track, CodecParametersPtr* header,
                                                  AVRational* timeBase, std::shared_ptr<NSError>* error) {
    CodecParametersPtr first;
    // Tested for the whole track first, since it needs no file to be opened.
    for (const auto& segment : track.segments) {
        if (!segment.wholeSource) return Check::NotCopyable;
    }
    for (const auto& segment : track.segments) {
        auto file = EditSourceFile::open(segment, MediaKind::Video, error);
        if (!file) return Check::Failed;
        const AVStream& stream = file->stream(segment.streamIndex);
        if (!first) {
            first.reset(avcodec_parameters_alloc());
            if (!first || avcodec_parameters_copy(first.get(), stream.codecpar) < 0) return Check::NotCopyable;
            *timeBase = stream.time_base;
        } else if (!sameHeader(*first, *stream.codecpar)) {
            return Check::NotCopyable;
        }
    }
    // A track without segments has no header to copy.
    if (!first) return Check::NotCopyable;
    *header = std::move(first);
    return Check::Copyable;
}

VideoPacketCopier::VideoPacketCopier(EditTrack track, AVRational timeBase)
    : track_(std::move(track)), timeBase_(timeBase) {}

VideoPacketCopier::Status VideoPacketCopier::fail(std::shared_ptr<NSError>* error, std::shared_ptr<NSError> reason) {
    // A source that ends early may come without a reason; the caller's error is then left as it
    // was.
    if (error && reason) *error = std::move(reason);
    file_.reset();
    return Status::Failed;
}

VideoPacketCopier::Status VideoPacketCopier::next(AVPacket* packet, double* seconds, std::shared_ptr<NSError>* error) {
    while (segmentIndex_ < track_.segments.size()) {
        const EditSegment& segment = track_.segments[segmentIndex_];
        if (!file_) {
            file_ = EditSourceFile::open(segment, MediaKind::Video, error);
            if (!file_) return Status::Failed;
            // The packets read below are not checked for their stream, so the copy relies on this
            // selection.
            file_->selectStreams({segment.streamIndex});
            const AVStream& stream = file_->stream(segment.streamIndex);
            std::int64_t start = stream.start_time == AV_NOPTS_VALUE ? 0 : stream.start_time;
            // The source's first time is subtracted so that it lands on the segment's start. With
            // a 1/600 time base, a segment at 2 s and a source starting at 1 s, the offset is 1200
            // - 600 = 600, and the packet at 1 s (600) moves to 1200, which is 2 s.
            offset_ = std::llround(segment.targetStart * timeBase_.den / timeBase_.num) -
                      av_rescale_q(start, stream.time_base, timeBase_);
        }
        std::shared_ptr<NSError> readError;
        switch (file_->readPacket(packet, &readError)) {
        case MediaFile::ReadStatus::End:
            file_.reset();
            ++segmentIndex_;
            continue;
        case MediaFile::ReadStatus::Truncated:  // a cut-short source is no take to export
        case MediaFile::ReadStatus::Failed: return fail(error, readError);
        case MediaFile::ReadStatus::Packet: break;
        }
        AVRational sourceBase = file_->stream(segment.streamIndex).time_base;
        // Times beyond any real video's (damaged ones) cannot be laid end to end.
        auto sane = [&](std::int64_t time) {
            return time == AV_NOPTS_VALUE || std::fabs(FFmpeg::secondsOf(time, sourceBase)) <= kSaneSeconds;
        };
        if (!sane(packet->pts) || !sane(packet->dts) || !sane(packet->duration)) {
            av_packet_unref(packet);
            file_.reset();
            return Status::NotCopyable;
        }
        auto move = [&](std::int64_t time) {
            return time == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : av_rescale_q(time, sourceBase, timeBase_) + offset_;
        };
        packet->pts = move(packet->pts);
        packet->dts = move(packet->dts);
        // A duration is a length, so it is rescaled but not shifted.
        packet->duration = av_rescale_q(packet->duration, sourceBase, timeBase_);
        if (packet->dts == AV_NOPTS_VALUE) packet->dts = packet->pts;
        // lastDts_ lives on from one segment to the next, so this also covers the first packet
        // after a join.
        if (packet->dts != AV_NOPTS_VALUE && lastDts_ != INT64_MIN && packet->dts <= lastDts_) {
            packet->dts = lastDts_ + 1;  // rounding between time bases
        }
        // A picture can't be shown before it is decoded, and the step above can cause just that:
        // after a last decode time of 1200, a packet decoded at 1199 and shown at 1200 is moved to
        // 1201, past its own showing time.
        if (packet->dts == AV_NOPTS_VALUE || (packet->pts != AV_NOPTS_VALUE && packet->pts < packet->dts)) {
            av_packet_unref(packet);
            file_.reset();
            return Status::NotCopyable;
        }
        lastDts_ = packet->dts;
        std::int64_t shown = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        *seconds = static_cast<double>(shown) * timeBase_.num / timeBase_.den;
        return Status::Packet;
    }
    return Status::End;
}
