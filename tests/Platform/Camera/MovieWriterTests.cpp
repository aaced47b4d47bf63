/*
 * Records movies with a MovieWriter and checks them mostly by reading the files back. Pictures
 * come from a camera or are pushed by hand; a recording is started, fed and then finished, and its
 * file is read only after the finish handler has reported. The writer works on a queue of its own,
 * so tests let it run between pictures, or hold it back on purpose to fill it. Others check the
 * picture size it asks for and how it reports failures.
 */
#include <cmath>

#include "AVMediaFormat.h"
#include "AVVideoSettings.h"
#include "CameraTest.h"
#include "ClassRegistry.h"
#include "CropFilter.h"
#include "DisplayMatrix.h"
#include "Microphone.h"
#include "MovieWriter.h"
#include "VideoCamera.h"

namespace {

class MovieWriterTest : public CameraTest {
protected:
    std::string pathInSandbox(const std::string& name) { return sandboxHome() + "/" + name; }

    static Json recorderSettings(int width, int height) {
        return Json{{AVVideoCodecKey, AVVideoCodecH264},
                    {AVVideoWidthKey, width},
                    {AVVideoHeightKey, height},
                    {AVVideoCompressionPropertiesKey, {{AVVideoAverageBitRateKey, 1048576}}}};
    }

    // Finishes the writer and answers the error its handler got.
    std::shared_ptr<NSError> finish(const MovieWriterPtr& writer) {
        // Checked after the queues have run, because a handler that never ran would otherwise look
        // like success: the outcome would still be null.
        bool called = false;
        std::shared_ptr<NSError> outcome;
        writer->finishRecordingWithCompletionHandler([&](const std::shared_ptr<NSError>& error) {
            called = true;
            outcome = error;
        });
        runUntilIdle();
        EXPECT_TRUE(called);
        return outcome;
    }

    // Sends `count` pictures of 48 x 64 a twentieth of a second apart, each
    // written before the next comes (as a camera's would be).
    void sendPictures(const std::shared_ptr<TestSource>& source, int count, double start = 0) {
        for (int i = 0; i < count; ++i) {
            source->push(pattern48x64(), start + i * 0.05);
            // Without this the writer's queue could fill up, and a live writer then drops
            // pictures, which would upset the counts.
            runUntilIdle();
        }
    }
};

TEST_F(MovieWriterTest, TheRecordingPathWritesASquareMovieWithTheMicrophonesSoundAsItCame) {
    auto camera = VideoCamera::createWithSessionPreset(AVCaptureSessionPreset640x480, AVCaptureDevicePositionBack);
    camera->setFrameRate(20);
    auto look = ClassRegistry::createAs<FrameFilter>("Look06");
    // Full width and three quarters of the height: a picture of 480 x 640 becomes 480 x 480, the
    // size of the movie.
    auto crop = CropFilter::createWithCropRegion(CGRectMake(0, 0, 1, 0.75));
    std::string path = pathInSandbox("segment.mov");
    auto writer = MovieWriter::createWithMovieURLFileType(NSURL::fileURLWithPath(path), CGSizeMake(480, 480),
                                                          AVFileTypeQuickTimeMovie, recorderSettings(480, 480));
    writer->setShouldPassthroughAudio(true);
    camera->setAudioEncodingTarget(writer);
    camera->addTarget(look);
    look->addTarget(crop);
    crop->addTarget(writer);
    camera->startCameraCapture();
    advance(0.12);  // frames 0 to 2 before recording
    writer->startRecording();
    EXPECT_TRUE(writer->isRecording());
    advance(1.0);  // frames 3 to 22 (at 1.1 s)
    // Measured from the first recorded frame at 0.15 s to the last at 1.10 s. The time the last
    // frame stays on screen is not included; the video track in the file does include it and so
    // lasts 1.0 s.
    EXPECT_NEAR(writer->duration(), 0.95, 1e-9);
    camera->stopCameraCapture();
    EXPECT_EQ(finish(writer), nullptr);
    EXPECT_EQ(writer->droppedFrameCount(), 0);

    MediaFacts facts = factsOf(path);
    const MediaTrackFacts* video = facts.firstTrack(MediaKind::Video);
    const MediaTrackFacts* sound = facts.firstTrack(MediaKind::Audio);
    ASSERT_TRUE(video && sound);
    EXPECT_EQ(video->codecName, "h264");
    EXPECT_EQ(video->naturalSize.width, 480);
    EXPECT_EQ(video->naturalSize.height, 480);
    EXPECT_NEAR(video->nominalFrameRate, 20, 0.01);
    EXPECT_NEAR(video->durationSeconds, 1.0, 1e-3);
    EXPECT_EQ(sound->codecName, "pcm_s16le");
    EXPECT_EQ(sound->sampleRate, 44100);
    EXPECT_EQ(sound->channels, 1);
    EXPECT_NEAR(sound->durationSeconds, 0.95, 0.01);

    auto pictures = readPictures(path);
    ASSERT_EQ(pictures.size(), 20u);
    auto numbers = frameNumbers(pictures);
    // The movie's clock starts with its first picture: camera frame 3, taken at 0.15 s, is stored
    // at time 0.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(numbers[i], 3 + i) << "picture " << i;
        EXPECT_NEAR(pictures[i].time, i * 0.05, 1e-4);
    }

