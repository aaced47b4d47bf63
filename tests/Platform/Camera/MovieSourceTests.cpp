/*
 * Plays movie files and compositions through a MovieSource and checks the pictures, times, sound,
 * errors and end signals that come out. The usual course is to build the graph, call
 * startProcessing, let runUntilIdle do the work and then inspect a sink or the written file. The
 * sample clips carry a number in each picture, so a test can tell which frame it got and not just
 * how many. The timeline test leaves out the source and pulls items straight from a
 * MovieFrameReader.
 */
#include "AVMediaFormat.h"
#include "AVMutableComposition.h"
#include "CameraTest.h"
#include "GaussianBlurFilter.h"
#include "ImageCodec.h"
#include "MovieSource.h"
#include "MovieWriter.h"
#include "NormalBlendFilter.h"
#include "PassThroughFilter.h"
#include "UIElementSource.h"
#include "UIImage.h"
#include "UIImageView.h"

namespace {

class MovieSourceTest : public CameraTest {
protected:
    // 2 s of 320 x 240 at 30 frames a second, with a tone.
    static SampleMediaOptions shortClip() {
        // Sixty frames in all, numbered 0 to 59. The counts expected in the tests below follow
        // from this: 60 for the whole clip, 30 for one second of it, 16 for the frames from 0 to
        // 0.5 s inclusive.
        SampleMediaOptions options;
        options.width = 320;
        options.height = 240;
        options.durationSeconds = 2;
        options.framesPerSecond = 30;
        return options;
    }
    std::string pathInSandbox(const std::string& name) { return sandboxHome() + "/" + name; }
};

TEST_F(MovieSourceTest, SynchronisedEncodingWritesEveryPictureWithTheWatermarkAndTheSound) {
    auto source = MovieSource::createWithURL(NSURL::fileURLWithPath(sample(shortClip())));
    auto blur = GaussianBlurFilter::create();
    auto blend = NormalBlendFilter::create();
    auto overlay = UIView::create(CGRectMake(0, 0, 320, 240));
    auto mark = UIImageView::create(CGRectMake(230, 180, 77, 44));  // clear of the frame code
    mark->setImage(UIImage::imageWithCGImage(picture(4, 4, [](int, int) -> std::array<std::uint8_t, 4> { return {0, 200, 0, 255}; })));
    overlay->addSubview(mark);
    auto element = UIElementSource::createWithView(overlay);
    std::string path = pathInSandbox("export.mov");
    auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(path), CGSizeMake(320, 240));
    writer->setShouldPassthroughAudio(true);
    // Connecting the sound gives the writer its audio track at once, before recording starts.
    source->setAudioEncodingTarget(writer);
    EXPECT_TRUE(writer->hasAudioTrack());
    // Takes the writer out of live mode. A live writer drops pictures when its queue is full; here
    // the source has to wait instead, which is what the dropped count of 0 relies on.
    source->enableSynchronizedEncodingUsingMovieWriter(writer);
    EXPECT_FALSE(writer->encodingLiveVideo());
    source->addTarget(blur);
    // Attached before the element, so the movie holds input 0 of the blend and its times become
    // the times of the result.
    blur->addTarget(blend);
    // The action holds the element weakly and so does not keep it alive; once the element is gone,
    // lock() gives null and the update is skipped.
    std::weak_ptr<UIElementSource> weakElement = element;
    // Runs after the blur's targets have the picture. For each frame the blend thus gets the movie
    // on input 0 first, and then the overlay drawn for the same time, which completes the pair.
    blur->setFrameProcessingCompletionBlock([weakElement](FrameOutput&, double time) {
        if (auto element = weakElement.lock()) element->updateWithTimestamp(time);
    });
    element->addTarget(blend);
    blend->addTarget(writer);

    bool completed = false;
    std::shared_ptr<NSError> outcome;
    // The end of the source runs this action, and the action finishes the file, so both happen
    // within the runUntilIdle below.
    writer->setCompletionBlock([&] {
        completed = true;
        writer->finishRecordingWithCompletionHandler([&](const std::shared_ptr<NSError>& error) { outcome = error; });
    });
    writer->startRecording();
    source->startProcessing();
    runUntilIdle();
    ASSERT_TRUE(completed);
    EXPECT_EQ(outcome, nullptr);
    EXPECT_EQ(source->progress(), 1);
    EXPECT_EQ(source->error(), nullptr);
    EXPECT_EQ(writer->droppedFrameCount(), 0) << "the source waits for the writer";

