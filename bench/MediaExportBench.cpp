// A recorded take merged with its song, as the capture screen saves it:
// five 480 x 480 segments at 20 frames a second with PCM sound making
// 30 s, a 10 s song looped under them at a tenth of the volume, written as
// an MP4 with the index at the front. Through a composition and the export
// session, beside the same work done with FFmpeg's libraries in a plain
// loop (pictures copied, sound decoded, resampled, mixed, encoded as AAC,
// all muxed). One core (every coder on one thread); prints the session's
// time as a multiple of the loop's, the median over interleaved rounds
// (BenchRatio.h).
//
// The trim screen's export has its own program, bench_TrimExportBench.
//
//   bench_MediaExportBench [--rounds=N]   (time per iteration = one merge)
extern "C" {
#include <libswresample/swresample.h>
}

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "AVAssetExportSession.h"
#include "AVMediaFormat.h"
#include "AVMutableAudioMix.h"
#include "AVMutableComposition.h"
#include "BenchRatio.h"
#include "BuildPaths.h"
#include "FFmpeg.h"
#include "SampleMedia.h"

namespace {

// Five segments of 6 s make the 30 s take, and the 10 s song fits under it three times. Both sides
// work from these same values: plainMerge takes each segment's length in sound frames from
// kSegmentSeconds, while sessionMerge reads the durations from the files.
constexpr int kSegments = 5;
constexpr double kSegmentSeconds = 6;
constexpr double kSongSeconds = 10;
constexpr float kSongVolume = 0.1f;
constexpr int kRate = 44100;
constexpr int kBitRate = 128000;

std::string samplesFolder() {
    return BuildPaths::binaryDir() + "/media-samples";
}

// Returns an empty path when the sample can't be made, after printing the reason; main tests for
// that before any merge runs.
std::string made(const SampleMediaOptions& options) {
    std::shared_ptr<NSError> error;
    std::string path = SampleMedia::cachedSample(samplesFolder(), options, &error);
    if (path.empty()) std::fprintf(stderr, "no sample: %s\n", error->localizedDescription().c_str());
    return path;
}

const std::vector<std::string>& segmentPaths() {
    // The static is filled on the first call, which main makes before the rounds start, so the
    // merges themselves only read the finished list.
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> made_;
        for (int i = 0; i < kSegments; ++i) {
            SampleMediaOptions options;
            options.width = options.height = 480;
            options.framesPerSecond = 20;
            options.durationSeconds = kSegmentSeconds;
            options.pcmAudio = true;
            // Red rises by 30 a segment (40, 70, 100, 130, 160), which stays inside a byte and
            // gives each of the five takes its own background.
            options.background = {static_cast<std::uint8_t>(40 + 30 * i), 80, 150};
            made_.push_back(made(options));
        }
        return made_;
    }();
    return paths;
}

const std::string& songPath() {
    static const std::string path = [] {
        SampleMediaOptions options;
        // A song without pictures: Input::open then finds no video stream, which it accepts, since
        // only a missing audio stream makes it fail.
        options.video = false;
        options.durationSeconds = kSongSeconds;
        options.toneHertz = 1000;
        return made(options);
    }();
    return path;
}

// Each side writes to a file of its own, so interleaved rounds never overwrite the other side's
// result.
std::string outputPath(const char* side) {
    return std::filesystem::temp_directory_path().string() + "/quavel-merge-bench-" + side + ".mp4";
}

