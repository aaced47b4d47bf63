/*
 * Takes frames and sound as they arrive, turns their times into seconds from the first frame, and
 * hands each to the encoder in a block on a private serial queue. An atomic state steers this:
 * startRecording moves it from Idle through Starting to Recording, the one state in which input is
 * taken, and finishing, cancelling or failing ends that. The encoder is opened, fed and released
 * in blocks on that queue, so work runs in the order it was queued and a finish comes after the
 * frames before it. The error and the callbacks are shared between threads under mutex_, and
 * callbacks run with it released.
 */
#include "MovieWriter.h"

#include <cmath>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "AVVideoSettings.h"
#include "ImageCodec.h"
#include "Log.h"

namespace {

std::shared_ptr<NSError> writerError(const std::string& reason) {
    return AVErrorMake(AVErrorUnknown, "The movie could not be written.", reason);
}

}  // namespace

std::shared_ptr<MovieWriter> MovieWriter::createWithMovieURL(const NSURL& url, CGSize size) {
    return createWithMovieURLFileType(url, size, AVFileTypeQuickTimeMovie, Json::object());
}

std::shared_ptr<MovieWriter> MovieWriter::createWithMovieURLFileType(const NSURL& url, CGSize size,
                                                                     const std::string& fileType,
                                                                     const Json& outputSettings) {
    auto writer = createObject<MovieWriter>();
    if (!writer) return nullptr;
    writer->url_ = url;
    writer->queue_ = DispatchQueue::createSerial("movie writer");
    MovieEncoderSettings& settings = writer->settings_;
    settings.path = url.path();
    settings.fileType = fileType;
    // Rounds to the nearest whole pixel, where a plain cast would cut: 719.6 becomes 720, not 719.
    settings.width = static_cast<int>(std::lround(size.width));
    settings.height = static_cast<int>(std::lround(size.height));
    // Settings that cannot be honoured fail the recording when it starts.
    if (!url.isFileURL()) writer->settingsError_ = writerError("not a file URL: " + url.absoluteString());
    if (outputSettings.is_object()) {
        auto codec = outputSettings.find(AVVideoCodecKey);
        if (codec != outputSettings.end() && *codec != AVVideoCodecH264)
            writer->settingsError_ = writerError("only H.264 is written, not " + codec->dump());
        // A missing key or a value that is not a number gives the fallback, so width and height
        // each keep the value from `size` unless the settings replace them.
        auto number = [&](const Json& object, const char* key, std::int64_t fallback) {
            auto found = object.find(key);
            return found != object.end() && found->is_number() ? found->get<std::int64_t>() : fallback;
        };
        settings.width = static_cast<int>(number(outputSettings, AVVideoWidthKey, settings.width));
        settings.height = static_cast<int>(number(outputSettings, AVVideoHeightKey, settings.height));
        auto compression = outputSettings.find(AVVideoCompressionPropertiesKey);
        if (compression != outputSettings.end() && compression->is_object())
            settings.averageBitRate = number(*compression, AVVideoAverageBitRateKey, 0);
    }
    return writer;
}

MovieWriter::~MovieWriter() = default;

// Refused once recording has begun, because startRecording hands settings_ to the encoder when it
// opens the file and a later change would not reach it.
void MovieWriter::setHasAudioTrack(bool hasAudioTrack, int sampleRate, int channels) {
    if (state_.load() != State::Idle) {
        Log::error("movie writer: the sound track is chosen before recording starts");
        return;
    }
    hasAudioTrack_ = hasAudioTrack;
    settings_.audioSampleRate = sampleRate;
    settings_.audioChannels = channels;
}

