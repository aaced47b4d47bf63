/*
 * Opens a media file through FFmpeg's demuxer, checks what it declares against the limits, and
 * then hands out packets, key frame times and byte positions. open builds the I/O and format
 * contexts, probes the streams and lets readFacts fill the facts; the other reading methods depend
 * on that having succeeded. The demuxer fetches its bytes through readBytes and seekBytes, which
 * share one position in the source, while a common deadline stops slow reads. readPacket notes how
 * far the data reached, and endOfData compares that with the declared lengths to tell a real end
 * from a file cut short.
 */
#include "MediaFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "AVError.h"
#include "DisplayMatrix.h"
#include "MediaDecoder.h"

namespace {

constexpr int kIOBufferSize = 64 * 1024;

// The container formats a video or a song of the app comes in (MP4 and
// QuickTime, MP3, ADTS AAC, WAV); anything else is not probed at all.
constexpr const char* kAllowedFormats = "mov,mp3,aac,wav";
// A live stream comes as MPEG-TS, and only a live stream does.
constexpr const char* kAllowedLiveFormats = "mpegts";

// Files may point at other files or addresses (references, playlists);
// nothing outside the source is ever opened.
int refuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

// A time base of 1/90000 gives 90000; one such as 1001/30000 has no whole number of ticks per
// second and falls back to 600.
std::int32_t timescaleOf(AVRational timeBase) {
    if (timeBase.num == 1 && timeBase.den > 0) return timeBase.den;
    return 600;
}

// The magnitude is tested, so a negative start passes, and so does the -1 that marks an unknown
// duration when the limit is at least one second. Infinity and NaN fail.
bool isSaneSeconds(double seconds, const MediaLimits& limits) {
    return std::isfinite(seconds) && std::fabs(seconds) <= limits.maximumDurationSeconds;
}

std::shared_ptr<NSError> damaged(const std::string& reason) {
    return AVErrorMake(AVErrorFileFailedToParse, "The media file is damaged or not supported.", reason);
}

}  // namespace

