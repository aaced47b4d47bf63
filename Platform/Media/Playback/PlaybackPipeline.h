#pragma once
// Decoding for playback: a demuxing thread reads packets (waiting on the
// network when the file is remote) and a decoding thread turns them into
// pictures ready to show and sound ready to play, each held in a small
// queue (at most kQueuedSeconds, and kQueuedVideoFrames pictures). The
// consumers (the player's clock on the main thread, the audio device's
// thread) take from the queues, which makes room for more.
//
// A seek starts a new generation: whatever was queued is dropped, and the
// pictures and sound of the new one start at the seek's landing time.
//
// Both loops run on threads kept between pipelines (KeptThreads) and count
// as in-flight work of the main run loop while they work (WorkerActivity),
// and not while they wait for room, packets or bytes.
// Thread-safe; the listener's calls come on the worker threads.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AudioResampler.h"
#include "ByteTimeMap.h"
#include "CGImage.h"
#include "FFmpeg.h"
#include "KeptThreads.h"
#include "MediaByteSource.h"
#include "MediaFacts.h"
#include "MediaLimits.h"
#include "NSError.h"
#include "WorkerActivity.h"

class MediaDecoder;
class MediaFile;

struct PlaybackPicture {
    CGImagePtr image;  // upright, at the size asked for (else the video's presentation size)
    double seconds = 0;
    double durationSeconds = 0;
};

class PlaybackPipeline {
public:
    static constexpr double kQueuedSeconds = 1.0;
    static constexpr std::size_t kQueuedVideoFrames = 8;
    // Packets read ahead of decoding: until each stream holds this much...
    static constexpr double kPacketSeconds = 2.0;
    // ...or all together this many bytes.
    static constexpr std::int64_t kPacketBytes = 16 << 20;
    static constexpr int kAudioChannels = AudioResampler::kChannels;
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();

    struct Opened {
        MediaFacts facts;
        ByteTimeMap byteTimes;
        bool hasVideo = false;
        bool hasAudio = false;
        // Where playing starts: 0, or for a live stream the time it stood at when joined.
        double startSeconds = 0;
    };
    struct Listener {
        std::function<void(const Opened& opened)> opened;  // once, before any decoded
        std::function<void(const std::shared_ptr<NSError>& error)> failed;  // at most once
        std::function<void()> decoded;  // pictures, sound or an end were queued
    };

    // Nothing runs before start(). `audioRate` is the output's sample rate.
    PlaybackPipeline(std::unique_ptr<MediaByteSource> source, const MediaLimits& limits, int audioRate,
                     Listener listener);
    ~PlaybackPipeline();  // stops
    PlaybackPipeline(const PlaybackPipeline&) = delete;
    PlaybackPipeline& operator=(const PlaybackPipeline&) = delete;

    // The demuxing thread's activity, for a source that waits on the network.
    const std::shared_ptr<WorkerActivity>& readerActivity() const { return demuxActivity_; }
    void start();
    // Ends both threads (a source blocked on the network must be closed first).
    void stop();

    // Moves to `seconds`: exactly, or to a key frame within the tolerances
    // when there is one (much cheaper). Answers the new generation.
    std::uint64_t seek(double seconds, double toleranceBefore, double toleranceAfter);
    std::uint64_t generation() const;
    // Where the pictures are shown: a box of device pixels, and how a
    // picture lies in it (a layer's contents gravity, CALayer.h).
    struct PictureBox {
        CGSize pixels = CGSizeZero;  // zero: nowhere known
        std::string gravity;
        bool operator==(const PictureBox&) const = default;
    };
    // Pictures converted from now on come at the size they cover in `box`
    // (upright), so that drawing them scales nothing; with no box, at the
    // video's own size. Those already queued stay as they are.
    void setPictureBox(PictureBox box);
    // Where the current generation starts: the time of its first picture
    // and sound; unknown until the demuxer has moved there.
    std::optional<double> landing() const;

    // The picture shown at `seconds`: the last queued one starting at or
    // before it, dropping those before it. With `orFirst`, the first queued
    // picture when none starts that early. Empty when there is none.
    std::optional<PlaybackPicture> takePicture(double seconds, bool orFirst);
    // Drops the sound before `seconds` (the consumer without a device).
    void dropSoundBefore(double seconds);
    // Mixes up to `frames` stereo frames of sound, times `gain`, into `out`
    // (adding to what is there); answers how many there were.
    std::size_t mixSound(float* out, std::size_t frames, float gain);
    // The time of the next sound frame to play; unknown when none is queued.
    std::optional<double> soundPosition() const;
    // The time of the first queued picture; unknown when none is queued.
    std::optional<double> nextPictureSeconds() const;