void MovieWriter::startRecording() {
    State expected = State::Idle;
    // Just one call can leave Idle, so a second start, or one after cancelling, does nothing.
    // Starting keeps frames out while the encoder is still being opened.
    if (!state_.compare_exchange_strong(expected, State::Starting)) return;
    settings_.audio = hasAudioTrack_;
    settings_.audioPassthrough = passthroughAudio_;
    settings_.transform = transform_;
    std::shared_ptr<NSError> failure = settingsError_;
    // Waits for the block, which is why it may capture the local `failure` by reference and why
    // the outcome is known on the next line. A settings error skips the opening, so no file is
    // created.
    queue_->sync([&] {
        if (!failure) encoder_ = MovieEncoder::open(settings_, &failure);
    });
    if (!failure) {
        state_ = State::Recording;  // frames are taken from now on
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = failure;  // error() answers at once
    }
    // The block holds a shared pointer to the writer, which keeps it alive until the block has run
    // even if its owner lets go first. The other queued blocks do the same.
    auto self = std::static_pointer_cast<MovieWriter>(shared_from_this());
    queue_->async([self, failure] { self->failWith(failure); });
}

void MovieWriter::finishRecording() {
    finishRecordingWithCompletionHandler(nullptr);
}

void MovieWriter::finishRecordingWithCompletionHandler(
    std::function<void(const std::shared_ptr<NSError>& error)> handler) {
    // When the exchange fails it stores the actual state in `expected`, which is how the test
    // below tells a recording that never started from one that has failed, been cancelled or is
    // already finishing.
    State expected = State::Recording;
    bool finishing = state_.compare_exchange_strong(expected, State::Finishing);
    if (!finishing && expected == State::Idle) {
        std::lock_guard lock(mutex_);
        if (!error_) error_ = writerError("finished before recording started");
    }
    auto self = std::static_pointer_cast<MovieWriter>(shared_from_this());
    // The handler is called whatever the state was. A second finish completes nothing itself, but
    // its block runs behind the first one's and so reports the settled error.
    queue_->async([self, finishing, handler = std::move(handler)] {
        if (finishing && self->encoder_) {
            std::shared_ptr<NSError> failure;
            if (self->encoder_->finish(&failure)) {
                // Moves on to Finished only from Finishing, so that a cancel arriving while the
                // file was being completed is not overwritten.
                State recording = State::Finishing;
                self->state_.compare_exchange_strong(recording, State::Finished);
            } else {
                self->failWith(failure);
            }
            self->encoder_.reset();
            if (int dropped = self->droppedFrames_.load())
                Log::info("movie writer: {} frames found the queue full and were left out", dropped);
        }
        if (handler) handler(self->error());
    });
}

// The state changes at once and turns new frames away, but blocks already queued still run before
// the one that releases the encoder. Neither the failure block nor the completion block is called
// from here.
void MovieWriter::cancelRecording() {
    state_ = State::Cancelled;
    auto self = std::static_pointer_cast<MovieWriter>(shared_from_this());
    queue_->async([self] { self->encoder_.reset(); });
}

void MovieWriter::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    completion_ = std::move(block);
}

void MovieWriter::setFailureBlock(std::function<void(const std::shared_ptr<NSError>& error)> block) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(block);
}

void MovieWriter::setReadyForMoreFramesHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    readyHandler_ = std::move(handler);
}

std::shared_ptr<NSError> MovieWriter::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

CGSize MovieWriter::usefulInputSize(CGSize offered, int) const {
    return ImageCodec::coveringSize(offered, settings_.width, settings_.height);
}