std::unique_ptr<MediaFile> MediaFile::open(std::unique_ptr<MediaByteSource> source, const MediaLimits& limits,
                                           std::shared_ptr<NSError>* error) {
    FFmpeg::routeLogToAppLog();
    // The callbacks set up below keep this raw pointer, so the object must stay at one address
    // while the contexts live. Moving the unique_ptr does not disturb that, and on an early return
    // the destructor releases whatever has been stored by then.
    std::unique_ptr<MediaFile> file(new MediaFile());
    file->limits_ = limits;
    file->source_ = std::move(source);
    // Set before the first read, so that probing counts against the budget.
    file->setDeadlineAfter(limits.decodeBudgetSeconds);

    const bool live = file->source_->isLiveStream();
    // The buffer has to come from av_malloc, because the I/O context may free it and put another
    // in its place.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIOBufferSize));
    // A live stream has no seek: the demuxer reads it once, in order.
    file->io_ = buffer ? avio_alloc_context(buffer, kIOBufferSize, 0, file.get(), readBytes, nullptr,
                                            live ? nullptr : seekBytes)
                       : nullptr;
    if (!file->io_) {
        // Reached with a buffer only when the I/O context could not be made, so nothing else owns
        // it yet; av_free accepts null.
        av_free(buffer);
        if (error) *error = AVErrorMake(AVErrorUnknown, "Out of memory opening the media file.");
        return nullptr;
    }

    AVFormatContext* context = avformat_alloc_context();
    if (!context) {
        if (error) *error = AVErrorMake(AVErrorUnknown, "Out of memory opening the media file.");
        return nullptr;
    }
    context->pb = file->io_;
    // Tells FFmpeg that the I/O context is ours, so closing the input leaves it for the destructor
    // to free.
    context->flags |= AVFMT_FLAG_CUSTOM_IO;
    context->interrupt_callback = {interruptCheck, file.get()};
    context->io_open = refuseNestedOpen;
    if (live) file->io_->seekable = 0;
    // A live stream's first picture waits for the probe: it looks at less.
    context->probesize = live ? std::min(limits.probeBytes, limits.liveProbeBytes) : limits.probeBytes;
    context->max_analyze_duration =
        live ? std::min(limits.analyzeMicroseconds, limits.liveAnalyzeMicroseconds) : limits.analyzeMicroseconds;
    context->max_streams = limits.maximumStreams;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", live ? kAllowedLiveFormats : kAllowedFormats, 0);
    av_dict_set(&options, "codec_whitelist", MediaDecoder::kAllowedDecoders, 0);
    // With the I/O context already set, the name is not opened; it only helps the format guess and
    // the library's messages.
    int status = avformat_open_input(&context, file->source_->name().c_str(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0) {
        // avformat_open_input has freed the context.
        if (error) {
            // The source's own error comes first, then a passed deadline, and the library's code
            // last: the library knows that a read failed but not why.
            if (auto readError = file->source_->readError()) {
                *error = readError;
            } else {
                *error = file->deadlinePassed() ? file->stoppedError()
                                                : AVErrorMake(AVErrorFileFormatNotRecognized,
                                                              "The file is not a media file that can be played.",
                                                              FFmpeg::errorText(status));
            }
        }
        return nullptr;
    }
    // Stored only now. A failed avformat_open_input frees the context, and a copy kept earlier
    // would be closed a second time by the destructor.
    file->context_ = context;
    status = avformat_find_stream_info(context, nullptr);
    if (status < 0) {
        if (error) {
            auto readError = file->source_->readError();
            *error = readError               ? readError
                     : file->deadlinePassed() ? file->stoppedError()
                                              : damaged(FFmpeg::errorText(status));
        }
        return nullptr;
    }
    if (auto readError = file->source_->readError()) {
        // The probe makes do with what it got; a source that broke off is a failure all the same.
        if (error) *error = readError;
        return nullptr;
    }
    if (!file->readFacts(error)) return nullptr;
    return file;
}

MediaFile::~MediaFile() {
    // The format context is closed first, as it still refers to the I/O context. The buffer is
    // then freed through io_, since it may no longer be the one that open allocated.
    if (context_) avformat_close_input(&context_);
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

// Builds one entry for each video or audio stream and rejects the whole file when one of them is
// beyond the limits. A track without an allowed decoder is still listed, with decodable false.
// Called at the end of open, before anything asks for packets.
bool MediaFile::readFacts(std::shared_ptr<NSError>* error) {
    auto fail = [&](std::shared_ptr<NSError> reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    std::vector<int> selected;
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        const AVStream* stream = context_->streams[i];
        const AVCodecParameters* parameters = stream->codecpar;
        bool isVideo = parameters->codec_type == AVMEDIA_TYPE_VIDEO &&
                       !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC);  // cover art is not a track
        bool isAudio = parameters->codec_type == AVMEDIA_TYPE_AUDIO;
        if (!isVideo && !isAudio) continue;

        MediaTrackFacts track;
        track.streamIndex = static_cast<int>(i);
        track.trackID = stream->id;
        track.kind = isVideo ? MediaKind::Video : MediaKind::Audio;
        track.codecName = avcodec_get_name(parameters->codec_id);
        track.decodable = MediaDecoder::isAllowed(parameters->codec_id);
        track.timescale = timescaleOf(stream->time_base);
        track.startSeconds = FFmpeg::secondsOf(stream->start_time, stream->time_base);
        // -1 marks a length the stream does not state; it is filled in from the container's length
        // once all tracks are known.
        track.durationSeconds =
            stream->duration == AV_NOPTS_VALUE ? -1 : FFmpeg::secondsOf(stream->duration, stream->time_base);
        if (!isSaneSeconds(track.startSeconds, limits_) || !isSaneSeconds(track.durationSeconds, limits_)) {
            return fail(damaged("a track declares an impossible duration"));
        }
        if (isVideo) {
            int width = parameters->width, height = parameters->height;
            // The product is taken in 64 bits, so two large int sides cannot overflow it. A size
            // of zero passes.
            if (width < 0 || height < 0 || width > limits_.maximumDimension || height > limits_.maximumDimension ||
                static_cast<std::int64_t>(width) * height > limits_.maximumPixels) {
                return fail(damaged("the picture size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is beyond the limits"));
            }
            track.naturalSize = CGSizeMake(width, height);
            std::size_t matrixSize = 0;
            const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize);
            // Side data too short for a whole matrix is ignored and the track keeps the identity
            // transform.
            if (matrix && matrixSize >= sizeof(DisplayMatrix::Matrix)) {
                DisplayMatrix::Matrix values;
                std::copy_n(reinterpret_cast<const std::int32_t*>(matrix), values.size(), values.begin());
                track.preferredTransform = DisplayMatrix::toTransform(values);
            }
            // The average rate is preferred and r_frame_rate stands in for it; 30000/1001 gives
            // about 29.97. With neither, the rate stays 0.
            AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
            if (rate.num > 0 && rate.den > 0) track.nominalFrameRate = av_q2d(rate);
        } else {
            track.sampleRate = parameters->sample_rate;
            track.channels = parameters->ch_layout.nb_channels;
        }
        selected.push_back(track.streamIndex);
        facts_.tracks.push_back(track);
    }
    if (facts_.tracks.empty()) {
        return fail(AVErrorMake(AVErrorFileFormatNotRecognized, "The file holds no pictures or sound.",
                                "no video or audio track"));
    }

    // The container states its length in microseconds: 12500000 becomes 12.5 s. A missing length
    // counts as 0.
    double containerSeconds = context_->duration == AV_NOPTS_VALUE
                                  ? 0
                                  : static_cast<double>(context_->duration) / AV_TIME_BASE;
    if (!isSaneSeconds(containerSeconds, limits_)) return fail(damaged("the file declares an impossible duration"));
    double end = 0;
    for (auto& track : facts_.tracks) {
        // In a container of 10 s, a track that starts at 2 s and states no length gets 8 s. The
        // floor at 0 covers a track that starts after the container's end.
        if (track.durationSeconds < 0) track.durationSeconds = std::max(0.0, containerSeconds - track.startSeconds);
        end = std::max(end, track.startSeconds + track.durationSeconds);
    }
    // The furthest track end decides: tracks of 0 to 10 s and 1 to 12 s give 12 s. The container's
    // own figure is used only when no track ends after zero.
    facts_.durationSeconds = end > 0 ? end : std::max(0.0, containerSeconds);
    if (source_->isLiveStream()) {
        // A live stream has no end: what the probe saw says nothing of its length.
        facts_.live = true;
        facts_.durationSeconds = 0;
        for (auto& track : facts_.tracks) track.durationSeconds = 0;
    }
    // One of the two lookups finds a track: the list is not empty here, and it holds only video
    // and audio.
    const MediaTrackFacts* timed = facts_.firstTrack(MediaKind::Video);
    if (!timed) timed = facts_.firstTrack(MediaKind::Audio);
    facts_.timescale = timed->timescale;

    // Sized by stream and not by track, because both lists are indexed with the demuxer's stream
    // number.
    keyFrameTimes_.resize(context_->nb_streams);
    keyFrameTimesRead_.assign(context_->nb_streams, false);
    // All listed tracks start out selected; the remaining streams, such as cover art and
    // subtitles, are discarded.
    selectStreams(selected);
    return true;
}

