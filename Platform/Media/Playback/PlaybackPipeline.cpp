/*
 * Two loops hand work along under one mutex: demuxLoop opens the file, tags each packet with the
 * current generation and appends it to its stream's queue; decodeLoop takes packets, decodes them
 * and appends pictures and sound for the consumers. Reading, decoding and converting run with the
 * mutex released, so each result is checked against generation_ once more before it is queued, and
 * what was made before a seek is dropped. Methods ending in Locked expect the mutex to be held,
 * while fail and the listener's calls need it released.
 */
#include "PlaybackPipeline.h"

#include <algorithm>
#include <cmath>

#include "AVError.h"
#include "AudioResampler.h"
#include "CALayer.h"
#include "DisplayMatrix.h"
#include "MediaDecoder.h"
#include "MediaFile.h"
#include "VideoFrameConverter.h"
#include "VideoFrameCursor.h"

namespace {

// A stream that yields no timing on its packets still counts as read ahead
// once it holds this many.
constexpr std::size_t kPacketsWithoutTiming = 512;

std::shared_ptr<NSError> undecodable(const std::string& reason) {
    return AVErrorMake(AVErrorDecodeFailed, "The media file cannot be decoded.", reason);
}

}  // namespace

// openFile fills this in on the demuxing thread and hands it over under the mutex. From then on
// decodeLoop and the methods it calls change it without the lock, so no other thread may write
// here.
struct PlaybackPipeline::DecodeState {
    MediaKind kind = MediaKind::Video;
    int streamIndex = -1;
    std::unique_ptr<MediaDecoder> decoder;
    // The unit of the stream's timestamps: with 1/90000, a timestamp of 180000 is 2 seconds.
    AVRational timeBase{1, 1};
    double frameSeconds = 0;  // nominal, for pictures without a time
    int quarterTurns = 0;
    // The generation this stream last decoded for. A packet with another one makes decodeLoop
    // reset the decoder and the fields below.
    std::uint64_t generation = 0;
    double landing = 0;
    // Video: the last picture before the landing, kept unconverted until it
    // is clear whether it is the one shown there.
    FFmpeg::FramePtr held;
    double heldSeconds = 0;
    // Time of the latest decoded frame, from which a frame without a timestamp is placed.
    double lastSeconds = 0;
    // One picture after another: each reuses the memory of those released.
    VideoFrameConverter converter{PixelMemoryPool::shared()};
    // Audio.
    AudioResampler resampler;
    // Where the next sound should begin if it follows the last without a gap; empty after a seek,
    // so the first frame sets it.
    std::optional<double> nextSoundSeconds;
};

PlaybackPipeline::PlaybackPipeline(std::unique_ptr<MediaByteSource> source, const MediaLimits& limits, int audioRate,
                                   Listener listener)
    : source_(std::move(source)), limits_(limits), audioRate_(audioRate), listener_(std::move(listener)) {
    demuxActivity_ = std::make_shared<WorkerActivity>();
    demuxActivity_->idle();
    decodeActivity_ = std::make_shared<WorkerActivity>();
    decodeActivity_->idle();
}

PlaybackPipeline::~PlaybackPipeline() {
    // The loops capture `this`, so both must have returned before any member goes.
    stop();
}

void PlaybackPipeline::start() {
    std::lock_guard lock(mutex_);
    // A second start does nothing, and neither does a start after stop: stopping_ is never
    // cleared.
    if (demuxRun_ || stopping_) return;
    // Counted as busy before the threads exist, so there is no moment at which the work is due but
    // looks idle.
    demuxActivity_->busy();
    decodeActivity_->busy();
    demuxRun_ = KeptThreads::shared().run([this] { demuxLoop(); });
    decodeRun_ = KeptThreads::shared().run([this] { decodeLoop(); });
}

void PlaybackPipeline::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex: a loop that has just found nothing to do and is about to wait still
        // holds it, and so cannot miss the notification below.
        stopping_ = true;
    }
    demuxWake_.notify_all();
    decodeWake_.notify_all();
    // Waits with the mutex released, since the loops need it to see stopping_. The runs are empty
    // when start was never called.
    if (demuxRun_) demuxRun_->wait();
    if (decodeRun_) decodeRun_->wait();
    demuxActivity_->idle();
    decodeActivity_->idle();
}