void MovieWriter::newFrameReady(const VideoFrame& frame, int) {
    if (state_.load() != State::Recording || !frame.image) return;
    // The first frame sets the zero of the file's times: with frames at 10.0 and 10.5 the encoder
    // gets 0 and 0.5.
    if (!started_) {
        started_ = true;
        startTime_ = lastFrameTime_ = frame.time;
    } else if (!(frame.time > lastFrameTime_)) {
        return;  // not after the last frame: a file's times only go forward
    }
    // Frames are added on the processing queue and the writer's queue only lowers the count, so it
    // cannot rise between this test and the increment. With eight waiting the ninth is turned
    // away, and it leaves lastFrameTime_ and duration_ as they were.
    if (queuedFrames_.load() >= kMaximumQueuedFrames) {
        // The old count is 0 just for the first frame turned away, so the warning appears once. A
        // live writer merely counts, and the total is logged on finishing.
        if (droppedFrames_++ == 0 && !encodingLiveVideo_)
            Log::warning("movie writer: a frame came while the queue was full and was left out");
        return;
    }
    lastFrameTime_ = frame.time;
    duration_ = frame.time - startTime_;
    ++queuedFrames_;
    auto self = std::static_pointer_cast<MovieWriter>(shared_from_this());
    // The time is worked out before queuing, because startTime_ belongs to the processing queue
    // and must not be read from the block.
    queue_->async([self, image = frame.image, seconds = frame.time - startTime_] {
        if (self->encoder_ && self->state_.load() != State::Failed) {
            std::shared_ptr<NSError> failure;
            if (!self->encoder_->encodePicture(*image, seconds, &failure)) self->failWith(failure);
        }
        // Lowered before the handler is called, so that a source asking isReadyForMoreFrames from
        // it finds the room. This happens after a failed encode too, or a waiting source would
        // never be woken.
        --self->queuedFrames_;
        std::function<void()> ready;
        {
            std::lock_guard lock(self->mutex_);
            // Copied under the lock and called outside it: mutex_ is not recursive, so a handler
            // that called error() or replaced itself would otherwise deadlock.
            ready = self->readyHandler_;
        }
        if (ready) ready();
    });
}

void MovieWriter::processAudioBuffer(const AudioSampleBuffer& sound) {
    if (state_.load() != State::Recording || !hasAudioTrack_ || !started_) return;
    // Negative for sound that begins before the first frame. With that frame at 10.0, a buffer at
    // 9.98 lasting 0.05 s starts at -0.02 and ends at 0.03, so it is passed on with its negative
    // start; one ending at 10.0 or earlier is dropped.
    double seconds = sound.time - startTime_;
    if (seconds + sound.durationSeconds() <= 0) return;  // all before the first frame
    auto self = std::static_pointer_cast<MovieWriter>(shared_from_this());
    queue_->async([self, sound, seconds] {
        if (!self->encoder_ || self->state_.load() == State::Failed) return;
        std::shared_ptr<NSError> failure;
        if (!self->encoder_->encodeSound(sound, seconds, &failure)) self->failWith(failure);
    });
}

void MovieWriter::failRecordingWithError(const std::shared_ptr<NSError>& error) {
    auto self = std::static_pointer_cast<MovieWriter>(shared_from_this());
    queue_->async([self, error] { self->failWith(error); });
}

// Only announces that the source has ended. The file is completed by a finish call, not here.
void MovieWriter::endProcessing(int) {
    callCompletionOnce();
}

// The state is tested and set under the lock, so a second failure returns early and the failure
// block, moved out of its member, runs at most once. An error already stored, as startRecording
// does, is kept. The encoder is released before the failure block and then the completion block
// are called.
void MovieWriter::failWith(const std::shared_ptr<NSError>& error) {
    std::function<void(const std::shared_ptr<NSError>&)> failure;
    {
        std::lock_guard lock(mutex_);
        if (state_.load() == State::Failed) return;
        state_ = State::Failed;
        if (!error_) error_ = error;
        failure = std::move(failure_);
    }
    encoder_.reset();
    if (failure) failure(error);
    callCompletionOnce();
}

void MovieWriter::callCompletionOnce() {
    std::function<void()> completion;
    {
        std::lock_guard lock(mutex_);
        // Without a block the flag stays false, so one set later can still be called by a later
        // end or failure.
        if (completionCalled_ || !completion_) return;
        completionCalled_ = true;
        completion = completion_;
    }
    completion();
}