// Replaces the earlier selection as a whole, so an empty list discards every stream. The selection
// also decides which tracks endOfData counts towards the declared end.
void MediaFile::selectStreams(const std::vector<int>& streamIndexes) {
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        bool wanted = std::find(streamIndexes.begin(), streamIndexes.end(), static_cast<int>(i)) != streamIndexes.end();
        context_->streams[i]->discard = wanted ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    }
}

// Gives the next packet of a selected stream; after Packet the caller holds a reference and has to
// release it. The error is set for Failed and Truncated, not for End.
MediaFile::ReadStatus MediaFile::readPacket(AVPacket* packet, std::shared_ptr<NSError>* error) {
    for (;;) {
        int status = av_read_frame(context_, packet);
        if (status == AVERROR_EOF) return endOfData(error);
        if (status < 0) {
            // Tested before the damage cases below, because a read stopped by the deadline could
            // otherwise pass for a cut tail.
            if (deadlinePassed()) {
                if (error) *error = stoppedError();
                return ReadStatus::Failed;
            }
            // The source broke off (the network): not the end of the file.
            if (auto readError = source_->readError()) {
                if (error) *error = readError;
                return ReadStatus::Failed;
            }
            // A cut or damaged tail: what was read so far still counts.
            if (status == AVERROR_INVALIDDATA || avio_feof(context_->pb)) return endOfData(error);
            if (error) *error = damaged(FFmpeg::errorText(status));
            return ReadStatus::Failed;
        }
        const AVStream& read = *context_->streams[packet->stream_index];
        if (read.discard != AVDISCARD_ALL) {
            // The decode time stands in for a missing presentation time; a packet with neither
            // leaves the data end as it was.
            std::int64_t start = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
            if (start != AV_NOPTS_VALUE) {
                // At a time base of 1/90000, a start of 90000 and a duration of 3000 end at about
                // 1.033 s. The maximum is kept because pictures stored out of order can make a
                // later packet end earlier.
                double end = FFmpeg::secondsOf(start + std::max<std::int64_t>(packet->duration, 0), read.time_base);
                if (std::isfinite(end)) dataEndSeconds_ = std::max(dataEndSeconds_, end);
            }
            return ReadStatus::Packet;
        }
        // The skipped packet still holds its data, which has to be released before the next read
        // fills the same packet.
        av_packet_unref(packet);
    }
}

