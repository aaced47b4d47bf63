#pragma once
// The camera input of the recording screens. On the desktop it films a
// CameraScene (a moving test pattern, or the video the setting
// "cameraSource" names), one picture per frame on the run loop's clock:
// frame n of a capture is taken 1/frameRate after frame n - 1, so on the
// virtual clock of tests each 1/frameRate of advance() makes exactly one
// frame, processed before the next as in-flight work. A frame that finds
// two others still being processed is dropped, as a busy camera drops them.
//
// The microphone (Microphone.h) is heard in step: before each frame its
// audio encoding target gets the sound up to that frame's time.
//
// Access: without camera access the camera delivers nothing; without
// microphone access the sound is silence. A scene that cannot be filmed
// (the camera's video is missing or damaged) stops the capture, and
// error() and the failure block (on the main queue) say why.
//
// Main thread, except where said.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "AVCaptureDevice.h"
#include "CameraScene.h"
#include "FrameOutput.h"
#include "Microphone.h"
#include "MovieWriter.h"
#include "NSRunLoop.h"
#include "UIApplicationDelegate.h"

inline constexpr const char* AVCaptureSessionPreset352x288 = "AVCaptureSessionPreset352x288";
inline constexpr const char* AVCaptureSessionPreset640x480 = "AVCaptureSessionPreset640x480";
inline constexpr const char* AVCaptureSessionPreset1280x720 = "AVCaptureSessionPreset1280x720";

class VideoCamera : public FrameOutput {
public:
    static constexpr int kDefaultFrameRate = 30;

    // Null for a preset the camera does not offer.
    static std::shared_ptr<VideoCamera> createWithSessionPreset(const std::string& preset,
                                                                AVCaptureDevicePosition position);
    ~VideoCamera() override;

    // Portrait (the default) delivers the sensor's landscape picture
    // upright: 480 x 640 for the 640 x 480 preset.
    UIInterfaceOrientation outputImageOrientation() const { return orientation_.load(); }
    void setOutputImageOrientation(UIInterfaceOrientation orientation) { orientation_ = orientation; }
    // The size of the pictures delivered now.
    CGSize outputSize() const;

    // Mirrored pictures, as people expect of a camera facing them.
    bool horizontallyMirrorFrontFacingCamera() const { return mirrorFront_.load(); }
    void setHorizontallyMirrorFrontFacingCamera(bool mirror) { mirrorFront_ = mirror; }
    bool horizontallyMirrorRearFacingCamera() const { return mirrorRear_.load(); }
    void setHorizontallyMirrorRearFacingCamera(bool mirror) { mirrorRear_ = mirror; }

    int frameRate() const { return frameRate_; }
    // 1 to 60 frames a second; anything else is the default. Takes effect
    // from the next frame.
    void setFrameRate(int framesPerSecond);

    void startCameraCapture();
    void stopCameraCapture();
    bool isRunning() const { return running_; }

    // Between the back and the front camera.
    void rotateCamera();
    AVCaptureDevicePosition cameraPosition() const { return position_.load(); }
    // The device of the current position (its torch, its configuration lock).
    AVCaptureDevicePtr inputCamera() const;

    // The writer that records the microphone; it gets a sound track of
    // 44.1 kHz mono PCM. Null stops the sound.
    void setAudioEncodingTarget(const MovieWriterPtr& writer);
    MovieWriterPtr audioEncodingTarget() const;

    std::shared_ptr<NSError> error() const;
    void setFailureBlock(std::function<void(const std::shared_ptr<NSError>& error)> block);

    // Frames delivered since the camera was made (any thread).
    std::int64_t deliveredFrameCount() const { return delivered_.load(); }

private:
    double frameTime(std::int64_t index) const;
    void scheduleNextFrame();
    void tick();
    // What one frame takes, decided on the main thread.
    struct Shot {
        std::int64_t frame = 0;
        double time = 0;  // on the monotonic clock
        double sinceStart = 0;
        AVCaptureDevicePosition position = AVCaptureDevicePositionBack;
        bool mirror = false;
        CGSize size = CGSizeZero;
        // The microphone's samples up to the frame, and when the first plays.
        std::int64_t firstSample = 0, endSample = 0;
        double soundTime = 0;
        MovieWriterPtr audioTarget;
    };
    // On the processing queue.
    void produce(const Shot& shot);
    void fail(const std::shared_ptr<NSError>& error);

    CGSize sensorSize_ = CGSizeZero;  // landscape
    std::atomic<UIInterfaceOrientation> orientation_{UIInterfaceOrientationPortrait};
    std::atomic<bool> mirrorFront_{true};
    std::atomic<bool> mirrorRear_{false};
    std::atomic<AVCaptureDevicePosition> position_{AVCaptureDevicePositionBack};

    // Main thread.
    int frameRate_ = kDefaultFrameRate;
    bool running_ = false;
    double captureStart_ = 0;
    double anchorTime_ = 0;  // frame anchorIndex_ is taken then
    std::int64_t anchorIndex_ = 0;
    std::int64_t nextIndex_ = 0;
    std::int64_t audioPosition_ = 0;  // the next microphone sample
    RunLoopTimerHandle timer_;

    std::atomic<int> inFlight_{0};
    std::atomic<std::int64_t> delivered_{0};
    // Processing queue only.
    std::unique_ptr<CameraScene> scene_;
    std::unique_ptr<Microphone> microphone_;

    mutable std::mutex mutex_;  // guards what follows
    MovieWriterPtr audioTarget_;
    std::shared_ptr<NSError> error_;
    std::function<void(const std::shared_ptr<NSError>&)> failure_;
};

using VideoCameraPtr = std::shared_ptr<VideoCamera>;