// The waker marks the sleeping thread busy, under the lock, instead of leaving it to the thread
// once it runs; otherwise the activity would read idle between the wake and the thread's first
// step.
void PlaybackPipeline::wakeDemuxLocked() {
    if (demuxWaiting_) demuxActivity_->busy();
    demuxWake_.notify_all();
}

void PlaybackPipeline::wakeDecodeLocked() {
    if (decodeWaiting_) decodeActivity_->busy();
    decodeWake_.notify_all();
}

// Only records the request; the demuxing thread moves the file in performSeek. Several seeks in a
// row leave just the newest, because each overwrites seekRequest_. Raising the generation also
// disowns whatever either thread is working on at this moment.
std::uint64_t PlaybackPipeline::seek(double seconds, double toleranceBefore, double toleranceAfter) {
    std::lock_guard lock(mutex_);
    ++generation_;
    clearQueuesLocked();
    seekRequest_ = SeekRequest{generation_, seconds, toleranceBefore, toleranceAfter};
    wakeDemuxLocked();
    wakeDecodeLocked();
    return generation_;
}

std::uint64_t PlaybackPipeline::generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

std::optional<double> PlaybackPipeline::landing() const {
    std::lock_guard lock(mutex_);
    return landing_;
}

// Emptying landing_ holds decodeLoop back until performSeek has set the new one. Assigning {} to
// the packet queues zeroes their seconds and bytes too, which must keep matching the packets held.
void PlaybackPipeline::clearQueuesLocked() {
    videoPackets_ = {};
    soundPackets_ = {};
    pictures_.clear();
    sound_.clear();
    pictureEnd_ = soundEnd_ = -kInfinity;
    pictureEnded_ = soundEnded_ = false;
    demuxEnded_ = false;
    cutShort_ = nullptr;
    landing_.reset();
}

// Consumers.

std::optional<PlaybackPicture> PlaybackPipeline::takePicture(double seconds, bool orFirst) {
    std::lock_guard lock(mutex_);
    std::optional<PlaybackPicture> chosen;
    // With pictures at 1.00, 1.04 and 1.08 queued and 1.05 asked for (the slack being under 0.03),
    // 1.00 is dropped, 1.04 answered and 1.08 left. The answered picture leaves the queue, so
    // asking again for the same time gives nothing and the caller goes on showing what it has.
    while (!pictures_.empty() && pictures_.front().seconds <= seconds + kFrameTimeSlack) {
        chosen = std::move(pictures_.front());
        pictures_.pop_front();
    }
    if (!chosen && orFirst && !pictures_.empty()) {
        chosen = std::move(pictures_.front());
        pictures_.pop_front();
    }
    // A picture taken is room for another, which the decoding thread may be waiting for.
    if (chosen) wakeDecodeLocked();
    return chosen;
}

void PlaybackPipeline::dropSoundBefore(double seconds) {
    std::lock_guard lock(mutex_);
    bool dropped = false;
    while (!sound_.empty()) {
        SoundChunk& chunk = sound_.front();
        std::size_t frames = chunk.samples.size() / kAudioChannels;
        // Chunks that end by then go whole; the first one reaching further is cut below and ends
        // the loop, as the chunks behind it are later still.
        if (chunk.endSeconds(audioRate_) <= seconds + kFrameTimeSlack) {
            sound_.pop_front();
            dropped = true;
            continue;
        }
        if (chunk.seconds < seconds) {
            // At 48000 Hz, a chunk standing at 1.0 with 1.25 asked for skips 12000 frames. The cut
            // only moves `played` and `seconds` forward together, so the samples stay in place and
            // endSeconds is unchanged.
            auto skip = static_cast<std::size_t>((seconds - chunk.seconds) * audioRate_);
            skip = std::min(skip, frames - chunk.played);
            chunk.played += skip;
            chunk.seconds += static_cast<double>(skip) / audioRate_;
            dropped = dropped || skip > 0;
        }
        break;
    }
    if (dropped) wakeDecodeLocked();
}