// Gives End when the data came within the slack of the latest end among the selected tracks, else
// Truncated. Data up to 30 s of a declared 60 s is Truncated for any slack below 30 s. In a live
// stream the durations are zero, so only the track starts count.
MediaFile::ReadStatus MediaFile::endOfData(std::shared_ptr<NSError>* error) const {
    // Where the selected tracks say they end: an index that promises more
    // than the bytes hold is a file cut short (a partial download), not a
    // video that has played to its end.
    double declaredEnd = 0;
    for (const auto& track : facts_.tracks) {
        if (context_->streams[track.streamIndex]->discard == AVDISCARD_ALL) continue;
        declaredEnd = std::max(declaredEnd, track.startSeconds + track.durationSeconds);
    }
    if (dataEndSeconds_ + kEndSlackSeconds >= declaredEnd) return ReadStatus::End;
    if (error) {
        char reason[160];
        // readPacket records only finite ends, so a value that is not finite means no packet with
        // a time has come through yet.
        if (std::isfinite(dataEndSeconds_)) {
            std::snprintf(reason, sizeof reason, "the data stops at %.2f s of the %.2f s the file declares",
                          dataEndSeconds_, declaredEnd);
        } else {
            std::snprintf(reason, sizeof reason, "the data stops before its first packet of %.2f s declared",
                          declaredEnd);
        }
        *error = damaged(reason);
    }
    return ReadStatus::Truncated;
}

// Moves to the key frame at or before the given time, so the caller has to decode forward from
// there to the exact picture, and to flush its decoder first. The time must be finite, since it is
// converted to a whole tick.
bool MediaFile::seekToKeyFrameBefore(int streamIndex, double seconds) {
    const AVStream& target = stream(streamIndex);
    // A thousandth of a tick of slack: seconds read from the index come back
    // to the very tick they were, not one below (which is the frame before).
    auto timestamp = static_cast<std::int64_t>(std::floor(seconds * target.time_base.den / target.time_base.num + 1e-3));
    return av_seek_frame(context_, streamIndex, timestamp, AVSEEK_FLAG_BACKWARD) >= 0;
}

// Reads the demuxer's index on the first call for a stream and answers from the stored list
// afterwards, in ascending order. The index must be a stream number of this file.
const std::vector<double>& MediaFile::keyFrameTimes(int streamIndex) {
    auto& times = keyFrameTimes_[streamIndex];
    if (!keyFrameTimesRead_[streamIndex]) {
        // A separate flag marks the work as done, since an empty list is a valid result for a
        // stream without an index.
        keyFrameTimesRead_[streamIndex] = true;
        AVStream* target = context_->streams[streamIndex];
        int count = avformat_index_get_entries_count(target);
        // The index holds decode times; with pictures stored out of order
        // they run ahead of the presentation times that seeking takes. The
        // first picture's gap between the two shifts them all.
        const AVIndexEntry* first = count > 0 ? avformat_index_get_entry(target, 0) : nullptr;
        std::int64_t shift = 0;
        // If the first entry has decode time 0 and the stream starts at 1024, an entry at 30720 is
        // reported as 31744. A stream that starts no later than its first entry is not shifted.
        if (first && target->start_time != AV_NOPTS_VALUE && target->start_time > first->timestamp) {
            shift = target->start_time - first->timestamp;
        }
        for (int i = 0; i < count; ++i) {
            const AVIndexEntry* entry = avformat_index_get_entry(target, i);
            // Key frames marked for discarding are decoded but not shown, so they are no targets
            // for a seek.
            if (entry && (entry->flags & AVINDEX_KEYFRAME) && !(entry->flags & AVINDEX_DISCARD_FRAME)) {
                times.push_back(FFmpeg::secondsOf(entry->timestamp + shift, target->time_base));
            }
        }
        std::sort(times.begin(), times.end());
    }
    return times;
}

