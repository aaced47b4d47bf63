/*
 * Writes a timeline to a file, copying the video packets where possible and encoding the pictures
 * otherwise; sound is always mixed and encoded. run() chooses the way and calls attempt(), and
 * calls it a second time to encode if copying turns out impossible. attempt() sets up the streams,
 * then loops, moving forward whichever of video and sound lags behind. Each attempt keeps its
 * state in an Attempt, whose end also removes an unfinished file. Cancelling is noticed between
 * steps of the loop.
 */
#include "ExportJob.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AVError.h"
#include "AudioEncoder.h"
#include "AudioMixdown.h"
#include "ExportFile.h"
#include "VideoEncoder.h"
#include "VideoPacketCopier.h"
#include "VideoTrackReader.h"

namespace {

// Sound is mixed and encoded this many frames at a time.
constexpr std::size_t kSoundChunkFrames = 4096;

std::shared_ptr<NSError> exportFailed(const std::string& reason) {
    return AVErrorMake(AVErrorExportFailed, "The video could not be saved.", reason);
}

}  // namespace

// What one attempt at writing the file holds.
struct ExportJob::Attempt {
    // Declared first and so destroyed last among the members: the streams below belong to its
    // context.
    std::unique_ptr<ExportFile> file;
    // Points into timeline_, which must stay unchanged while the attempt runs.
    const EditTrack* video = nullptr;
    AVStream* videoStream = nullptr;
    // The unit of the times in the video packets, whether copied or encoded.
    AVRational videoBase{1, 1};
    std::unique_ptr<VideoPacketCopier> copier;
    std::unique_ptr<VideoTrackReader> reader;
    std::unique_ptr<VideoEncoder> videoEncoder;
    FFmpeg::PacketPtr packet = FFmpeg::makePacket();
    // A decoded picture waits for the next one, which says how long it shows.
    FFmpeg::FramePtr heldPicture = FFmpeg::makeFrame();
    bool holdsPicture = false;
    double heldSeconds = 0;
    // How far the video has come: the time of the last copied packet or of the held picture.
    double videoSeconds = 0;
    // Starts out true, as does soundDone, so that a kind of track the timeline lacks does not keep
    // the loop going.
    bool videoDone = true;

    AVStream* soundStream = nullptr;
    std::unique_ptr<AudioEncoder> soundEncoder;
    std::unique_ptr<AudioMixdown> mixdown;
    std::vector<float> sound;
    std::int64_t soundFrames = 0;  // of the whole export
    std::int64_t soundWritten = 0;
    bool soundDone = true;

    double soundSeconds(int rate) const { return static_cast<double>(soundWritten) / rate; }
};

ExportJob::ExportJob(EditTimeline timeline, ExportSettings settings)
    : timeline_(std::move(timeline)), settings_(std::move(settings)) {
    duration_ = timeline_.duration();
}

ExportJob::Outcome ExportJob::run(std::shared_ptr<NSError>* error) {
    if (cancelled_) return Outcome::Cancelled;
    // Written this way round so that a length that is not a number fails as well.
    if (!(duration_ > 0)) {
        if (error) *error = exportFailed("the composition holds nothing to export");
        return Outcome::Failed;
    }
    // The stream header of copied video, when its segments can be copied.
    CodecParametersPtr header;
    AVRational timeBase{1, 1};
    const EditTrack* video = timeline_.firstTrack(MediaKind::Video);
    if (video) {
        switch (VideoPacketCopier::check(*video, &header, &timeBase, error)) {
        case VideoPacketCopier::Check::Failed: return Outcome::Failed;
        case VideoPacketCopier::Check::Copyable: break;
        // A null header is the sign to encode, in the test below and in attempt().
        case VideoPacketCopier::Check::NotCopyable: header.reset(); break;
        }
    }
    auto cannotPassThrough = [&] {
        if (error) {
            *error = AVErrorMake(AVErrorOperationNotSupportedForAsset, "The video cannot be saved this way.",
                                 "its pictures cannot be passed through without encoding");
        }
        return Outcome::Failed;
    };
    if (video && !header && !settings_.mayEncodeVideo) return cannotPassThrough();
    Step step = attempt(header.get(), timeBase, error);
    if (step == Step::CopyImpossible) {
        // The sources' times do not line up after all: encoding instead.
        if (!settings_.mayEncodeVideo) return cannotPassThrough();
        // Taken back by hand, since reportProgress() only ever raises it.
        progress_ = 0;
        // The first attempt's file was removed when its Attempt went out of scope. Otherwise
        // creating the same path again would fail as already existing.
        step = attempt(nullptr, timeBase, error);
    }
    switch (step) {
    case Step::Done: progress_ = 1; return Outcome::Completed;
    case Step::Cancelled: return Outcome::Cancelled;
    // CopyImpossible cannot arrive here: attempt() returns it only when copying, and that case was
    // dealt with above.
    default: return Outcome::Failed;
    }
}

