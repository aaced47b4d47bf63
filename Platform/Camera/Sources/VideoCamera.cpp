/*
 * Films a scene frame by frame. A timer on the main run loop calls tick(), which settles the
 * frame's number, time, settings and stretch of sound in a Shot, and the processing queue turns
 * that into sound and picture in produce(). Frame times are worked out from an anchor, and sound
 * positions from the start of the capture. The count of frames in flight links the two threads and
 * limits the backlog. A failure travels back to the main queue, which stops the capture.
 */
#include "VideoCamera.h"

#include <cmath>

#include "AVMediaFormat.h"
#include "CaptureAuthorization.h"
#include "Clock.h"
#include "DispatchQueue.h"
#include "FramePixels.h"
#include "FrameProcessing.h"
#include "Log.h"

namespace {

// Frames still being processed when a new one is due; more are dropped.
constexpr int kMaximumFramesInFlight = 2;

// Copies each row in reverse into a new picture, whole 32-bit pixels at a time, so the channels
// within a pixel keep their order.
CGImagePtr mirrored(const CGImage& picture) {
    FramePixels source = pixelsOf(picture);
    return makeFrameImage(source.width, source.height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < source.height; ++y) {
            const std::uint32_t* in = source.pixelRow(y);
            auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
            for (int x = 0; x < source.width; ++x) out[x] = in[source.width - 1 - x];
        }
    });
}

}  // namespace

std::shared_ptr<VideoCamera> VideoCamera::createWithSessionPreset(const std::string& preset,
                                                                  AVCaptureDevicePosition position) {
    CGSize sensor;
    if (preset == AVCaptureSessionPreset352x288) sensor = CGSizeMake(352, 288);
    else if (preset == AVCaptureSessionPreset640x480) sensor = CGSizeMake(640, 480);
    else if (preset == AVCaptureSessionPreset1280x720) sensor = CGSizeMake(1280, 720);
    else return nullptr;
    auto camera = createObject<VideoCamera>();
    if (!camera) return nullptr;
    camera->sensorSize_ = sensor;
    // Any position other than the front one is taken as the back.
    camera->position_ = position == AVCaptureDevicePositionFront ? AVCaptureDevicePositionFront : AVCaptureDevicePositionBack;
    return camera;
}

VideoCamera::~VideoCamera() {
    if (timer_) NSRunLoop::mainRunLoop().cancel(timer_);
}

CGSize VideoCamera::outputSize() const {
    UIInterfaceOrientation orientation = orientation_.load();
    bool landscape = orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
    return landscape ? sensorSize_ : CGSizeMake(sensorSize_.height, sensorSize_.width);
}

void VideoCamera::setFrameRate(int framesPerSecond) {
    int rate = framesPerSecond >= 1 && framesPerSecond <= 60 ? framesPerSecond : kDefaultFrameRate;
    if (rate == frameRate_) return;
    if (running_) {
        // The next frame comes one new interval after the last one.
        double last = nextIndex_ > 0 ? frameTime(nextIndex_ - 1) : Clock::monotonicTime() - 1.0 / rate;
        // Moving the anchor keeps the frame numbers running while the spacing changes. Going from
        // 30 to 10 frames a second after frame 9 at 0.3 s puts frame 10 at 0.4 s; with the old
        // anchor it would fall at 1.0 s. The last frame's time has to be worked out before
        // frameRate_ changes.
        anchorIndex_ = nextIndex_;
        anchorTime_ = std::max(last + 1.0 / rate, Clock::monotonicTime());
        frameRate_ = rate;
        NSRunLoop::mainRunLoop().cancel(timer_);
        scheduleNextFrame();
        return;
    }
    frameRate_ = rate;
}

double VideoCamera::frameTime(std::int64_t index) const {
    // Multiplying from the anchor, not adding up intervals, keeps rounding errors from building up
    // over a long capture.
    return anchorTime_ + static_cast<double>(index - anchorIndex_) / frameRate_;
}

void VideoCamera::startCameraCapture() {
    if (running_) return;
    if (!CaptureAuthorization::requestAccessForMediaType(AVMediaTypeVideo)) {
        Log::warning("the camera has no access: it films nothing");
    }
    // The timer runs even without access, since tick() asks again at each frame.
    running_ = true;
    // captureStart_ stays put for the whole capture as the zero of the sound, while a new frame
    // rate moves anchorTime_.
    captureStart_ = anchorTime_ = Clock::monotonicTime();
    anchorIndex_ = nextIndex_ = 0;
    audioPosition_ = 0;
    scheduleNextFrame();
}

void VideoCamera::stopCameraCapture() {
    // Frames already handed to the processing queue are not called back by this.
    running_ = false;
    if (timer_) NSRunLoop::mainRunLoop().cancel(timer_);
    timer_.reset();
}

void VideoCamera::rotateCamera() {
    position_ = position_.load() == AVCaptureDevicePositionBack ? AVCaptureDevicePositionFront : AVCaptureDevicePositionBack;
}

AVCaptureDevicePtr VideoCamera::inputCamera() const {
    return AVCaptureDevice::cameraAtPosition(position_.load());
}

void VideoCamera::setAudioEncodingTarget(const MovieWriterPtr& writer) {
    // The track is declared before the writer is stored, so tick() cannot pass on a writer that
    // has not been told of its sound.
    if (writer) writer->setHasAudioTrack(true, Microphone::kSampleRate, 1);
    std::lock_guard lock(mutex_);
    audioTarget_ = writer;
}

MovieWriterPtr VideoCamera::audioEncodingTarget() const {
    std::lock_guard lock(mutex_);
    return audioTarget_;
}