// Pairs each indexed packet's time with the byte just past its end: 200 bytes at position 1000
// give 1200. The times are the index's own, without the shift that keyFrameTimes applies, and the
// list is built anew on each call.
std::vector<MediaFile::PacketPlacement> MediaFile::packetPlacements(int streamIndex) {
    std::vector<PacketPlacement> placements;
    AVStream* target = context_->streams[streamIndex];
    int count = avformat_index_get_entries_count(target);
    placements.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(target, i);
        if (!entry || entry->pos < 0) continue;
        placements.push_back({FFmpeg::secondsOf(entry->timestamp, target->time_base), entry->pos + entry->size});
    }
    // A stable sort keeps packets with equal times in index order.
    std::stable_sort(placements.begin(), placements.end(),
                     [](const PacketPlacement& a, const PacketPlacement& b) { return a.seconds < b.seconds; });
    return placements;
}

void MediaFile::clearDeadline() {
    // The clock never gets past its largest value, so deadlinePassed stays false.
    deadline_ = std::chrono::steady_clock::time_point::max();
}

void MediaFile::setDeadlineAfter(double seconds) {
    // The negated comparison sends NaN this way too. Spans below 1e9 s fit a clock that counts
    // nanoseconds in 64 bits, which reaches about 9.2e9 s.
    if (!(seconds < 1e9)) {  // infinity: no budget
        clearDeadline();
        return;
    }
    deadline_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

bool MediaFile::deadlinePassed() const {
    return std::chrono::steady_clock::now() > deadline_;
}

std::shared_ptr<NSError> MediaFile::stoppedError() const {
    return AVErrorMake(AVErrorDecodeFailed, "Reading the media file took too long.",
                       "beyond the decode budget of " + std::to_string(limits_.decodeBudgetSeconds) + " s");
}

// Fills the demuxer's buffer from the current position, which moves only by the bytes delivered; a
// failed read leaves it in place. A short count is allowed, but an empty read has to be reported
// as end of file, because the library does not take 0 for that.
int MediaFile::readBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto* file = static_cast<MediaFile*>(opaque);
    if (file->deadlinePassed()) return AVERROR_EXIT;
    std::int64_t count = file->source_->readAt(file->position_, buffer, size);
    if (count < 0) return AVERROR(EIO);
    if (count == 0) return AVERROR_EOF;
    file->position_ += count;
    return static_cast<int>(count);
}

// Only moves the position; the bytes are fetched by the next readBytes. The size query answers
// without moving anything, and gives -1 when the source does not know its length.
std::int64_t MediaFile::seekBytes(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<MediaFile*>(opaque);
    std::int64_t size = file->source_->size();
    std::int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->position_; break;
    case SEEK_END:
        if (size < 0) return AVERROR(ENOSYS);  // a remote file of unknown length
        base = size;
        break;
    default: return AVERROR(EINVAL);
    }
    // Tested before adding, as signed overflow is undefined. With a base of zero or more, neither
    // this subtraction nor the sum can overflow; base 100 with offset -120 gives -20, which is
    // refused below.
    if (offset > std::numeric_limits<std::int64_t>::max() - base) return AVERROR(EINVAL);
    std::int64_t target = base + offset;
    if (target < 0) return AVERROR(EINVAL);
    // A target past the end is accepted, and the next read there reports the end of the file.
    file->position_ = target;
    return target;
}

// FFmpeg polls this during long operations and gives up when it returns 1; the callers then find
// the deadline passed and report stoppedError.
int MediaFile::interruptCheck(void* opaque) {
    return static_cast<MediaFile*>(opaque)->deadlinePassed() ? 1 : 0;
}
