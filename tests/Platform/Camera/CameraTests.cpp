/*
 * Drives a camera by virtual time and checks the frames, errors and permissions that come out,
 * along with the device, microphone and preview around it. A test writes its settings first, then
 * attaches a sink and starts the camera; advance() moves the clock, and every frame due in that
 * span lands in the sink. Frames carry a readable number, so a test can tell which picture arrived
 * and not just how many. Answers and previews that go through the main queue appear only once
 * runUntilIdle() or advance() has let it run.
 */
#include <cmath>

#include "AVAudioSession.h"
#include "AVCaptureDevice.h"
#include "AVMediaFormat.h"
#include "CameraTest.h"
#include "FramePreviewView.h"
#include "Microphone.h"
#include "Settings.h"
#include "VideoCamera.h"

namespace {

// Adds a camera of known shape and rate to the shared fixture, so the tests can work out frame
// counts and times by hand.
class CameraCaptureTest : public CameraTest {
protected:
    // At 20 frames a second a frame is due every 0.05 s, the first at the start itself, so a span
    // of t seconds holds t * 20 + 1 frames. The counts and indexes below rest on this rate.
    std::shared_ptr<VideoCamera> camera(AVCaptureDevicePosition position = AVCaptureDevicePositionBack) {
        auto made = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, position);
        made->setFrameRate(20);
        return made;
    }

    // The picture mirrored back (a front camera's code reads backwards).
    static CGImagePtr unmirrored(const CGImage& image) {
        // Column x takes its pixel from column width - 1 - x: in a picture 480 wide, column 0
        // comes from column 479. pixelAt() gives straight colour, which is what picture() expects
        // before it premultiplies.
        return picture(image.width(), image.height(), [&](int x, int y) -> std::array<std::uint8_t, 4> {
            CGPixel p = image.pixelAt(image.width() - 1 - x, y);
            return {p.blue, p.green, p.red, p.alpha};
        });
    }
};

// Counts frames over exact spans of virtual time: 1.0 s at 20 a second gives frames 0 to 20, which
// is 21, because both ends of the span are included.
TEST_F(CameraCaptureTest, OneFramePerTwentiethOfASecondOfVirtualTimeShowingItsNumber) {
    auto camera = this->camera();
    auto sink = std::make_shared<TestSink>();
    camera->addTarget(sink);
    // Read before the start, with no virtual time passing in between, so that frame i can be
    // expected at start + i * 0.05 on the same clock.
    double start = Clock::monotonicTime();
    camera->startCameraCapture();
    runUntilIdle();
    EXPECT_EQ(sink->count(), 1u) << "the first frame at once";
    advance(1.0);
    auto frames = sink->frames();
    ASSERT_EQ(frames.size(), 21u);
    for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_NEAR(frames[i].time, start + i * 0.05, 1e-9);
    EXPECT_EQ(frames[20].image->width(), 480) << "640 x 480 delivered upright";
    EXPECT_EQ(frames[20].image->height(), 640);
    auto numbers = sink->frameNumbers();
    for (std::int64_t i = 0; i < 21; ++i) EXPECT_EQ(numbers[i], i);
    EXPECT_NE(rawPixel(*frames[0].image, 60, 300), rawPixel(*frames[10].image, 60, 300)) << "the pattern moves";

    // The rate changes while the camera runs. Another second then brings ten frames, 21 + 10 = 31,
    // and the last two must lie 0.1 s apart instead of 0.05 s.
    camera->setFrameRate(10);
    advance(1.0);
    frames = sink->frames();
    ASSERT_EQ(frames.size(), 31u);
    EXPECT_NEAR(frames[30].time - frames[29].time, 0.1, 1e-9);
    camera->stopCameraCapture();
    // A whole further second passes after the stop, so a timer still pending would show up as a
    // 32nd frame.
    advance(1.0);
    EXPECT_EQ(sink->count(), 31u);
    EXPECT_EQ(camera->deliveredFrameCount(), 31);
}

