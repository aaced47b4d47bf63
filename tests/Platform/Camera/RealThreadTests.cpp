// The graph as the app runs it: the processing queue and the writer's
// queue on pool threads, not in order on the main loop (the ThreadSanitizer
// preset checks these). The idle checks still wait for their work.
#include "CameraTest.h"
#include "CropFilter.h"
#include "DispatchQueue.h"
#include "FramePreviewView.h"
#include "MovieSource.h"
#include "MovieWriter.h"
#include "VideoCamera.h"

namespace {

// Turns off running the global queues' jobs on the main loop for the length of one test. The
// switch is static and so outlives the fixture, which is why TearDown puts it back for later tests
// in the same process.
class RealThreadTest : public CameraTest {
protected:
    void SetUp() override {
        CameraTest::SetUp();
        DispatchQueue::setGlobalJobsRunOnMainLoop(false);
    }
    void TearDown() override {
        // Drains the work still queued before the switch goes back, so that no job started on a
        // pool thread is left running while the mode changes or the base fixture is taken down.
        runUntilIdle();
        DispatchQueue::setGlobalJobsRunOnMainLoop(true);
        CameraTest::TearDown();
    }
};

TEST_F(RealThreadTest, TheCameraRecordsAndPreviewsFromPoolThreads) {
    auto camera = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset352x288, AVCaptureDevicePositionBack);
    camera->setFrameRate(20);
    auto crop = CropFilter::createWithCropRegion(CGRectMake(0, 0, 1, 0.75));
    auto preview = FramePreviewView::create(CGRectMake(0, 0, 100, 100));
    std::string path = sandboxHome() + "/threads.mov";
    auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(path), CGSizeMake(288, 288));
    writer->setShouldPassthroughAudio(true);
    camera->setAudioEncodingTarget(writer);
    camera->addTarget(preview);
    camera->addTarget(crop);
    crop->addTarget(writer);
    writer->startRecording();
    camera->startCameraCapture();
    // At 20 frames a second one is due every 0.05 s, so frame 19 falls at 0.95 s and frame 20 at
    // 1.00 s. Stopping at 0.97 s lies between the two and gives twenty frames.
    advance(0.97);  // frames 0 to 19
    camera->stopCameraCapture();
    std::shared_ptr<NSError> outcome;
    bool finished = false;
    // A null error means success, so outcome alone could not tell a good ending from a handler
    // that was never called; finished tells them apart.
    writer->finishRecordingWithCompletionHandler([&](const std::shared_ptr<NSError>& error) {
        outcome = error;
        finished = true;
    });
    runUntilIdle();
    ASSERT_TRUE(finished);
    EXPECT_EQ(outcome, nullptr);
    EXPECT_TRUE(preview->displayedImage());
    auto numbers = frameNumbers(readPictures(path));
    ASSERT_EQ(numbers.size(), 20u);
    // Each number equal to its place shows that no frame was lost, repeated or written out of
    // order between the queues.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(numbers[i], i);
    MediaFacts facts = factsOf(path);
    ASSERT_TRUE(facts.firstTrack(MediaKind::Audio));
}

TEST_F(RealThreadTest, SynchronisedEncodingHandsFramesAcrossThreadsWithoutLosingOne) {
    SampleMediaOptions options;
    options.width = 160;
    options.height = 120;
    options.durationSeconds = 3;
    options.framesPerSecond = 30;
    auto source = MovieSource::createWithURL(NSURL::fileURLWithPath(sample(options)));
    std::string path = sandboxHome() + "/synchronised.mov";
    auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(path), CGSizeMake(160, 120));
    source->enableSynchronizedEncodingUsingMovieWriter(writer);
    source->setAudioEncodingTarget(writer);
    source->addTarget(writer);
    // Atomic, so that the block may set it on a pool thread while the main thread reads it.
    std::atomic<bool> ended{false};
    writer->setCompletionBlock([&] { ended = true; });
    writer->startRecording();
    source->startProcessing();
    runUntilIdle();
    EXPECT_TRUE(ended.load());
    writer->finishRecording();
    runUntilIdle();
    EXPECT_EQ(writer->error(), nullptr);
    EXPECT_EQ(writer->droppedFrameCount(), 0);
    // 3 s at 30 frames a second makes 90 pictures, and the writer must have kept every one.
    EXPECT_EQ(readPictures(path).size(), 90u);
}

}  // namespace