    // The samples are the microphone's, from the first recorded frame's time on.
    auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    std::shared_ptr<NSError> error;
    auto reader = MediaTrackReader::open(*asset, MediaKind::Audio, 0, &error);
    ASSERT_TRUE(reader);
    auto frame = reader->next(nullptr, &error);
    ASSERT_TRUE(frame);
    std::vector<std::int16_t> heard(64);
    // Frame 3 came at 0.15 s, which is sample 6615 at 44100 a second. Rounding guards against a
    // product that lands just below the whole number. The tone can be read from any position, so
    // the expected samples are simply produced again.
    auto firstSample = std::llround(0.15 * 44100);
    Microphone::tone()->read(firstSample, 64, heard.data());
    // The track is mono with 16-bit samples, so the decoded frame can be compared value by value,
    // with no channels to separate.
    auto* stored = reinterpret_cast<const std::int16_t*>(frame->data[0]);
    EXPECT_EQ(std::vector<std::int16_t>(stored, stored + 64), heard);
}

TEST_F(MovieWriterTest, TheTransformIsStoredAsTheTracksDisplayMatrix) {
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        std::string path = pathInSandbox("turned" + std::to_string(turns) + ".mov");
        auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(path), CGSizeMake(48, 64));
        // The shift depends on the picture size as well as on the turn. It is compared below too,
        // since a correct angle with a wrong shift would move the picture out of view.
        CGAffineTransform transform = DisplayMatrix::transformForQuarterTurns(turns, CGSizeMake(48, 64));
        writer->setTransform(transform);
        auto source = TestSource::create();
        source->addTarget(writer);
        writer->startRecording();
        sendPictures(source, 5);
        ASSERT_EQ(finish(writer), nullptr);
        auto tracks = AVAsset::assetWithURL(NSURL::fileURLWithPath(path))->tracksWithMediaType(AVMediaTypeVideo);
        ASSERT_EQ(tracks.size(), 1u);
        CGAffineTransform stored = tracks[0]->preferredTransform();
        EXPECT_EQ(DisplayMatrix::quarterTurns(stored), turns);
        EXPECT_NEAR(stored.tx, transform.tx, 1e-3);
        EXPECT_NEAR(stored.ty, transform.ty, 1e-3);
    }
}

TEST_F(MovieWriterTest, ALargerPictureThanJustCoversTheMovieIsOfNoUse) {
    auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(pathInSandbox("small.mov")), CGSizeMake(640, 360));
    struct Case {
        CGSize offered, useful;
    };
    // The larger of the two ratios decides. For 1080 x 1920 these are 640/1080 = 0.593 and
    // 360/1920 = 0.188, so the height becomes 1137.8, rounded to 1138. For 320 x 240 the larger
    // ratio is 2, and the size stays as offered.
    for (const Case& test : std::vector<Case>{
             {CGSizeMake(1920, 1080), CGSizeMake(640, 360)},
             {CGSizeMake(1440, 1080), CGSizeMake(640, 480)},  // shape kept: the width still covers 640
             {CGSizeMake(1080, 1920), CGSizeMake(640, 1138)},
             {CGSizeMake(320, 240), CGSizeMake(320, 240)},  // never enlarged
         }) {
        EXPECT_EQ(writer->usefulInputSize(test.offered, 0), test.useful)
            << test.offered.width << " x " << test.offered.height;
    }
}

TEST_F(MovieWriterTest, AnMPEG4FileTakesTheSoundAsAAC) {
    std::string path = pathInSandbox("movie.mp4");
    auto writer = MovieWriter::createWithMovieURLFileType(NSURL::fileURLWithPath(path), CGSizeMake(48, 64),
                                                          AVFileTypeMPEG4, Json::object());
    writer->setShouldPassthroughAudio(true);
    // No camera or movie source is connected to announce the sound, so the test declares the track
    // itself: 44100 samples a second, one channel.
    writer->setHasAudioTrack(true, 44100, 1);
    auto source = TestSource::create();
    source->addTarget(writer);
    writer->startRecording();
    source->push(pattern48x64(), 0);  // the first picture starts the movie's clock
    for (int i = 0; i < 20; ++i) {
        AudioSampleBuffer sound;
        sound.time = i * 0.05;
        // 2205 samples are 0.05 s at 44100 a second, the distance between two pictures. Twenty
        // buffers fill one second, and reading from i * 2205 keeps the tone unbroken.
        sound.samples.resize(2205);
        Microphone::tone()->read(i * 2205, 2205, sound.samples.data());
        FrameProcessing::runSynchronously([&] { writer->processAudioBuffer(sound); });
        // The first picture was sent before the loop, so nineteen more make twenty.
        if (i + 1 < 20) source->push(pattern48x64(), (i + 1) * 0.05);
        runUntilIdle();
    }
    ASSERT_EQ(finish(writer), nullptr);
    MediaFacts facts = factsOf(path);
    ASSERT_TRUE(facts.firstTrack(MediaKind::Audio));
    EXPECT_EQ(facts.firstTrack(MediaKind::Audio)->codecName, "aac");
    // AAC stores sound in packets of 1024 samples, about 0.023 s each, so the length need not come
    // out at exactly one second.
    EXPECT_NEAR(facts.firstTrack(MediaKind::Audio)->durationSeconds, 1.0, 0.05);
    EXPECT_EQ(readPictures(path).size(), 20u);
}

