/*
 * Plays a movie into its targets as a chain of short tasks on the frame-processing queue. Starting
 * queues open(), which builds the reader and takes the first step; each step delivers the sound up
 * to one picture and that picture, then queues the next step. The chain pauses when a synchronized
 * writer is full or a picture is not yet due, and the writer's handler or a main-loop timer
 * resumes it. It ends through finish(), fail() or endProcessing(), and the running flag decides
 * which of them announces the end.
 */
#include "MovieSource.h"

#include <algorithm>

#include "AVError.h"
#include "AVMediaFormat.h"
#include "Clock.h"
#include "FrameProcessing.h"
#include "MovieTimeline.h"

std::shared_ptr<MovieSource> MovieSource::createWithAsset(const AVAssetPtr& asset) {
    if (!asset) return nullptr;
    auto source = createObject<MovieSource>();
    if (source) source->asset_ = asset;
    return source;
}

std::shared_ptr<MovieSource> MovieSource::createWithURL(const NSURL& url) {
    return createWithAsset(AVAsset::assetWithURL(url));
}

MovieSource::~MovieSource() {
    std::lock_guard lock(mutex_);
    if (paceTimer_) NSRunLoop::mainRunLoop().cancel(paceTimer_);
}

void MovieSource::setAudioEncodingTarget(const MovieWriterPtr& writer) {
    audioTarget_ = writer;
    if (!writer) return;
    auto sounds = asset_->tracksWithMediaType(AVMediaTypeAudio);
    // Only the first sound track is considered, and the format announced is the one
    // MovieFrameReader delivers.
    if (!sounds.empty() && sounds.front()->facts().decodable)
        writer->setHasAudioTrack(true, MovieFrameReader::kSampleRate, MovieFrameReader::kChannels);
}

void MovieSource::enableSynchronizedEncodingUsingMovieWriter(const MovieWriterPtr& writer) {
    syncWriter_ = writer;
    if (writer) writer->setEncodingLiveVideo(false);
}

std::shared_ptr<NSError> MovieSource::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void MovieSource::setFailureBlock(std::function<void(const std::shared_ptr<NSError>& error)> block) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(block);
}

void MovieSource::startProcessing() {
    // The exchange lets just one caller through, so starting a running movie does nothing.
    if (running_.exchange(true)) return;
    progress_ = 0;
    {
        std::lock_guard lock(mutex_);
        error_.reset();
    }
    // Queued tasks hold the source weakly, so pending work does not keep it alive.
    std::weak_ptr<MovieSource> weak = std::static_pointer_cast<MovieSource>(shared_from_this());
    FrameProcessing::runAsynchronously([weak] {
        if (auto self = weak.lock()) self->open();
    });
}

void MovieSource::endProcessing() {
    // Cleared first, so a step still waiting in the queue stops at its check. The old value tells
    // whether this call ended the run; after finish() or fail() it is false, and the end is not
    // delivered twice.
    bool wasRunning = running_.exchange(false);
    {
        std::lock_guard lock(mutex_);
        if (paceTimer_) NSRunLoop::mainRunLoop().cancel(paceTimer_);
        paceTimer_.reset();
        waitingForWriter_ = false;
    }
    // The reader and the paced picture are used on this queue, so they are released there, and the
    // call returns only after that is done.
    FrameProcessing::runSynchronously([&] {
        reader_.reset();
        pacedPicture_.reset();
        if (wasRunning) deliverEnd();
    });
}

void MovieSource::open() {
    // The movie may have been ended before this task got its turn.
    if (!running_.load()) return;
    std::shared_ptr<NSError> error;
    auto timeline = MovieTimeline::ofAsset(*asset_, &error);
    if (!timeline) return fail(error);
    reader_ = std::make_unique<MovieFrameReader>(std::move(*timeline), asset_->mediaLimits(), audioTarget_ != nullptr);
    // Pictures no larger than the targets can use: a movie exported at a
    // third of its size is converted at that size, not converted whole and
    // shrunk by the writer. The reader reads on this queue, where the
    // targets are kept.
    reader_->setPictureSizing([this](CGSize stored) { return usefulSizeForTargets(stored); });
    // Taken after the file is opened, so the time spent opening does not make the first pictures
    // late.
    startMonotonic_ = Clock::monotonicTime();
    if (syncWriter_) {
        std::weak_ptr<MovieSource> weak = std::static_pointer_cast<MovieSource>(shared_from_this());
        syncWriter_->setReadyForMoreFramesHandler([weak] {
            if (auto self = weak.lock()) self->writerHasRoom();
        });
    }
    step();
}