// Changes one property at a time while the camera runs and finds each change in the next frame.
// Frames fall at 0, 0.05, 0.10, 0.15 and 0.20 s, while the advances end at 0.06, 0.11, 0.16 and
// 0.21 s, so each setter runs between two frames and never on the edge of one.
TEST_F(CameraCaptureTest, PresetsOrientationMirroringAndTheTwoCameras) {
    // A preset that is not supported gives null instead of a camera with some default size.
    EXPECT_EQ(VideoCamera::createWithSessionPreset("AVCaptureSessionPresetPhoto", AVCaptureDevicePositionBack), nullptr);
    auto camera = this->camera(AVCaptureDevicePositionFront);
    EXPECT_EQ(camera->cameraPosition(), AVCaptureDevicePositionFront);
    EXPECT_TRUE(camera->horizontallyMirrorFrontFacingCamera());
    EXPECT_FALSE(camera->horizontallyMirrorRearFacingCamera());
    auto sink = std::make_shared<TestSink>();
    camera->addTarget(sink);
    camera->startCameraCapture();
    advance(0.06);  // frames 0 and 1: front, mirrored
    camera->setHorizontallyMirrorFrontFacingCamera(false);
    advance(0.05);  // frame 2: front, as it is
    camera->rotateCamera();
    advance(0.05);  // frame 3: back
    camera->setOutputImageOrientation(UIInterfaceOrientationLandscapeRight);
    advance(0.05);  // frame 4: landscape
    camera->stopCameraCapture();
    auto frames = sink->frames();
    ASSERT_EQ(frames.size(), 5u);
    // The number is a code of 16 bits. Read backwards, frame 1 has its lowest bit in the highest
    // place, so it reads as 1 << 15, or 32768; turning the picture back must give 1 again.
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*frames[1].image), 1 << 15) << "a mirror shows the code backwards";
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*unmirrored(*frames[1].image)), 1);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*frames[2].image), 2);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*frames[3].image), 3);
    EXPECT_NE(rawPixel(*frames[2].image, 200, 600), rawPixel(*frames[3].image, 200, 600))
        << "the front camera's pattern has its own colours";
    EXPECT_EQ(camera->cameraPosition(), AVCaptureDevicePositionBack);
    // The comparison is of pointers: there is one device object for each position, and the camera
    // uses that object.
    EXPECT_EQ(camera->inputCamera(), AVCaptureDevice::cameraAtPosition(AVCaptureDevicePositionBack));
    EXPECT_EQ(frames[4].image->width(), 640);
    EXPECT_EQ(frames[4].image->height(), 480);
}

TEST_F(CameraCaptureTest, AuthorisationComesFromTheSettingsAndAnswersOnAQueueOfItsOwn) {
    struct Case {
        const char* setting;
        AVAuthorizationStatus status;
        bool granted;
    };
    // Each row is a setting and what both media types must answer. An unset value grants access,
    // while an unknown word denies it, so a misspelt setting cannot open the camera.
    for (const Case& c : std::vector<Case>{{nullptr, AVAuthorizationStatusAuthorized, true},
                                           {"authorized", AVAuthorizationStatusAuthorized, true},
                                           {"restricted", AVAuthorizationStatusRestricted, false},
                                           {"denied", AVAuthorizationStatusDenied, false},
                                           {"nonsense", AVAuthorizationStatusDenied, false}}) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        setSetting(SettingsKey::cameraAuthorization, c.setting ? Json(c.setting) : Json());
        setSetting(SettingsKey::microphoneAuthorization, c.setting ? Json(c.setting) : Json());
        EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeVideo), c.status);
        EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeAudio), c.status);
        // Both blocks hold a reference to this vector, so the queue has to be emptied by
        // runUntilIdle() before the iteration ends.
        std::vector<bool> answers;
        AVCaptureDevice::requestAccessForMediaType(AVMediaTypeVideo, [&](bool granted) { answers.push_back(granted); });
        AVAudioSession::sharedInstance()->requestRecordPermission([&](bool granted) { answers.push_back(granted); });
        EXPECT_TRUE(answers.empty()) << "never on the caller's stack";
        runUntilIdle();
        EXPECT_EQ(answers, (std::vector<bool>{c.granted, c.granted}));
        // The audio session has no restricted state of its own here: "restricted" and "denied"
        // both read as denied.
        EXPECT_EQ(AVAudioSession::sharedInstance()->recordPermission(),
                  c.granted ? AVAudioSessionRecordPermissionGranted : AVAudioSessionRecordPermissionDenied);
    }

    // Not asked yet: asking grants, and it stays granted for the run.
    setSetting(SettingsKey::microphoneAuthorization, "notDetermined");
    auto session = AVAudioSession::sharedInstance();
    EXPECT_EQ(session->recordPermission(), AVAudioSessionRecordPermissionUndetermined);
    bool granted = false;
    session->requestRecordPermission([&](bool answer) { granted = answer; });
    runUntilIdle();
    EXPECT_TRUE(granted);
    // The grant was asked for through the audio session, yet the capture device reports it too, so
    // both draw on the same state.
    EXPECT_EQ(AVCaptureDevice::authorizationStatusForMediaType(AVMediaTypeAudio), AVAuthorizationStatusAuthorized);
}

// Half a second would normally bring frames 0 to 10. Without access the start must deliver none of
// them, and stopping afterwards must still be accepted.
TEST_F(CameraCaptureTest, WithoutCameraAccessNothingIsFilmed) {
    setSetting(SettingsKey::cameraAuthorization, "denied");
    auto camera = this->camera();
    auto sink = std::make_shared<TestSink>();
    camera->addTarget(sink);
    camera->startCameraCapture();
    advance(0.5);
    EXPECT_EQ(sink->count(), 0u);
    camera->stopCameraCapture();
}