// Can cross chunk borders within one call, and stops early when the queue runs dry. The rest of
// `out` is then left as it was, so the caller must have filled it beforehand.
std::size_t PlaybackPipeline::mixSound(float* out, std::size_t frames, float gain) {
    std::lock_guard lock(mutex_);
    std::size_t written = 0;
    while (written < frames && !sound_.empty()) {
        SoundChunk& chunk = sound_.front();
        std::size_t available = chunk.samples.size() / kAudioChannels - chunk.played;
        std::size_t count = std::min(available, frames - written);
        const float* from = chunk.samples.data() + chunk.played * kAudioChannels;
        float* to = out + written * kAudioChannels;
        for (std::size_t i = 0; i < count * kAudioChannels; ++i) to[i] += from[i] * gain;
        // `played` and `seconds` advance together to keep soundPosition right: 480 frames at 48000
        // Hz move it by 0.01.
        chunk.played += count;
        chunk.seconds += static_cast<double>(count) / audioRate_;
        written += count;
        if (chunk.played * kAudioChannels >= chunk.samples.size()) sound_.pop_front();
    }
    if (written > 0) wakeDecodeLocked();
    return written;
}

std::optional<double> PlaybackPipeline::soundPosition() const {
    std::lock_guard lock(mutex_);
    if (sound_.empty()) return std::nullopt;
    return sound_.front().seconds;
}

std::optional<double> PlaybackPipeline::nextPictureSeconds() const {
    std::lock_guard lock(mutex_);
    if (pictures_.empty()) return std::nullopt;
    return pictures_.front().seconds;
}

double PlaybackPipeline::pictureEnd() const {
    std::lock_guard lock(mutex_);
    // pictureEnd_ itself stays finite after the end, for dataEnd to use. It is not lowered as
    // pictures are taken, and only clearQueuesLocked sets it back.
    return pictureEnded_ ? kInfinity : pictureEnd_;
}

double PlaybackPipeline::soundEnd() const {
    std::lock_guard lock(mutex_);
    return soundEnded_ ? kInfinity : soundEnd_;
}

bool PlaybackPipeline::ended() const {
    std::lock_guard lock(mutex_);
    return endedLocked();
}

bool PlaybackPipeline::endedLocked() const {
    // A stream that is not there counts as ended, but nothing has ended before the file is open,
    // when both pointers are still null.
    return opened_ && (!video_ || pictureEnded_) && (!audio_ || soundEnded_);
}

std::optional<double> PlaybackPipeline::dataEnd() const {
    std::lock_guard lock(mutex_);
    if (!endedLocked()) return std::nullopt;
    // The later of the two ends. If neither stream queued anything, as after a seek past all the
    // sound of a file without video, the maximum is -infinity and the landing stands in for it.
    double end = std::max(video_ ? pictureEnd_ : -kInfinity, audio_ ? soundEnd_ : -kInfinity);
    return std::isfinite(end) ? end : landing_.value_or(0);
}

std::shared_ptr<NSError> PlaybackPipeline::cutShort() const {
    std::lock_guard lock(mutex_);
    // The demuxer sets the reason while queued data is still to be decoded, so it is held back
    // until the streams have ended.
    return endedLocked() ? cutShort_ : nullptr;
}

// The demuxing thread.

void PlaybackPipeline::demuxLoop() {
    if (!openFile()) {
        demuxActivity_->idle();
        return;
    }
    auto packet = FFmpeg::makePacket();
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) break;
        // Looked at before failure, end and full queues, so that a seek is carried out even when
        // there is nothing to read.
        if (seekRequest_) {
            SeekRequest request = *seekRequest_;
            seekRequest_.reset();
            lock.unlock();
            performSeek(request);
            lock.lock();
            continue;
        }
        // The predicate is tested again after every wake, so a spurious or needless one just leads
        // back here.
        if (failed_ || demuxEnded_ || packetsFullLocked()) {
            demuxActivity_->idle();
            demuxWaiting_ = true;
            demuxWake_.wait(lock);
            demuxWaiting_ = false;
            continue;
        }
        // Remembered before the lock is released, to tell afterwards whether a seek came during
        // the read.
        std::uint64_t generation = generation_;
        lock.unlock();
        std::shared_ptr<NSError> error;
        MediaFile::ReadStatus status = file_->readPacket(packet.get(), &error);
        lock.lock();
        if (generation != generation_) {
            // A seek came while reading: this packet belongs to the past.
            av_packet_unref(packet.get());
            continue;
        }
        switch (status) {
        case MediaFile::ReadStatus::Packet: {
            bool isVideo = video_ && packet->stream_index == video_->streamIndex;
            // Whatever is not the video's is taken for the sound's, so only the streams chosen in
            // openFile may arrive here: with no audio_, another stream's packet would dereference
            // null.
            StreamPackets& queue = isVideo ? videoPackets_ : soundPackets_;
            const DecodeState& state = isVideo ? *video_ : *audio_;
            Packet queued{FFmpeg::makePacket(), generation, FFmpeg::secondsOf(packet->duration, state.timeBase)};
            av_packet_move_ref(queued.packet.get(), packet.get());
            // These sums are what packetsFullLocked measures; decodeLoop subtracts the same
            // amounts when it takes the packet.
            queue.seconds += queued.seconds;
            queue.bytes += queued.packet->size;
            queue.packets.push_back(std::move(queued));
            wakeDecodeLocked();
            break;
        }
        case MediaFile::ReadStatus::Truncated:
            // What arrived still plays; the item fails where it stops.
            cutShort_ = error;
            [[fallthrough]];
        case MediaFile::ReadStatus::End:
            demuxEnded_ = true;
            // The null packet queues behind the real ones, so a decoder is drained only after it
            // has been given everything. It weighs no seconds and no bytes.
            if (video_) videoPackets_.packets.push_back(Packet{nullptr, generation, 0});
            if (audio_) soundPackets_.packets.push_back(Packet{nullptr, generation, 0});
            wakeDecodeLocked();
            break;
        case MediaFile::ReadStatus::Failed:
            // fail locks the mutex itself, and it is not recursive. On the next round failed_ puts
            // this loop to sleep.
            lock.unlock();
            fail(error ? error : undecodable("reading the file failed"));
            lock.lock();
            break;
        }
    }
    demuxActivity_->idle();
}