ExportJob::Step ExportJob::attempt(const AVCodecParameters* copiedHeader, AVRational copiedTimeBase,
                                   std::shared_ptr<NSError>* error) {
    bool copyVideo = copiedHeader != nullptr;
    Attempt a;
    a.file = ExportFile::create(settings_.path, settings_.container, error);
    if (!a.file) return Step::Failed;

    a.video = timeline_.firstTrack(MediaKind::Video);
    if (a.video) {
        if (copyVideo) {
            a.videoBase = copiedTimeBase;
            // No error is asked for, because a refusal here leads to encoding or to the message of
            // run().
            a.videoStream = a.file->addStream(*copiedHeader, a.videoBase, nullptr);
            if (!a.videoStream) return Step::CopyImpossible;
            a.copier = std::make_unique<VideoPacketCopier>(*a.video, a.videoBase);
        } else {
            VideoEncoder::Settings encoding;
            encoding.width = static_cast<int>(a.video->naturalSize.width);
            encoding.height = static_cast<int>(a.video->naturalSize.height);
            encoding.quality = settings_.videoQuality;
            encoding.preset = settings_.videoPreset;
            encoding.threads = settings_.encoderThreads;
            if (a.video->nominalFrameRate > 0) encoding.frameRate = a.video->nominalFrameRate;
            a.videoEncoder = VideoEncoder::open(encoding, error);
            if (!a.videoEncoder) return Step::Failed;
            CodecParametersPtr parameters(avcodec_parameters_alloc());
            if (!parameters || avcodec_parameters_from_context(parameters.get(), &a.videoEncoder->context()) < 0) {
                if (error) *error = exportFailed("out of memory");
                return Step::Failed;
            }
            a.videoBase = a.videoEncoder->timeBase();
            a.videoStream = a.file->addStream(*parameters, a.videoBase, error);
            if (!a.videoStream) return Step::Failed;
            a.reader = std::make_unique<VideoTrackReader>(*a.video);
        }
        a.file->setDisplayTransform(a.videoStream, a.video->transform);
        a.videoDone = false;
    }
    if (timeline_.firstTrack(MediaKind::Audio)) {
        a.soundEncoder = AudioEncoder::open(settings_.audioRate, settings_.audioBitRate, true, error);
        if (!a.soundEncoder) return Step::Failed;
        CodecParametersPtr parameters(avcodec_parameters_alloc());
        if (!parameters || avcodec_parameters_from_context(parameters.get(), &a.soundEncoder->context()) < 0) {
            if (error) *error = exportFailed("out of memory");
            return Step::Failed;
        }
        a.soundStream = a.file->addStream(*parameters, a.soundEncoder->timeBase(), error);
        if (!a.soundStream) return Step::Failed;
        a.mixdown = std::make_unique<AudioMixdown>(timeline_, settings_.audioRate);
        // Measured by the whole timeline, not by the sound tracks, so sound that ends before the
        // video is filled up with silence.
        a.soundFrames = std::llround(duration_ * settings_.audioRate);
        a.sound.resize(kSoundChunkFrames * AudioMixdown::kChannels);
        a.soundDone = false;
    }
    // A container may turn down the copied stream header only now, which still leaves encoding to
    // try.
    if (!a.file->begin(settings_.indexAtFront, error)) return copyVideo ? Step::CopyImpossible : Step::Failed;

    auto writePicture = [&](AVPacket* packet, std::shared_ptr<NSError>* failure) {
        return a.file->write(packet, a.videoBase, a.videoStream, failure);
    };
    // Encodes the held picture, shown until `until`.
    auto encodeHeld = [&](double until, std::shared_ptr<NSError>* failure) {
        // Nothing is held before the first picture, or when the track gave none; that is no
        // failure.
        if (!a.holdsPicture) return true;
        a.holdsPicture = false;
        bool encoded = a.videoEncoder->encode(*a.heldPicture, a.heldSeconds, until - a.heldSeconds, writePicture, failure);
        // Leaves the frame blank, as av_frame_ref() needs its target to be when the next picture
        // is held.
        av_frame_unref(a.heldPicture.get());
        return encoded;
    };
    auto writeSound = [&](AVPacket* packet, std::shared_ptr<NSError>* failure) {
        return a.file->write(packet, a.soundEncoder->timeBase(), a.soundStream, failure);
    };

    while (!a.videoDone || !a.soundDone) {
        if (cancelled_) return Step::Cancelled;
        // The track that is behind goes next, and video goes first on a tie. This keeps packets
        // close in time, so the muxer has little to hold back. With video at 0.1 s and 4096 frames
        // of sound at 48000 Hz (0.085 s) sound is next; after 8192 frames (0.171 s) it is video's
        // turn.
        bool pictureTurn = !a.videoDone && (a.soundDone || a.videoSeconds <= a.soundSeconds(settings_.audioRate));
        if (pictureTurn && copyVideo) {
            double seconds = 0;
            switch (a.copier->next(a.packet.get(), &seconds, error)) {
            case VideoPacketCopier::Status::Packet:
                a.videoSeconds = seconds;
                if (!writePicture(a.packet.get(), error)) return Step::Failed;
                break;
            case VideoPacketCopier::Status::End: a.videoDone = true; break;
            // Copying can fail halfway through; the packets written so far go with this attempt's
            // file.
            case VideoPacketCopier::Status::NotCopyable: return Step::CopyImpossible;
            case VideoPacketCopier::Status::Failed: return Step::Failed;
            }
        } else if (pictureTurn) {
            const AVFrame* picture = nullptr;
            double seconds = 0;
            std::shared_ptr<NSError> failure;
            // False without a failure means the end of the track, so the error goes into a local
            // first to tell the two apart.
            if (!a.reader->next(&picture, &seconds, &failure)) {
                if (failure) {
                    if (error) *error = failure;
                    return Step::Failed;
                }
                seconds = duration_;  // the track has ended
            }
            double tick = static_cast<double>(a.videoBase.num) / a.videoBase.den;
            // Times are compared in whole ticks, as two pictures in one tick would get the same
            // timestamp. With a tick of 1 ms, a picture at 0.0402 s after one held at 0.0400 s
            // falls on tick 40 again and is left out.
            auto ticks = [tick](double at) { return std::llround(at / tick); };
            // A picture at or past the end of the export is treated like the end of the track and
            // is not encoded.
            if (seconds >= duration_ - 1e-6) {
                // The last picture lasts until the track's end.
                double end = std::min(a.video->end(), duration_);
                // Gives the last picture at least one tick, even if it starts at the very end.
                if (!encodeHeld(std::max(end, a.heldSeconds + tick), error)) return Step::Failed;
                if (!a.videoEncoder->finish(writePicture, error)) return Step::Failed;
                a.videoDone = true;
            } else if (!a.holdsPicture || ticks(seconds) > ticks(a.heldSeconds)) {
                // (A time that would not rise, a damaged one, leaves its picture out.)
                if (!encodeHeld(seconds, error)) return Step::Failed;
                // Holds a reference of its own, so the picture outlasts the reader's next call.
                if (av_frame_ref(a.heldPicture.get(), picture) < 0) {
                    if (error) *error = exportFailed("out of memory for a picture");
                    return Step::Failed;
                }
                a.holdsPicture = true;
                a.heldSeconds = a.videoSeconds = seconds;
            }
        } else {
            auto frames = static_cast<std::size_t>(
                std::min<std::int64_t>(static_cast<std::int64_t>(kSoundChunkFrames), a.soundFrames - a.soundWritten));
            // 2.5 s at 48000 Hz is 120000 frames: 29 full chunks and a last one of 1216. A sound
            // length that rounds to 0 goes straight to finishing.
            if (frames > 0) {
                if (!a.mixdown->read(a.sound.data(), frames, error)) return Step::Failed;
                if (!a.soundEncoder->encode(a.sound.data(), frames, writeSound, error)) return Step::Failed;
                a.soundWritten += static_cast<std::int64_t>(frames);
            }
            if (a.soundWritten >= a.soundFrames) {
                // The encoder may still hold sound; its last packets must reach the file before
                // the trailer does.
                if (!a.soundEncoder->finish(writeSound, error)) return Step::Failed;
                a.soundDone = true;
            }
        }
        // A track that is done or absent counts as the full length, so the slower one alone sets
        // the progress.
        double videoAt = a.videoDone ? duration_ : a.videoSeconds;
        double soundAt = a.soundDone ? duration_ : a.soundSeconds(settings_.audioRate);
        reportProgress(std::min(videoAt, soundAt));
    }
    // A cancel during the last step is caught here, while the file is still unfinished and will be
    // removed. Past this point the export runs to its end.
    if (cancelled_) return Step::Cancelled;
    if (!a.file->finish(error)) return Step::Failed;
    return Step::Done;
}

void ExportJob::reportProgress(double seconds) {
    // Short of 1 until the file is finished.
    float value = static_cast<float>(std::clamp(seconds / duration_, 0.0, 0.99));
    float current = progress_.load();
    // Never lowers the value. A failed exchange loads the present value into `current`, so the
    // loop ends once this value is stored or one at least as high is there.
    while (value > current && !progress_.compare_exchange_weak(current, value)) {
    }
}