// The steps build on each other: the torch has to be on before the later lines can show that
// losing it switches it off.
TEST_F(CameraCaptureTest, TorchPerCameraOnlyUnderTheConfigurationLock) {
    auto back = AVCaptureDevice::cameraAtPosition(AVCaptureDevicePositionBack);
    auto front = AVCaptureDevice::cameraAtPosition(AVCaptureDevicePositionFront);
    EXPECT_EQ(AVCaptureDevice::defaultDeviceWithMediaType(AVMediaTypeVideo), back);
    EXPECT_EQ(AVCaptureDevice::devicesWithMediaType(AVMediaTypeAudio).size(), 1u);
    EXPECT_TRUE(back->hasTorch());
    EXPECT_TRUE(back->isTorchModeSupported(AVCaptureTorchModeOn));
    EXPECT_FALSE(front->hasTorch());
    EXPECT_FALSE(front->isTorchModeSupported(AVCaptureTorchModeOn));

    back->setTorchMode(AVCaptureTorchModeOn);
    EXPECT_EQ(back->torchMode(), AVCaptureTorchModeOff) << "not locked: ignored";
    ASSERT_TRUE(back->lockForConfiguration());
    back->setTorchMode(AVCaptureTorchModeOn);
    back->unlockForConfiguration();
    EXPECT_EQ(back->torchMode(), AVCaptureTorchModeOn);

    // A refused lock must both return false and fill in the error, as callers may look at either.
    back->setRefusesConfigurationLock(true);
    std::shared_ptr<NSError> error;
    EXPECT_FALSE(back->lockForConfiguration(&error));
    EXPECT_NE(error, nullptr);
    // Taking the torch away while it is on must bring the mode back to off. No configuration lock
    // is held here, so this setter is not bound by it as setTorchMode() is.
    back->setHasTorch(false);
    EXPECT_EQ(back->torchMode(), AVCaptureTorchModeOff);
    front->setHasTorch(true);
    EXPECT_TRUE(front->isTorchModeSupported(AVCaptureTorchModeOn));
}

TEST_F(CameraCaptureTest, TheMicrophoneHearsAToneSilenceOrALoopingFile) {
    std::vector<std::int16_t> samples(200);
    // The first argument is a position in samples, not a time. After 100 s a 440 Hz tone has made
    // exactly 44000 periods, so the wave is back at its start and sample 0 is zero.
    Microphone::tone()->read(44100 * 100, 200, samples.data());  // a hundred seconds in
    EXPECT_EQ(samples[0], 0);
    // One period is about 100 samples, so sample 25 is close to the crest. The amplitude is a
    // quarter of full scale, 0.25 * 32767 = 8191.75, which rounds to the peak of 8192 expected
    // next.
    EXPECT_NEAR(samples[25], std::lround(0.25 * 32767 * std::sin(2 * M_PI * 440 * 25 / 44100.0)), 1);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), 8192);

    // The buffer still holds the tone, so 200 zeros prove that silence is written out and not
    // merely left unread.
    Microphone::silence()->read(0, 200, samples.data());
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 200);

    auto options = portraitClip();
    options.durationSeconds = 1;
    std::shared_ptr<NSError> error;
    auto looping = Microphone::file(sample(options), &error);
    ASSERT_TRUE(looping) << (error ? error->localizedDescription() : "");
    EXPECT_NEAR(looping->loopSamples(), 44100, 2048) << "the clip's second (with the encoder's padding)";
    std::vector<std::int16_t> first(100), again(100);
    looping->read(20000, 100, first.data());
    // The second read is offset by the source's own loop length, not by 44100: padding makes the
    // two differ, and an offset of 44100 would land elsewhere in the wave.
    looping->read(20000 + looping->loopSamples(), 100, again.data());
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 1000) << "the clip's tone";
    EXPECT_EQ(first, again) << "the file loops";

    EXPECT_EQ(Microphone::file(writeFile("page.wav", {'<', 'h', 't', 'm', 'l', '>'}), &error), nullptr);
    EXPECT_NE(error, nullptr);
    // file() answers null for what it cannot read, but fromSettings() must still give a source,
    // since its result is used here without a check.
    setSetting(SettingsKey::microphoneSource, sandboxHome() + "/missing.wav");
    Microphone::fromSettings()->read(0, 200, samples.data());
    EXPECT_EQ(std::count(samples.begin(), samples.end(), 0), 200) << "an unreadable file is heard as silence";
}