// The session's side: the capture screen's merge.
bool sessionMerge() {
    std::string path = outputPath("session");
    std::filesystem::remove(path);
    auto composition = AVMutableComposition::composition();
    auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    auto sound = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
    // The running total serves twice: it is the time at which the next segment goes in, and after
    // the loop it is the length of the whole take, which bounds the song and the exported range.
    CMTime total = kCMTimeZero;
    for (const auto& segmentPath : segmentPaths()) {
        auto segment = AVAsset::assetWithURL(NSURL::fileURLWithPath(segmentPath));
        CMTimeRange range = CMTimeRangeMake(kCMTimeZero, segment->duration());
        video->insertTimeRange(range, segment->lastTrackWithMediaType(AVMediaTypeVideo), total, nullptr);
        sound->insertTimeRange(range, segment->lastTrackWithMediaType(AVMediaTypeAudio), total, nullptr);
        total = CMTimeAdd(total, segment->duration());
    }
    auto music = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
    auto song = AVAsset::assetWithURL(NSURL::fileURLWithPath(songPath()));
    CMTime at = kCMTimeZero, remaining = total;
    // Whole songs go in while more than one song's length remains. With exact lengths, 30 s
    // becomes 20 s, then 10 s; 10 < 10 is false, so two copies are laid here. The strict
    // comparison leaves a last piece that is never empty for a take of some length.
    while (CMTimeGetSeconds(song->duration()) < CMTimeGetSeconds(remaining)) {
        music->insertTimeRange(CMTimeRangeMake(kCMTimeZero, song->duration()),
                               song->firstTrackWithMediaType(AVMediaTypeAudio), at, nullptr);
        at = CMTimeAdd(at, song->duration());
        remaining = CMTimeSubtract(remaining, song->duration());
    }
    // The last piece runs from the start of the song for just the time left, so the music ends
    // exactly with the take: in the example, 10 s placed at 20 s.
    music->insertTimeRange(CMTimeRangeMake(kCMTimeZero, remaining), song->firstTrackWithMediaType(AVMediaTypeAudio),
                           at, nullptr);
    auto mix = AVMutableAudioMix::audioMix();
    auto musicVolume = AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(music);
    musicVolume->setVolume(kSongVolume, kCMTimeZero);
    auto soundVolume = AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(sound);
    // The take keeps its full level beside the song's tenth, the same weights as the sum in
    // plainMerge's mixing loop.
    soundVolume->setVolume(1, kCMTimeZero);
    mix->inputParameters = {musicVolume, soundVolume};

    auto session = AVAssetExportSession::exportSessionWithAsset(composition, AVAssetExportPresetMediumQuality);
    session->outputURL = NSURL::fileURLWithPath(path);
    session->outputFileType = AVFileTypeMPEG4;
    session->shouldOptimizeForNetworkUse = true;
    session->audioMix = mix;
    // One encoder thread here matches the single decoder thread set in Input::open; more on one
    // side would skew the ratio.
    session->encoderThreads = 1;
    session->timeRange = CMTimeRangeMake(kCMTimeZero, total);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    session->exportAsynchronouslyWithCompletionHandler([&] {
        // The flag is set and the waiter notified under the mutex. The handler refers to locals of
        // this function, and the waiting side can't leave and destroy the condition variable until
        // the lock is released.
        std::lock_guard lock(mutex);
        done = true;
        ended.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate covers an export that finishes before the wait begins, as well as spurious
    // wake-ups. A failed export ends the wait too, and the status on the next line tells the two
    // apart.
    ended.wait(lock, [&] { return done; });
    return session->status() == AVAssetExportSessionStatusCompleted;
}

// The plain loop's side.
struct Input {
    AVFormatContext* format = nullptr;
    int video = -1;
    int audio = -1;
    FFmpeg::CodecContextPtr decoder;
    ~Input() { avformat_close_input(&format); }

    bool open(const std::string& path) {
        if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return false;
        avformat_find_stream_info(format, nullptr);
        video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        // Sound is required, because the mix needs it from the takes and the song alike; the video
        // index may stay negative, as it does for the song.
        if (audio < 0) return false;
        const AVStream* stream = format->streams[audio];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        decoder.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(decoder.get(), stream->codecpar);
        // Packets carry times in the stream's units, and the decoder can't interpret them unless
        // it is told what those units are.
        decoder->pkt_timebase = stream->time_base;
        decoder->thread_count = 1;
        return avcodec_open2(decoder.get(), codec, nullptr) >= 0;
    }
};

// Decoded sound resampled to stereo float, in a queue to take from.
struct SoundQueue {
    SwrContext* resampler = nullptr;
    std::vector<float> samples;
    ~SoundQueue() { swr_free(&resampler); }

    void add(const AVFrame& frame) {
        // The resampler is set up from the first frame's format, rate and layout, so one queue
        // must be fed from sources that agree in all three. Each segment gets a new queue; the
        // song keeps a single one through all its repeats.
        if (!resampler) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_FLT, kRate, const_cast<AVChannelLayout*>(&frame.ch_layout),
                                static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
            swr_init(resampler);
        }
        // This is an upper bound on what the call can give, including sound still buffered in the
        // resampler. The queue grows by that much first, and is cut back to the true count after
        // the conversion.
        int room = swr_get_out_samples(resampler, frame.nb_samples);
        std::size_t start = samples.size();
        samples.resize(start + static_cast<std::size_t>(room) * 2);
        auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
        int made = swr_convert(resampler, &out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                               frame.nb_samples);
        // A conversion error is negative and counts as no frames, which puts the queue back to the
        // length it had.
        samples.resize(start + static_cast<std::size_t>(std::max(made, 0)) * 2);
    }
    // Drops frames from the front, two floats each. The caller must have checked that the queue
    // holds that many.
    void take(std::size_t frames) { samples.erase(samples.begin(), samples.begin() + static_cast<long>(frames * 2)); }
};

// Decodes the next frame of `input`'s sound into `queue`; false at its end.
bool decodeSound(Input& input, SoundQueue& queue, AVPacket* packet, AVFrame* frame) {
    for (;;) {
        // Asking the decoder before reading the file matters: one packet can give several frames,
        // and those left from the last call must come out first.
        if (avcodec_receive_frame(input.decoder.get(), frame) >= 0) {
            queue.add(*frame);
            av_frame_unref(frame);
            return true;
        }
        if (av_read_frame(input.format, packet) < 0) {
            // A null packet tells the decoder that no more input comes, so it gives up the frames
            // it held back. One is returned now and the rest on later calls; false follows when
            // none remain. After that the decoder takes no packets until it is flushed.
            avcodec_send_packet(input.decoder.get(), nullptr);
            if (avcodec_receive_frame(input.decoder.get(), frame) < 0) return false;
            queue.add(*frame);
            av_frame_unref(frame);
            return true;
        }
        if (packet->stream_index == input.audio) avcodec_send_packet(input.decoder.get(), packet);
        av_packet_unref(packet);
    }
}

bool plainMerge() {
    std::string path = outputPath("plain");
    std::filesystem::remove(path);
    AVFormatContext* output = nullptr;
    avformat_alloc_output_context2(&output, nullptr, "mp4", path.c_str());
    if (!output || avio_open(&output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;

    // Opened only for its picture parameters. The pictures are copied without re-encoding into one
    // track with one description, so the segments must all share the same coding parameters.
    Input first;
    if (!first.open(segmentPaths()[0])) return false;
    AVStream* videoOut = avformat_new_stream(output, nullptr);
    avcodec_parameters_copy(videoOut->codecpar, first.format->streams[first.video]->codecpar);
    // A tag taken from the source container may not suit this one; zero lets the muxer choose its
    // own.
    videoOut->codecpar->codec_tag = 0;
    videoOut->time_base = first.format->streams[first.video]->time_base;

    const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    FFmpeg::CodecContextPtr encoder(avcodec_alloc_context3(aac));
    encoder->sample_fmt = AV_SAMPLE_FMT_FLTP;
    encoder->sample_rate = kRate;
    encoder->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    encoder->bit_rate = kBitRate;
    encoder->time_base = AVRational{1, kRate};
    // MP4 keeps the AAC configuration in the file's header rather than in the stream, so the
    // encoder must put it in its extradata. The flag has to be set before opening, and the
    // parameters copied to the stream after it.
    encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder.get(), aac, nullptr) < 0) return false;
    AVStream* audioOut = avformat_new_stream(output, nullptr);
    avcodec_parameters_from_context(audioOut->codecpar, encoder.get());
    audioOut->time_base = encoder->time_base;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "movflags", "+faststart", 0);
    // Writing the header may change the streams' time bases. The code below therefore rescales to
    // the bases held by videoOut and audioOut, not to the ones asked for above.
    if (avformat_write_header(output, &options) < 0) return false;
    av_dict_free(&options);

    auto packet = FFmpeg::makePacket();
    auto frame = FFmpeg::makeFrame();
    auto encoded = FFmpeg::makePacket();
    auto sendSound = [&](const AVFrame* sound) {
        avcodec_send_frame(encoder.get(), sound);
        // One frame in may give no packet or several, so the encoder is emptied after every send.
        // Writing takes over the packet's reference and leaves it blank for the next turn.
        while (avcodec_receive_packet(encoder.get(), encoded.get()) >= 0) {
            av_packet_rescale_ts(encoded.get(), encoder->time_base, audioOut->time_base);
            encoded->stream_index = audioOut->index;
            av_interleaved_write_frame(output, encoded.get());
        }
    };

    // The song and its queue live outside the segment loop, so the music runs on across the cuts:
    // the second segment starts 6 s into the song.
    Input song;
    if (!song.open(songPath())) return false;
    SoundQueue songSound;
    std::int64_t soundFrames = 0;
    for (const auto& segmentPath : segmentPaths()) {
        Input segment;
        if (!segment.open(segmentPath)) return false;
        const AVStream* stream = segment.format->streams[segment.video];
        // The segment's start in the sound clock becomes a shift in picture units. The second
        // segment starts at 6 x 44100 = 264600 sound frames; in a time base of 1/12800 that would
        // be 76800.
        std::int64_t offset = av_rescale_q(soundFrames, AVRational{1, kRate}, videoOut->time_base);
        SoundQueue takeSound;
        auto segmentFrames = static_cast<std::int64_t>(kSegmentSeconds * kRate);
        std::int64_t mixed = 0;
        bool segmentEnded = false;
        while (mixed < segmentFrames) {
            // The segment's pictures are copied as they come, its sound decoded.
            if (!segmentEnded && av_read_frame(segment.format, packet.get()) >= 0) {
                if (packet->stream_index == segment.video) {
                    av_packet_rescale_ts(packet.get(), stream->time_base, videoOut->time_base);
                    packet->pts += offset;
                    packet->dts += offset;
                    packet->stream_index = videoOut->index;
                    // The byte position belonged to the source file and means nothing in the new
                    // one, so it is marked unknown.
                    packet->pos = -1;
                    av_interleaved_write_frame(output, packet.get());
                } else if (packet->stream_index == segment.audio) {
                    avcodec_send_packet(segment.decoder.get(), packet.get());
                    while (avcodec_receive_frame(segment.decoder.get(), frame.get()) >= 0) {
                        takeSound.add(*frame);
                        av_frame_unref(frame.get());
                    }
                }
                av_packet_unref(packet.get());
            } else {
                segmentEnded = true;
            }
            // Mixed and encoded a frame of the encoder at a time.
            auto frameSize = static_cast<std::size_t>(encoder->frame_size);
            while (mixed < segmentFrames && (takeSound.samples.size() / 2 >= frameSize || segmentEnded)) {
                std::size_t count = std::min<std::size_t>(frameSize, static_cast<std::size_t>(segmentFrames - mixed));
                // decodeSound borrows the same packet and frame as the segment's reading. Both are
                // blank by now: the packet was released after its use above, and the frame after
                // each decoded piece.
                while (songSound.samples.size() / 2 < count) {
                    if (!decodeSound(song, songSound, packet.get(), frame.get())) {
                        // The end of the song isn't an error: seeking to the start and flushing
                        // lets the drained decoder take packets again. Samples already queued
                        // stay, so the repeat joins on directly behind them.
                        av_seek_frame(song.format, song.audio, 0, AVSEEK_FLAG_BACKWARD);  // the song again
                        avcodec_flush_buffers(song.decoder.get());
                    }
                }
                // When a take's sound runs out before its pictures' nominal length, silence fills
                // the gap and the song plays on over it.
                if (takeSound.samples.size() / 2 < count) takeSound.samples.resize(count * 2, 0);
                av_frame_unref(frame.get());
                frame->format = AV_SAMPLE_FMT_FLTP;
                frame->sample_rate = kRate;
                frame->nb_samples = static_cast<int>(count);
                av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout);
                // The buffers are sized from the format, sample count and channel layout, so those
                // are set first, on a frame that holds nothing.
                av_frame_get_buffer(frame.get(), 0);
                auto* left = reinterpret_cast<float*>(frame->data[0]);
                auto* right = reinterpret_cast<float*>(frame->data[1]);
                for (std::size_t i = 0; i < count; ++i) {
                    // The encoder wants one plane for each channel, so the interleaved pairs are
                    // split here. Sums are held to full scale: 0.95 from the take with 0.8 from
                    // the song gives 0.95 + 0.08 = 1.03, stored as 1.
                    left[i] = std::clamp(takeSound.samples[2 * i] + kSongVolume * songSound.samples[2 * i], -1.0f, 1.0f);
                    right[i] = std::clamp(takeSound.samples[2 * i + 1] + kSongVolume * songSound.samples[2 * i + 1], -1.0f, 1.0f);
                }
                frame->pts = soundFrames + mixed;
                sendSound(frame.get());
                av_frame_unref(frame.get());
                takeSound.take(count);
                songSound.take(count);
                mixed += static_cast<std::int64_t>(count);
            }
        }
        soundFrames += segmentFrames;
    }
    // A null frame drains the encoder; its last packets must be written before the trailer closes
    // the file's index.
    sendSound(nullptr);
    // With faststart the trailer step also moves the index to the front, so the output must still
    // be open. The file is closed next, as freeing the context doesn't do it.
    bool written = av_write_trailer(output) >= 0;
    avio_closep(&output->pb);
    avformat_free_context(output);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    // These calls also make the samples, which keeps that work out of the timed rounds.
    if (segmentPaths().back().empty() || songPath().empty()) return 1;
    BenchRatio::add({.figure = "merge 5 segments + song, 30 s: session / plain FFmpeg",
                     .measured = {.work = sessionMerge},
                     .baseline = {.work = plainMerge},
                     .goal = 1.05});
    return BenchRatio::runAll(argc, argv, "MediaExportBench");
}