std::shared_ptr<NSError> VideoCamera::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void VideoCamera::setFailureBlock(std::function<void(const std::shared_ptr<NSError>& error)> block) {
    std::lock_guard lock(mutex_);
    failure_ = std::move(block);
}

void VideoCamera::scheduleNextFrame() {
    // The weak pointer keeps a pending timer from holding the camera alive.
    std::weak_ptr<VideoCamera> weak = std::static_pointer_cast<VideoCamera>(shared_from_this());
    timer_ = NSRunLoop::mainRunLoop().schedule(frameTime(nextIndex_), RunLoopMode::Common, [weak] {
        if (auto self = weak.lock()) self->tick();
    });
}

void VideoCamera::tick() {
    if (!running_) return;
    std::int64_t frame = nextIndex_;
    // A main thread held up past whole frames skips them, as a camera does.
    double late = Clock::monotonicTime() - frameTime(frame);
    // At 30 frames a second, 0.11 s late is 3.3 intervals, so frame 10 becomes frame 13. The
    // picture carries frame 13's own time, not the time now.
    if (late >= 1.0 / frameRate_) frame += static_cast<std::int64_t>(std::floor(late * frameRate_));
    double time = frameTime(frame);
    nextIndex_ = frame + 1;
    // Scheduled before the early returns below, so a dropped or refused frame does not end the
    // chain of timers.
    scheduleNextFrame();

    std::int64_t firstSample = audioPosition_;
    // Counted from the start each time, so rounding does not add up: at 30 frames a second frame 1
    // ends at sample 1470. Frame 0 ends at 0 and has no sound.
    std::int64_t endSample = std::llround((time - captureStart_) * Microphone::kSampleRate);
    if (!CaptureAuthorization::requestAccessForMediaType(AVMediaTypeVideo)) {
        audioPosition_ = std::max(audioPosition_, endSample);  // nothing is filmed, nothing heard
        return;
    }
    // A dropped frame keeps its sound for the next one, so the sound track
    // has no gap where the picture stutters.
    if (inFlight_.load() >= kMaximumFramesInFlight) return;
    audioPosition_ = std::max(audioPosition_, endSample);
    // Raised before the work is queued, because the processing queue lowers it when done. Only the
    // main thread raises it, so the limit tested above still holds here.
    ++inFlight_;
    Shot shot;
    shot.frame = frame;
    shot.time = time;
    shot.sinceStart = time - captureStart_;
    shot.position = position_.load();
    shot.mirror = shot.position == AVCaptureDevicePositionFront ? mirrorFront_.load() : mirrorRear_.load();
    shot.size = outputSize();
    shot.firstSample = firstSample;
    shot.endSample = endSample;
    shot.soundTime = captureStart_ + static_cast<double>(firstSample) / Microphone::kSampleRate;
    // The writer is held by the shot, so changing the audio target does not affect frames already
    // queued.
    shot.audioTarget = audioEncodingTarget();
    std::weak_ptr<VideoCamera> weak = std::static_pointer_cast<VideoCamera>(shared_from_this());
    FrameProcessing::runAsynchronously([weak, shot = std::move(shot)] {
        auto self = weak.lock();
        if (!self) return;
        self->produce(shot);
        --self->inFlight_;
    });
}

void VideoCamera::produce(const Shot& shot) {
    if (!scene_) scene_ = CameraScene::fromSettings();
    std::shared_ptr<NSError> error;
    auto picture = scene_->pictureAt(shot.frame, shot.sinceStart, static_cast<int>(shot.size.width),
                                     static_cast<int>(shot.size.height), shot.position, &error);
    // A frame without a picture sends no sound either and is not counted as delivered.
    if (!picture) return fail(error);
    if (shot.mirror) picture = mirrored(*picture);
    if (shot.audioTarget && shot.endSample > shot.firstSample) {
        if (!microphone_) {
            // Access to the microphone is asked for once, at the first sound wanted; the choice
            // between it and silence then stays for this camera.
            bool heard = CaptureAuthorization::requestAccessForMediaType(AVMediaTypeAudio);
            microphone_ = heard ? Microphone::fromSettings() : Microphone::silence();
        }
        AudioSampleBuffer sound;
        sound.sampleRate = Microphone::kSampleRate;
        sound.channels = 1;
        sound.time = shot.soundTime;
        auto count = static_cast<int>(shot.endSample - shot.firstSample);
        sound.samples.resize(static_cast<std::size_t>(count));
        microphone_->read(shot.firstSample, count, sound.samples.data());
        // The sound goes out before the picture, so the writer has heard everything up to this
        // frame when the frame arrives.
        shot.audioTarget->processAudioBuffer(sound);
    }
    // Counted first, so a target that reads the count while it takes the picture finds that
    // picture included.
    ++delivered_;
    deliverFrame({std::move(picture), shot.time});
}

void VideoCamera::fail(const std::shared_ptr<NSError>& error) {
    std::function<void(const std::shared_ptr<NSError>&)> failure;
    {
        std::lock_guard lock(mutex_);
        if (error_) return;  // told once
        error_ = error;
        // Taken out under the lock but run later without it, so the block may itself call error()
        // or setFailureBlock() without a deadlock.
        failure = std::move(failure_);
    }
    Log::error("the camera stopped: {}", error ? error->localizedDescription() : "no picture");
    std::weak_ptr<VideoCamera> weak = std::static_pointer_cast<VideoCamera>(shared_from_this());
    // Stopping touches the timer and running_, which belong to the main thread. It comes before
    // the block, so the block finds the camera stopped, and the block runs even if the camera is
    // gone by then.
    DispatchQueue::main()->async([weak, failure, error] {
        if (auto self = weak.lock()) self->stopCameraCapture();
        if (failure) failure(error);
    });
}