void MovieSource::scheduleStep() {
    std::weak_ptr<MovieSource> weak = std::static_pointer_cast<MovieSource>(shared_from_this());
    FrameProcessing::runAsynchronously([weak] {
        if (auto self = weak.lock()) self->step();
    });
}

void MovieSource::writerHasRoom() {
    {
        std::lock_guard lock(mutex_);
        // Clearing the flag here means one wait is resumed once; further calls from the writer do
        // not start a second chain of steps.
        if (!waitingForWriter_) return;
        waitingForWriter_ = false;
    }
    scheduleStep();
}

void MovieSource::step() {
    // One picture per step (with the sound before it), so target changes
    // and other sources' frames get their turn in between.
    for (;;) {
        if (!running_.load() || !reader_) return;
        if (syncWriter_) {
            // The check and the flag share one lock with writerHasRoom(). Without it, room
            // reported between the two would find the flag unset, and the movie would wait on.
            std::lock_guard lock(mutex_);
            if (!syncWriter_->isReadyForMoreFrames()) {
                waitingForWriter_ = true;
                return;
            }
        }
        VideoFrame picture;
        AudioSampleBuffer sound;
        std::shared_ptr<NSError> error;
        switch (reader_->next(picture, sound, &error)) {
        case MovieFrameReader::Item::Sound:
            if (audioTarget_) audioTarget_->processAudioBuffer(sound);
            // With no pictures to measure by, progress follows the end of each stretch of sound.
            if (!reader_->timeline().hasVideo()) {
                double duration = reader_->timeline().durationSeconds;
                if (duration > 0) progress_ = std::clamp((sound.time + sound.durationSeconds()) / duration, 0.0, 1.0);
            }
            continue;
        case MovieFrameReader::Item::Picture: {
            double due = startMonotonic_ + picture.time;
            // A picture already late is delivered at once, and none is dropped. With a
            // synchronized writer, its readiness sets the pace and the clock is not consulted.
            if (playAtActualSpeed_ && !syncWriter_ && Clock::monotonicTime() < due) {
                pacedPicture_ = std::make_unique<VideoFrame>(std::move(picture));
                std::weak_ptr<MovieSource> weak = std::static_pointer_cast<MovieSource>(shared_from_this());
                std::lock_guard lock(mutex_);
                // The timer fires on the main run loop but only passes the work back to the
                // processing queue. There the state is checked again, since the movie may have
                // been ended in the meantime.
                paceTimer_ = NSRunLoop::mainRunLoop().schedule(due, RunLoopMode::Common, [weak] {
                    FrameProcessing::runAsynchronously([weak] {
                        auto self = weak.lock();
                        if (!self || !self->running_.load() || !self->pacedPicture_) return;
                        auto paced = std::move(self->pacedPicture_);
                        self->deliverPicture(*paced);
                        self->scheduleStep();
                    });
                });
                return;
            }
            deliverPicture(picture);
            scheduleStep();
            return;
        }
        case MovieFrameReader::Item::End:
            finish();
            return;
        case MovieFrameReader::Item::Failed:
            fail(error);
            return;
        }
    }
}

void MovieSource::deliverPicture(const VideoFrame& picture) {
    double duration = reader_ ? reader_->timeline().durationSeconds : 0;
    if (duration > 0) progress_ = std::clamp(picture.time / duration, 0.0, 1.0);
    deliverFrame(picture);
}

void MovieSource::finish() {
    // Cleared before the end is delivered, so a later endProcessing() does not announce it again.
    running_ = false;
    progress_ = 1;
    reader_.reset();
    deliverEnd();
}

void MovieSource::fail(const std::shared_ptr<NSError>& error) {
    auto reported = error ? error : AVErrorMake(AVErrorUnknown, "The movie could not be read.");
    running_ = false;
    reader_.reset();
    std::function<void(const std::shared_ptr<NSError>&)> failure;
    {
        std::lock_guard lock(mutex_);
        error_ = reported;
        // Taken out under the lock but called after it is released, so the block can itself call
        // error(). The writer and then the targets hear of the failure after it.
        failure = std::move(failure_);
    }
    if (failure) failure(reported);
    if (syncWriter_) syncWriter_->failRecordingWithError(reported);
    deliverEnd();
}