bool PlaybackPipeline::openFile() {
    std::shared_ptr<NSError> error;
    file_ = MediaFile::open(std::move(source_), limits_, &error);
    if (!file_) {
        fail(error);
        return false;
    }
    file_->clearDeadline();
    const MediaFacts& facts = file_->facts();
    std::vector<int> selected;
    // Opens the first track of the kind whose decoder can be opened, going on to the next when one
    // cannot. The first decoder error is kept, to be reported only if no track of either kind
    // works.
    auto prepare = [&](MediaKind kind) -> std::unique_ptr<DecodeState> {
        for (const auto& track : facts.tracks) {
            if (track.kind != kind || !track.decodable) continue;
            std::shared_ptr<NSError> decoderError;
            auto decoder = MediaDecoder::open(file_->stream(track.streamIndex), limits_, &decoderError);
            if (!decoder) {
                if (!error) error = decoderError;
                continue;
            }
            auto state = std::make_unique<DecodeState>();
            state->kind = kind;
            state->streamIndex = track.streamIndex;
            state->decoder = std::move(decoder);
            state->timeBase = file_->stream(track.streamIndex).time_base;
            // A rate of 25 gives 0.04 seconds; an unknown rate gives 0, and pictures then add
            // nothing to pictureEnd_.
            state->frameSeconds = track.nominalFrameRate > 0 ? 1 / track.nominalFrameRate : 0;
            state->quarterTurns = DisplayMatrix::quarterTurns(track.preferredTransform);
            selected.push_back(track.streamIndex);
            return state;
        }
        return nullptr;
    };
    auto video = prepare(MediaKind::Video);
    auto audio = prepare(MediaKind::Audio);
    if (!video && !audio) {
        fail(error ? error
                   : AVErrorMake(AVErrorDecoderNotFound, "The media file's format cannot be decoded.",
                                 "no track with a decoder we allow"));
        return false;
    }
    file_->selectStreams(selected);
    // A live stream starts wherever the stream's time stood when we joined.
    double start = 0;
    if (facts.live) {
        // The earliest start among the chosen tracks: with video from 100.2 and sound from 100.0,
        // playing starts at 100.0, so no sound is cut off.
        start = kInfinity;
        for (const auto& track : facts.tracks) {
            bool played = std::find(selected.begin(), selected.end(), track.streamIndex) != selected.end();
            if (played) start = std::min(start, track.startSeconds);
        }
        if (!std::isfinite(start)) start = 0;
    }
    Opened opened{facts, ByteTimeMap(*file_, selected), video != nullptr, audio != nullptr, start};
    // Called before opened_ is set, while decodeLoop cannot yet queue anything, which is what
    // makes it come ahead of any `decoded`.
    if (listener_.opened) listener_.opened(opened);

    std::lock_guard lock(mutex_);
    video_ = std::move(video);
    audio_ = std::move(audio);
    if (video_) video_->landing = start;
    if (audio_) audio_->landing = start;
    // A seek made before the file was open wins: landing_ stays empty, and decoding waits, until
    // performSeek has dealt with it.
    if (!seekRequest_) landing_ = start;
    opened_ = true;
    wakeDecodeLocked();
    return true;
}