    auto pictures = readPictures(path);
    ASSERT_EQ(pictures.size(), 60u);
    auto numbers = frameNumbers(pictures);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(numbers[i], i);
    // Close to the middle of the mark, which spans x from 230 to 307 and y from 180 to 224. The
    // bounds are wide around its colour of 0, 200, 0, so encoding may shift the values a little.
    CGPixel inMark = pictures[30].image->pixelAt(268, 202);
    EXPECT_GT(inMark.green, 150);
    EXPECT_LT(inMark.red, 60);
    MediaFacts facts = factsOf(path);
    const MediaTrackFacts* sound = facts.firstTrack(MediaKind::Audio);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->codecName, "pcm_s16le");
    EXPECT_EQ(sound->channels, 2);
    EXPECT_NEAR(sound->durationSeconds, 2.0, 0.05);
}

// A target that, like a writer of a movie of `size`, shrinks what it gets.
class ShrinkingSink : public TestSink {
public:
    ShrinkingSink(int width, int height) : width_(width), height_(height) {}
    // Tells those upstream how large a picture is worth sending: 320 x 240 offered to a sink of
    // 160 x 120 gives 160 x 120.
    CGSize usefulInputSize(CGSize offered, int) const override {
        return ImageCodec::coveringSize(offered, width_, height_);
    }

private:
    int width_, height_;
};

TEST_F(MovieSourceTest, PicturesAreMadeNoLargerThanEveryTargetCanUse) {
    // The clip is 320 x 240; each graph ends in a sink that shrinks to 160 x 120.
    struct Case {
        const char* graph;
        std::function<void(MovieSource&, const std::shared_ptr<TestSink>&)> connect;
        CGSize expected;
    };
    // The first is expected where every target can do with less, the second where at least one
    // needs the picture at full size.
    auto half = CGSizeMake(160, 120), whole = CGSizeMake(320, 240);
    // Builds the same graph for any radius, so the two blur cases differ in that number alone.
    // With radius 0 the sink's smaller size gets through to the source. A radius of 3 pixels must
    // hold it back: on a picture of half the size, 3 pixels would blur twice as much of the scene.
    auto throughBlur = [](double radius) {
        return [radius](MovieSource& source, const std::shared_ptr<TestSink>& sink) {
            auto blur = GaussianBlurFilter::create();
            blur->setBlurRadiusInPixels(radius);
            auto blend = NormalBlendFilter::create();
            auto overlay = UIElementSource::createWithView(UIView::create(CGRectMake(0, 0, 320, 240)));
            source.addTarget(blur);
            blur->addTarget(blend);
            overlay->addTarget(blend);
            blend->addTarget(sink);
            // The overlay feeds the blend from the side and is in no target list reached from the
            // movie source. Capturing it by value keeps it alive after this function returns.
            blur->setFrameProcessingCompletionBlock(
                [overlay](FrameOutput&, double time) { overlay->updateWithTimestamp(time); });
        };
    };
    std::vector<Case> cases = {
        {"straight to the sink", [](MovieSource& source, const auto& sink) { source.addTarget(sink); }, half},
        {"through a pass-through filter",
         [](MovieSource& source, const auto& sink) {
             auto filter = PassThroughFilter::create();
             source.addTarget(filter);
             filter->addTarget(sink);
         },
         half},
        {"through no blur and a blend", throughBlur(0), half},
        {"through a blur, whose radius is in the picture's pixels", throughBlur(3), whole},
        {"beside a target that takes the picture as it is",
         [](MovieSource& source, const auto& sink) {
             source.addTarget(sink);
             // One target without a smaller wish is enough to keep the pictures at full size for
             // both.
             source.addTarget(std::make_shared<TestSink>());
         },
         whole},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.graph);
        auto source = MovieSource::createWithURL(NSURL::fileURLWithPath(sample(shortClip())));
        auto sink = std::make_shared<ShrinkingSink>(160, 120);
        test.connect(*source, sink);
        source->startProcessing();
        runUntilIdle();
        auto sizes = sink->sizes();
        ASSERT_FALSE(sizes.empty());
        // First and last are both checked, so the size has to be right from the very first picture
        // and not only after the graph has settled.
        EXPECT_EQ(sizes.front(), test.expected);
        EXPECT_EQ(sizes.back(), test.expected);
    }
}