    // Until when the queued pictures (sound) reach: infinity once the stream
    // has ended in this generation, -infinity while nothing is queued.
    double pictureEnd() const;
    double soundEnd() const;
    // Every played stream has been decoded to its end in this generation.
    bool ended() const;
    // Where the played streams' data stops (for a file shorter than it says);
    // known once they have ended.
    std::optional<double> dataEnd() const;
    // Why the data of this generation stopped short of the end the file
    // declares (a cut file); null when it ran to its end or has not ended.
    std::shared_ptr<NSError> cutShort() const;

private:
    struct Packet {
        FFmpeg::PacketPtr packet;  // null: the stream's end
        std::uint64_t generation = 0;
        double seconds = 0;
    };
    struct StreamPackets {
        std::deque<Packet> packets;
        double seconds = 0;
        std::int64_t bytes = 0;
    };
    struct SoundChunk {
        std::vector<float> samples;  // interleaved stereo
        double seconds = 0;  // of the first frame not yet played
        std::size_t played = 0;  // frames
        double endSeconds(int rate) const {
            return seconds + static_cast<double>(samples.size() / kAudioChannels - played) / rate;
        }
    };
    struct SeekRequest {
        std::uint64_t generation = 0;
        double seconds = 0;
        double toleranceBefore = 0;
        double toleranceAfter = 0;
    };
    // What the decoding thread keeps per stream between packets.
    struct DecodeState;

    void demuxLoop();
    void decodeLoop();
    bool openFile();
    void performSeek(const SeekRequest& request);
    bool packetsFullLocked() const;
    bool endedLocked() const;
    bool videoRoomLocked() const;
    bool soundRoomLocked() const;
    void clearQueuesLocked();
    void decodePacket(DecodeState& state, Packet packet);
    void queuePicture(DecodeState& state, FFmpeg::FramePtr frame, double seconds, std::uint64_t generation);
    // Converts a picture and queues it unless a seek has come since; false
    // when it was not queued (the pipeline fails when conversion does).
    bool convertPicture(DecodeState& state, const AVFrame& frame, double seconds, std::uint64_t generation);
    void queueSound(DecodeState& state, const AVFrame& frame, double seconds, std::uint64_t generation);
    void streamEnded(DecodeState& state, std::uint64_t generation);
    // The demuxer's reason for a cut file, else an error with `reason`.
    std::shared_ptr<NSError> cutShortOr(const std::string& reason) const;
    void fail(std::shared_ptr<NSError> error);
    void wakeDemuxLocked();
    void wakeDecodeLocked();

    std::unique_ptr<MediaByteSource> source_;
    MediaLimits limits_;
    int audioRate_;
    Listener listener_;
    std::unique_ptr<MediaFile> file_;  // the demuxing thread's
    std::unique_ptr<DecodeState> video_;  // the decoding thread's, once opened
    std::unique_ptr<DecodeState> audio_;

    mutable std::mutex mutex_;
    std::condition_variable demuxWake_;
    std::condition_variable decodeWake_;
    std::shared_ptr<WorkerActivity> demuxActivity_;
    std::shared_ptr<WorkerActivity> decodeActivity_;
    // Which thread sleeps on this object's conditions now: only those are
    // made busy by a wake (the demuxer may be waiting on the network instead).
    bool demuxWaiting_ = false;
    bool decodeWaiting_ = false;
    bool stopping_ = false;
    bool opened_ = false;
    bool failed_ = false;
    std::uint64_t generation_ = 0;
    std::optional<SeekRequest> seekRequest_;
    std::optional<double> landing_;
    bool demuxEnded_ = false;
    std::shared_ptr<NSError> cutShort_;  // the demuxer's reason, with demuxEnded_
    StreamPackets videoPackets_, soundPackets_;
    std::deque<PlaybackPicture> pictures_;
    PictureBox pictureBox_;
    std::deque<SoundChunk> sound_;
    double pictureEnd_ = -kInfinity, soundEnd_ = -kInfinity;
    bool pictureEnded_ = false, soundEnded_ = false;

    // The two loops, on threads kept for the next pipeline.
    std::shared_ptr<KeptThreads::Run> demuxRun_;
    std::shared_ptr<KeptThreads::Run> decodeRun_;
};