// The clip has 20 frames, numbered 0 to 19, and the camera runs at the same rate, so camera frame
// i shows clip frame i % 20. In 1.5 s frames 0 to 30 arrive: frame 20 shows 0 and frame 30 shows
// 10.
TEST_F(CameraCaptureTest, ACameraSourceVideoLoopsUprightAndFillsThePicture) {
    SampleMediaOptions options;
    options.width = 360;  // the camera's shape, stored turned as phones record
    options.height = 480;
    options.rotation = 90;
    options.durationSeconds = 1;
    options.framesPerSecond = 20;
    options.audio = false;
    setSetting(SettingsKey::cameraSource, sample(options));
    auto camera = this->camera();
    auto sink = std::make_shared<TestSink>();
    camera->addTarget(sink);
    camera->startCameraCapture();
    advance(1.5);
    camera->stopCameraCapture();
    auto numbers = sink->frameNumbers();
    ASSERT_EQ(numbers.size(), 31u);
    EXPECT_EQ(numbers[0], 0);
    EXPECT_EQ(numbers[7], 7);
    EXPECT_EQ(numbers[19], 19);
    EXPECT_EQ(numbers[20], 0) << "from the start again";
    EXPECT_EQ(numbers[30], 10);
    EXPECT_TRUE(SampleFrameCode::markerIsBottomLeft(*sink->frames()[5].image)) << "turned upright";
    EXPECT_EQ(camera->error(), nullptr);
}

TEST_F(CameraCaptureTest, ACameraSourceThatIsNoVideoStopsTheCameraWithAnError) {
    auto clip = readBytes(sample(portraitClip()));
    std::vector<NamedBytes> files = unreadableFiles(clip);
    // A third of a real clip: unlike the other files it can be opened, and it fails only part of
    // the way through.
    files.push_back({"truncated.mp4", {clip.begin(), clip.begin() + clip.size() / 3}});
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        setSetting(SettingsKey::cameraSource, writeFile(file.name, file.bytes));
        auto camera = this->camera();
        auto sink = std::make_shared<TestSink>();
        camera->addTarget(sink);
        std::vector<std::shared_ptr<NSError>> failures;
        // The block must be set before the start, because a file that cannot be opened may fail at
        // once.
        camera->setFailureBlock([&](const std::shared_ptr<NSError>& error) {
            EXPECT_TRUE(isMainThread());
            failures.push_back(error);
        });
        camera->startCameraCapture();
        // Four seconds would give 81 frames from a working source, so fewer than 60 shows that the
        // pictures ended early. The long wait also proves that the failure is reported once, not
        // again for each frame that is due.
        advance(4);
        if (file.name == "truncated.mp4") {
            // What is there plays; where the pictures stop, the camera does.
            EXPECT_GT(sink->count(), 0u);
            EXPECT_LT(sink->count(), 60u);
        } else {
            EXPECT_EQ(sink->count(), 0u);
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0], nullptr);
        EXPECT_EQ(camera->error(), failures[0]);
        EXPECT_FALSE(camera->isRunning());
    }
    // No failure block is set this time: the error must be kept on the camera even when nobody
    // listens for it.
    setSetting(SettingsKey::cameraSource, sandboxHome() + "/not-there.mp4");
    auto camera = this->camera();
    camera->startCameraCapture();
    advance(0.2);
    EXPECT_NE(camera->error(), nullptr);
}

TEST_F(CameraCaptureTest, ThePreviewShowsTheNewestFrameByItsFillMode) {
    auto camera = this->camera();
    auto preview = FramePreviewView::create(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(preview->displayedImage(), nullptr);
    preview->setFillMode(kFramePreviewFillModePreserveAspectRatioAndFill);
    EXPECT_EQ(preview->layer()->contentsGravity(), kCAGravityResizeAspectFill);
    preview->setFillMode(kFramePreviewFillModeStretch);
    EXPECT_EQ(preview->layer()->contentsGravity(), kCAGravityResize);
    preview->setFillMode(kFramePreviewFillModePreserveAspectRatio);
    EXPECT_EQ(preview->layer()->contentsGravity(), kCAGravityResizeAspect);

    auto sink = std::make_shared<TestSink>();
    camera->addTarget(preview);
    camera->addTarget(sink);
    camera->startCameraCapture();
    advance(0.25);
    camera->stopCameraCapture();
    ASSERT_TRUE(preview->displayedImage());
    // Images are compared by pointer, so the preview must hold the very object that the sink
    // received.
    EXPECT_EQ(preview->displayedImage(), sink->frames().back().image) << "the newest frame, shared, not copied";

    // Frames that arrive before the main queue turns: only the last one shows.
    auto source = TestSource::create();
    source->addTarget(preview);
    // The two pictures have equal pixels but are separate objects, so only the pointer tells which
    // one is shown. Both pushes finish on the processing queue before the main queue gets a turn.
    auto a = pattern48x64(), b = pattern48x64();
    source->push(a, 0);
    source->push(b, 0.1);
    runUntilIdle();
    EXPECT_EQ(preview->displayedImage(), b);
}

}  // namespace