TEST_F(MovieSourceTest, AtActualSpeedPicturesComeAtTheMoviesOwnPace) {
    auto source = MovieSource::createWithURL(NSURL::fileURLWithPath(sample(shortClip())));
    source->setPlayAtActualSpeed(true);
    auto sink = std::make_shared<TestSink>();
    source->addTarget(sink);
    source->startProcessing();
    // Runs what is due without moving the clock on, so only the picture for time 0 comes.
    runUntilIdle();
    EXPECT_EQ(sink->count(), 1u) << "the picture at time 0";
    // Frame 15 is due at exactly 15/30 = 0.5 s and counts too: frames 0 to 15 make sixteen. Half a
    // second of a clip of 2 s is a progress of 0.25.
    advance(0.5);
    EXPECT_EQ(sink->count(), 16u);
    EXPECT_NEAR(source->progress(), 0.25, 0.02);
    // Stopping early still sends the end to the targets, and the second that follows must bring no
    // more pictures.
    source->endProcessing();
    EXPECT_EQ(sink->ends.load(), 1);
    advance(1);
    EXPECT_EQ(sink->count(), 16u) << "ended: nothing more";

    auto fast = MovieSource::createWithURL(NSURL::fileURLWithPath(sample(shortClip())));
    auto all = std::make_shared<TestSink>();
    fast->addTarget(all);
    fast->startProcessing();
    runUntilIdle();
    EXPECT_EQ(all->count(), 60u) << "without actual speed, as fast as it reads";
    EXPECT_EQ(all->ends.load(), 1);
}

TEST_F(MovieSourceTest, AMovieThatCannotBeReadFailsTheSourceAndItsWriter) {
    auto clip = readBytes(sample(shortClip()));
    std::vector<NamedBytes> files = unreadableFiles(clip);
    files.push_back({"truncated.mp4", {clip.begin(), clip.begin() + clip.size() / 2}});
    files.push_back({"missing.mp4", {}});
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // The entry for the missing file has no bytes and writes nothing; its name only selects a
        // path where no file exists.
        std::string path = file.name == "missing.mp4" ? pathInSandbox("not-there.mp4") : writeFile(file.name, file.bytes);
        auto source = MovieSource::createWithURL(NSURL::fileURLWithPath(path));
        auto writer = MovieWriter::createWithMovieURL(NSURL::fileURLWithPath(pathInSandbox("out.mov")), CGSizeMake(320, 240));
        auto sink = std::make_shared<TestSink>();
        source->addTarget(sink);
        source->addTarget(writer);
        source->setAudioEncodingTarget(writer);
        source->enableSynchronizedEncodingUsingMovieWriter(writer);
        std::vector<std::shared_ptr<NSError>> failures;
        // Collected in a list rather than a single variable, so that a failure reported twice
        // would be noticed.
        source->setFailureBlock([&](const std::shared_ptr<NSError>& error) { failures.push_back(error); });
        int completions = 0;
        writer->setCompletionBlock([&] { ++completions; });
        writer->startRecording();
        source->startProcessing();
        runUntilIdle();
        ASSERT_EQ(failures.size(), 1u);
        // These pointers compare by address: source, writer and failure block must share one error
        // object, not just equal texts.
        EXPECT_EQ(source->error(), failures[0]);
        EXPECT_EQ(writer->error(), failures[0]) << "the writer fails with the source's error";
        EXPECT_EQ(completions, 1);
        // A failure also ends the stream, so targets further down are not left waiting for more.
        EXPECT_EQ(sink->ends.load(), 1);
        writer->finishRecording();
        runUntilIdle();
    }
}

TEST_F(MovieSourceTest, ACompositionIsReadFromItsSourceFileStretchByStretch) {
    // The trim screen's cut: [0.5 s, 1.5 s) of a clip, at time zero.
    auto clip = AVAsset::assetWithURL(NSURL::fileURLWithPath(sample(shortClip())));
    auto composition = AVMutableComposition::composition();
    auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    std::shared_ptr<NSError> error;
    // The range is given as start and duration. In units of 1/600 s both are exact, 300 and 600,
    // and the cut holds frames 15 to 44 of the clip, thirty in all.
    ASSERT_TRUE(video->insertTimeRange(CMTimeRangeMake(CMTimeMakeWithSeconds(0.5, 600), CMTimeMakeWithSeconds(1, 600)),
                                       clip->firstTrackWithMediaType(AVMediaTypeVideo), kCMTimeZero, &error));
    auto source = MovieSource::createWithAsset(composition);
    auto sink = std::make_shared<TestSink>();
    source->addTarget(sink);
    source->startProcessing();
    runUntilIdle();
    EXPECT_EQ(source->error(), nullptr);
    auto frames = sink->frames();
    ASSERT_EQ(frames.size(), 30u);
    EXPECT_EQ(frames.front().time, 0);
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*frames.front().image), 15) << "the cut starts half a second in";
    EXPECT_EQ(SampleFrameCode::readFrameNumber(*frames.back().image), 44);
    // Times count from the start of the composition: frame 44 lies at 44/30 s in the file, and
    // taking off the 0.5 s cut away leaves 29/30.
    EXPECT_NEAR(frames.back().time, 29 / 30.0, 1e-6);
    EXPECT_EQ(sink->ends.load(), 1);

    auto empty = MovieSource::createWithAsset(AVMutableComposition::composition());
    empty->startProcessing();
    runUntilIdle();
    EXPECT_NE(empty->error(), nullptr) << "a composition of nothing fails the source";
}