void PlaybackPipeline::performSeek(const SeekRequest& request) {
    // The video leads when there is one, as its decoding must begin at a key frame. openFile made
    // sure that at least one stream exists.
    const DecodeState& state = video_ ? *video_ : *audio_;
    double landing = std::max(0.0, request.seconds);
    if (video_ && (request.toleranceBefore > 0 || request.toleranceAfter > 0)) {
        // The nearest key frame inside the tolerances, if any.
        double best = kInfinity;
        for (double key : file_->keyFrameTimes(state.streamIndex)) {
            double distance = std::fabs(key - landing);
            bool inside = key <= landing ? landing - key <= request.toleranceBefore + kFrameTimeSlack
                                         : key - landing <= request.toleranceAfter + kFrameTimeSlack;
            // For 10 with tolerances of 2 both ways and key frames at 8, 11 and 13, 8 is taken
            // first, then 11 as the nearer, and 13 is outside. `best` starts at infinity, so the
            // first one inside is accepted.
            if (inside && distance < std::fabs(best - landing)) best = key;
        }
        if (std::isfinite(best)) landing = best;
    }
    // The file goes to a key frame at or before the landing, and the decoding side discards what
    // lies between the two. If that fails, reading starts over from the beginning.
    if (!file_->seekToKeyFrameBefore(state.streamIndex, landing)) file_->seekToKeyFrameBefore(state.streamIndex, 0);
    std::lock_guard lock(mutex_);
    if (request.generation != generation_) return;  // a newer seek follows
    // Set only once the file has moved; this is what lets decodeLoop go on.
    landing_ = landing;
    demuxEnded_ = false;
    wakeDecodeLocked();
}

bool PlaybackPipeline::packetsFullLocked() const {
    if (videoPackets_.bytes + soundPackets_.bytes >= kPacketBytes) return true;
    auto full = [](const StreamPackets& queue) {
        return queue.seconds >= kPacketSeconds || queue.packets.size() >= kPacketsWithoutTiming;
    };
    // Each stream present must be full: with 2.5 seconds of video but 0.5 of sound, reading goes
    // on so the sound does not starve. The byte limit above bounds this when one stream's packets
    // are far apart.
    return (!video_ || full(videoPackets_)) && (!audio_ || full(soundPackets_));
}

// The decoding thread.

bool PlaybackPipeline::videoRoomLocked() const {
    // At 25 pictures a second the count is the limit, 8 pictures spanning 0.28 seconds. At 4 a
    // second it is the time: the fifth picture makes the span 1.0.
    if (pictures_.size() >= kQueuedVideoFrames) return false;
    return pictures_.empty() || pictures_.back().seconds - pictures_.front().seconds < kQueuedSeconds;
}

bool PlaybackPipeline::soundRoomLocked() const {
    if (sound_.empty()) return true;
    // Measured from the first frame not yet played, so playing part of a chunk already makes room.
    // The last chunk may reach past the limit, as the test comes before decoding it.
    return sound_.back().endSeconds(audioRate_) - sound_.front().seconds < kQueuedSeconds;
}

void PlaybackPipeline::decodeLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stopping_) break;
        // landing_ is empty between a seek and the demuxer's move, and each stream needs both a
        // packet and room in its own queue, so a full picture queue does not hold up the sound.
        bool canVideo = opened_ && !failed_ && landing_ && video_ && !videoPackets_.packets.empty() && videoRoomLocked();
        bool canSound = opened_ && !failed_ && landing_ && audio_ && !soundPackets_.packets.empty() && soundRoomLocked();
        if (!canVideo && !canSound) {
            decodeActivity_->idle();
            decodeWaiting_ = true;
            decodeWake_.wait(lock);
            decodeWaiting_ = false;
            continue;
        }
        // The stream whose queue runs out first goes first.
        bool takeVideo = canVideo && (!canSound || pictureEnd_ <= soundEnd_);
        // On a tie, as at the start when both ends are -infinity, video goes first.
        StreamPackets& queue = takeVideo ? videoPackets_ : soundPackets_;
        DecodeState& state = takeVideo ? *video_ : *audio_;
        Packet packet = std::move(queue.packets.front());
        queue.packets.pop_front();
        queue.seconds -= packet.seconds;
        if (packet.packet) queue.bytes -= packet.packet->size;
        // First packet after a seek for this stream. The decoder and resampler still hold data
        // from the old position, which would otherwise come out among the new. Each stream does
        // this on its own, when its first new packet arrives.
        if (packet.generation != state.generation) {
            state.generation = packet.generation;
            state.landing = *landing_;
            state.decoder->flush();
            state.held.reset();
            state.nextSoundSeconds.reset();
            state.resampler.reset();
        }
        wakeDemuxLocked();  // room for another packet
        lock.unlock();
        decodePacket(state, std::move(packet));
        lock.lock();
    }
    decodeActivity_->idle();
}