TEST_F(MovieWriterTest, AFullQueueDropsLiveFramesAndTellsWhenThereIsRoomAgain) {
    std::string path = pathInSandbox("bounded.mov");
    auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(path), CGSizeMake(48, 64));
    int readyCalls = 0;
    writer->setReadyForMoreFramesHandler([&] { ++readyCalls; });
    auto source = TestSource::create();
    source->addTarget(writer);
    writer->startRecording();
    // Twenty frames inside one block of the processing queue: the writer's
    // queue cannot run in between.
    FrameProcessing::runSynchronously([&] {
        for (int i = 0; i < 20; ++i) source->push(pattern48x64(), i * 0.05);
        EXPECT_FALSE(writer->isReadyForMoreFrames());
    });
    runUntilIdle();
    EXPECT_TRUE(writer->isReadyForMoreFrames());
    // Each queued picture that gets written frees a place and brings one call; the dropped ones
    // bring none.
    EXPECT_EQ(readyCalls, MovieWriter::kMaximumQueuedFrames);
    EXPECT_EQ(writer->droppedFrameCount(), 20 - MovieWriter::kMaximumQueuedFrames);
    ASSERT_EQ(finish(writer), nullptr);
    EXPECT_EQ(readPictures(path).size(), std::size_t(MovieWriter::kMaximumQueuedFrames));
}

TEST_F(MovieWriterTest, FailuresAreAlwaysReported) {
    struct Case {
        const char* what;
        std::string path;
        Json settings;
        // True where startRecording already knows of the error. A full disk shows only once data
        // is written.
        bool failsAtStart;
    };
    // On Linux, /dev/full can be opened like a file, but every write to it fails for lack of
    // space.
    std::vector<Case> cases{
        {"a missing folder", pathInSandbox("no/such/folder/movie.mov"), Json::object(), true},
        {"another codec", pathInSandbox("hevc.mov"), Json{{AVVideoCodecKey, "hvc1"}}, true},
        {"a full disk", "/dev/full", Json::object(), false},
    };
    // Hashing the coordinates gives a picture without any pattern, which hardly compresses, and
    // the same one on every run. The products may exceed 32 bits; unsigned arithmetic wraps
    // around, which does no harm here.
    auto noise = picture(480, 480, [](int x, int y) -> std::array<std::uint8_t, 4> {
        std::uint32_t hash = (x * 2654435761u) ^ (y * 40503u + 0x9E3779B9u);
        hash ^= hash >> 13;
        return {std::uint8_t(hash), std::uint8_t(hash >> 8), std::uint8_t(hash >> 16), 255};
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto writer = MovieWriter::createWithMovieURLFileType(NSURL::fileURLWithPath(c.path), CGSizeMake(480, 480),
                                                              AVFileTypeQuickTimeMovie, c.settings);
        std::vector<std::shared_ptr<NSError>> failures;
        int completions = 0;
        writer->setFailureBlock([&](const std::shared_ptr<NSError>& error) { failures.push_back(error); });
        writer->setCompletionBlock([&] { ++completions; });
        auto source = TestSource::create();
        source->addTarget(writer);
        writer->startRecording();
        if (c.failsAtStart) {
            EXPECT_NE(writer->error(), nullptr) << "known at once";
        }
        // Noise: its first picture alone overflows the file's write buffer.
        for (int i = 0; i < 4; ++i) {
            source->push(noise, i * 0.05);
            runUntilIdle();
        }
        // Arrives after the writer has already failed, and must not make the completion action run
        // a second time.
        source->end();
        auto outcome = finish(writer);
        EXPECT_NE(outcome, nullptr);
        // The finish handler, the writer and the failure block must all give the same error
        // object.
        EXPECT_EQ(writer->error(), outcome);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], outcome);
        EXPECT_EQ(completions, 1) << "the completion runs once, failure or end";
        EXPECT_FALSE(writer->isRecording());
    }

    // The handler has to run even here, with an error; the helper itself checks that it was
    // called.
    auto unstarted = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(pathInSandbox("never.mov")), CGSizeMake(48, 64));
    EXPECT_NE(finish(unstarted), nullptr) << "finishing what never started is no success";
}

}  // namespace