TEST_F(MovieSourceTest, StretchesOfSeveralFilesFollowOneAnotherOnTheTimeline) {
    // The shape of an edited movie: the second half-second of one clip, then
    // the first of another, and sound with a gap of silence.
    std::string first = sample(shortClip());
    SampleMediaOptions otherOptions = shortClip();
    otherOptions.background = {150, 40, 40};
    std::string second = sample(otherOptions);
    MovieTimeline timeline;
    // The last three numbers of an entry act as start in the file, length and place on the
    // timeline. The first entry takes 0.5 to 1.0 s of its file and shows it at 0.
    timeline.video = {
        {NSURL::fileURLWithPath(first), 0, 0.5, 0.5, 0, false, false},
        {NSURL::fileURLWithPath(second), 0, 0, 0.5, 0.5, false, false},
    };
    // The three stretches meet at 0.5 and 0.75 s and end at 1.0. The middle one names no file and
    // stands for the silence.
    timeline.audio = {
        {NSURL::fileURLWithPath(first), 0, 0.5, 0.5, 0, false, false},
        {NSURL(), 0, 0, 0.25, 0.5, true, false},
        {NSURL::fileURLWithPath(second), 0, 0, 0.25, 0.75, false, false},
    };
    timeline.durationSeconds = 1;
    MovieFrameReader reader(timeline, MediaLimits{}, true);
    std::vector<std::pair<double, std::int64_t>> pictures;
    double soundCovered = 0, silentFrom = -1;
    VideoFrame picture;
    AudioSampleBuffer sound;
    std::shared_ptr<NSError> error;
    // Each call fills either the picture or the sound, and the returned item says which. Both the
    // end and a failure leave the loop through the default case, so the error is checked
    // afterwards.
    for (bool going = true; going;) {
        switch (reader.next(picture, sound, &error)) {
        case MovieFrameReader::Item::Picture:
            EXPECT_LE(picture.time, soundCovered + 0.1) << "sound comes along with the pictures";
            // A picture whose number cannot be read is entered as -1, which matches none of the
            // expected frames.
            pictures.emplace_back(picture.time, SampleFrameCode::readFrameNumber(*picture.image).value_or(-1));
            break;
        case MovieFrameReader::Item::Sound:
            EXPECT_NEAR(sound.time, soundCovered, 0.03) << "the sound runs on without holes";
            // Only the first buffer made up entirely of zeros counts, and -1 means none was found
            // yet. A buffer holding both tone and silence is passed over, hence the tolerance on
            // the 0.5 s expected below.
            if (silentFrom < 0 && std::all_of(sound.samples.begin(), sound.samples.end(), [](std::int16_t s) { return s == 0; }))
                silentFrom = sound.time;
            // The end of this buffer is where the next one has to begin.
            soundCovered = sound.time + sound.durationSeconds();
            break;
        default: going = false;
        }
    }
    EXPECT_EQ(error, nullptr);
    ASSERT_EQ(pictures.size(), 30u);
    EXPECT_EQ(pictures[0], std::make_pair(0.0, std::int64_t(15))) << "frame 15 of the first clip is shown at 0.5 s";
    EXPECT_NEAR(pictures[14].first, 14 / 30.0, 1e-6);
    // The join lies between pictures 14 and 15: frame 29 ends the first clip's stretch, and frame
    // 0 of the second clip follows at 0.5 s.
    EXPECT_EQ(pictures[14].second, 29);
    EXPECT_EQ(pictures[15], std::make_pair(0.5, std::int64_t(0)));
    EXPECT_EQ(pictures[29].second, 14);
    EXPECT_NEAR(silentFrom, 0.5, 0.03);
    EXPECT_NEAR(soundCovered, 1.0, 0.03);
}

}  // namespace