void PlaybackPipeline::decodePacket(DecodeState& state, Packet packet) {
    std::uint64_t generation = packet.generation;
    // One packet may yield no frame, one or several, so after sending it the loop below receives
    // until the decoder asks for more or ends.
    if (!state.decoder->send(packet.packet.get())) {  // null: drain
        fail(undecodable("too many damaged packets"));
        return;
    }
    for (;;) {
        auto frame = FFmpeg::makeFrame();
        switch (state.decoder->receive(frame.get())) {
        case MediaDecoder::Status::Frame: {
            std::int64_t timestamp = frame->best_effort_timestamp;
            // Without a timestamp the frame follows the last by its nominal length: after 2.00 at
            // 25 pictures a second comes 2.04.
            double seconds = timestamp != AV_NOPTS_VALUE ? FFmpeg::secondsOf(timestamp, state.timeBase)
                                                         : state.lastSeconds + state.frameSeconds;
            state.lastSeconds = seconds;
            if (state.kind == MediaKind::Video) {
                queuePicture(state, std::move(frame), seconds, generation);
            } else {
                queueSound(state, *frame, seconds, generation);
            }
            continue;
        }
        case MediaDecoder::Status::NeedsInput: return;
        case MediaDecoder::Status::End: streamEnded(state, generation); return;
        case MediaDecoder::Status::Failed: fail(undecodable("the decoder failed")); return;
        }
    }
}

void PlaybackPipeline::queuePicture(DecodeState& state, FFmpeg::FramePtr frame, double seconds,
                                    std::uint64_t generation) {
    // With a landing of 5.0 and pictures at 4.96 and 5.04, the first is held and then queued
    // before the second, because it is the one on screen at 5.0. Had a picture come at 5.0 itself,
    // the held one would be dropped unconverted, sparing the work.
    if (seconds + kFrameTimeSlack < state.landing) {
        // Before the landing: only the last of these may be shown there.
        state.held = std::move(frame);
        state.heldSeconds = seconds;
        return;
    }
    bool queued = false;
    if (state.held && seconds > state.landing + kFrameTimeSlack) {
        queued = convertPicture(state, *state.held, state.heldSeconds, generation);
        state.held.reset();
        if (!queued) return;
    }
    state.held.reset();
    // The conversion stands first so that it always runs; `queued` stays true if only the held
    // picture made it, and the listener still hears of that one.
    queued = convertPicture(state, *frame, seconds, generation) || queued;
    if (queued && listener_.decoded) listener_.decoded();
}

void PlaybackPipeline::setPictureBox(PictureBox box) {
    std::lock_guard lock(mutex_);
    pictureBox_ = std::move(box);
}

bool PlaybackPipeline::convertPicture(DecodeState& state, const AVFrame& frame, double seconds,
                                      std::uint64_t generation) {
    PictureBox box;
    {
        // Copied so that the conversion can run unlocked while setPictureBox changes it.
        std::lock_guard lock(mutex_);
        box = pictureBox_;
    }
    std::shared_ptr<NSError> error;
    CGImagePtr image;
    if (box.pixels.width > 0 && box.pixels.height > 0) {
        // An odd number of quarter turns swaps the sides: a 1920 by 1080 frame turned once is 1080
        // by 1920 upright, and the box is fitted to that.
        CGSize upright = state.quarterTurns % 2 ? CGSizeMake(frame.height, frame.width) : CGSizeMake(frame.width, frame.height);
        CGSize size = CALayerContentsRect(box.gravity, upright, {CGPointZero, box.pixels}).size;
        image = state.converter.imageFromFrameToSize(frame, state.quarterTurns, size, &error);
    } else {
        image = state.converter.imageFromFrame(frame, state.quarterTurns, CGSizeZero, &error);
    }
    if (!image) {
        fail(error);
        return false;
    }
    std::lock_guard lock(mutex_);
    // A seek may have come during the conversion and emptied the queue; this picture must not
    // enter the new one.
    if (generation != generation_) return false;
    pictures_.push_back({std::move(image), seconds, state.frameSeconds});
    pictureEnd_ = std::max(pictureEnd_, seconds + state.frameSeconds);
    return true;
}

void PlaybackPipeline::queueSound(DecodeState& state, const AVFrame& frame, double seconds,
                                  std::uint64_t generation) {
    // Asked before converting: samples still inside the resampler come out ahead of this frame's,
    // so the output begins that much earlier than the frame.
    double start = seconds - state.resampler.delaySeconds();
    SoundChunk chunk;
    std::shared_ptr<NSError> error;
    if (!state.resampler.convert(frame, audioRate_, chunk.samples, &error)) {
        fail(error);
        return;
    }
    // Sound runs on without gaps unless the stream's own times jump.
    if (!state.nextSoundSeconds || std::fabs(*state.nextSoundSeconds - start) > 0.1) state.nextSoundSeconds = start;
    // If the last chunk ended at 3.00 and this frame says 3.04, the chunk is placed at 3.00, which
    // keeps rounding in the timestamps from adding up to gaps or overlaps. At 3.20 it would be
    // placed anew.
    chunk.seconds = *state.nextSoundSeconds;
    std::size_t frames = chunk.samples.size() / kAudioChannels;
    *state.nextSoundSeconds += static_cast<double>(frames) / audioRate_;
    // Nothing before the landing is played.
    if (chunk.seconds < state.landing) {
        // Rounded up so that no frame before the landing is heard: from 1.75 to 2.0 at 48000 Hz is
        // 12000 frames. The small subtraction keeps floating-point noise just above 12000 from
        // making it 12001.
        auto skip = static_cast<std::size_t>(std::ceil((state.landing - chunk.seconds) * audioRate_ - 1e-6));
        chunk.played = std::min(skip, frames);
        chunk.seconds += static_cast<double>(chunk.played) / audioRate_;
    }
    // Wholly before the landing, or the resampler gave nothing out yet; nextSoundSeconds has moved
    // on all the same.
    if (chunk.played >= frames) return;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) return;
        soundEnd_ = std::max(soundEnd_, chunk.endSeconds(audioRate_));
        sound_.push_back(std::move(chunk));
    }
    if (listener_.decoded) listener_.decoded();
}

// Reached once the decoder has been drained after the null packet. The end is recorded only after
// a held picture is queued, so that consumers seeing pictureEnded_ can count on it being there.
void PlaybackPipeline::streamEnded(DecodeState& state, std::uint64_t generation) {
    if (state.kind == MediaKind::Video && state.held) {
        // The last picture lies before the landing: it is the one shown there.
        bool queued = convertPicture(state, *state.held, state.heldSeconds, generation);
        state.held.reset();
        if (!queued) return;
    }
    bool noPicture = false;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_) return;
        if (state.kind == MediaKind::Video) {
            // A video stream that ends without a single picture has nothing to show.
            noPicture = pictureEnd_ == -kInfinity;
            pictureEnded_ = !noPicture;
        } else {
            soundEnded_ = true;
        }
    }
    // Handled outside the block because cutShortOr and fail both take the mutex.
    if (noPicture) {
        fail(cutShortOr("the video ends before its first picture"));
        return;
    }
    if (listener_.decoded) listener_.decoded();
}

std::shared_ptr<NSError> PlaybackPipeline::cutShortOr(const std::string& reason) const {
    std::lock_guard lock(mutex_);
    return cutShort_ ? cutShort_
                     : AVErrorMake(AVErrorFileFailedToParse, "The media file is damaged or not supported.", reason);
}

void PlaybackPipeline::fail(std::shared_ptr<NSError> error) {
    {
        std::lock_guard lock(mutex_);
        // Only the first error is reported. The threads do not exit on it: they fall asleep when
        // they next see failed_, and stop still has to end them.
        if (failed_) return;
        failed_ = true;
    }
    // Called with the mutex released, so a listener can use this object's locking methods without
    // deadlock.
    if (listener_.failed) listener_.failed(error ? error : undecodable("unknown failure"));
}
