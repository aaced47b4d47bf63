/*
 * Builds compositions from generated takes and checks them from several sides: their segments, the
 * frames an image generator reads from them, and playback. Source tracks are inserted at given
 * times into a mutable track, which splits, shifts or leaves a gap as needed. The frame number
 * coded into each sample picture then shows which piece is seen at a given time. A source asset
 * has to stay alive while its tracks are inserted, because tracks refer to it only weakly. Refused
 * insertions, unreadable files and the saved photos check are covered as well.
 */
#include <string>
#include <vector>

#include "AVAssetImageGenerator.h"
#include "AVError.h"
#include "EditingTest.h"
#include "PlaybackTest.h"
#include "SampleFrameCode.h"
#include "SavedPhotosCompatibility.h"

namespace {

class CompositionTest : public EditingTest {
protected:
    // The frame number of the picture a composition shows at `seconds`.
    static std::int64_t frameShownAt(AVAssetImageGenerator& generator, double seconds) {
        std::shared_ptr<NSError> error;
        // Times are rounded to 1/600 s, on which the frame times at 10, 20 and 30 frames a second
        // fall exactly.
        auto image = generator.copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), nullptr, &error);
        EXPECT_NE(image, nullptr) << seconds << ": " << (error ? error->localizedDescription() : "");
        // Negative results cannot be mistaken for a frame: -1 means there was no image, -2 an
        // image whose frame code could not be read.
        return image ? SampleFrameCode::readFrameNumber(*image).value_or(-2) : -1;
    }

    // With both tolerances at zero the generator must return the picture at the very time asked
    // for; otherwise it may choose a nearby one, and the frame numbers below would not be
    // dependable.
    static std::shared_ptr<AVAssetImageGenerator> exactGenerator(const AVAssetPtr& asset) {
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
        generator->requestedTimeToleranceBefore = kCMTimeZero;
        generator->requestedTimeToleranceAfter = kCMTimeZero;
        return generator;
    }

    // Takes a start and a length, not an end: seconds(0.5, 0.5) covers 0.5 s to 1 s. Negative and
    // zero values pass through unchecked, which the refusal cases below make use of.
    static CMTimeRange seconds(double start, double length) {
        return CMTimeRangeMake(CMTimeMakeWithSeconds(start, 600), CMTimeMakeWithSeconds(length, 600));
    }
};

TEST_F(CompositionTest, AnAssetAnswersItsFirstAndLastTrackOfAKindAndTracksKnowTheirAsset) {
    auto asset = assetAt(sample(portraitClip()));
    auto video = asset->firstTrackWithMediaType(AVMediaTypeVideo);
    ASSERT_NE(video, nullptr);
    // The pointers themselves are compared, so the asset must hand out the same track object each
    // time.
    EXPECT_EQ(video, asset->lastTrackWithMediaType(AVMediaTypeVideo)) << "one picture track";
    EXPECT_EQ(video->asset(), asset);

    auto silent = assetAt(take(1, false));
    EXPECT_NE(silent->lastTrackWithMediaType(AVMediaTypeVideo), nullptr);
    EXPECT_EQ(silent->firstTrackWithMediaType(AVMediaTypeAudio), nullptr);
    EXPECT_EQ(silent->lastTrackWithMediaType(AVMediaTypeAudio), nullptr);

    // The weak pointer shows whether the track secretly holds its asset. Once the only strong
    // reference is dropped the track survives, but its asset() turns null.
    std::weak_ptr<AVAsset> gone = asset;
    asset.reset();
    EXPECT_TRUE(gone.expired()) << "a track does not keep its asset alive";
    EXPECT_EQ(video->asset(), nullptr);
}

TEST_F(CompositionTest, InsertionsSplitAndShiftWhatFollowsAndTheCompositionShowsAsOneMovie) {
    // The takes differ in length, colour and frame rate, so a wrong piece shows up as a wrong
    // frame number or a wrong source file.
    auto a = assetAt(take(2, true, 0));
    auto b = assetAt(take(1, true, 1));
    auto c = assetAt(take(1, true, 2, 10));  // ten frames a second tell it apart
    auto composition = AVMutableComposition::composition();
    auto track = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(composition->duration(), kCMTimeZero);
    std::shared_ptr<NSError> error;
    ASSERT_TRUE(track->insertTimeRange(seconds(0, 2), a->firstTrackWithMediaType(AVMediaTypeVideo), kCMTimeZero, &error));
    ASSERT_TRUE(track->insertTimeRange(seconds(0, 1), b->firstTrackWithMediaType(AVMediaTypeVideo), CMTimeMake(2, 1), &error));
    // Into the middle of the first stretch: its second half moves on.
    ASSERT_TRUE(track->insertTimeRange(seconds(0, 1), c->firstTrackWithMediaType(AVMediaTypeVideo), CMTimeMake(1, 1), &error));
    // Past the end: a gap, which holds the picture before it.
    ASSERT_TRUE(track->insertTimeRange(seconds(0.5, 0.5), b->firstTrackWithMediaType(AVMediaTypeVideo), CMTimeMake(5, 1), &error));
    // After the first two insertions a fills 0-2 s and b 2-3 s. Putting c at 1 s splits a and
    // pushes the rest on by a second, for an end at 4 s. The last piece starts at 5 s and lasts
    // 0.5 s, which gives 5.5 s with the gap from 4 to 5 s.
    EXPECT_NEAR(CMTimeGetSeconds(composition->duration()), 5.5, 1e-3);
    EXPECT_EQ(track->naturalSize(), CGSizeMake(480, 480)) << "the first picture's shape";
    EXPECT_NEAR(CMTimeGetSeconds(track->timeRange().duration), 5.5, 1e-3);
    EXPECT_EQ(composition->tracks().size(), 1u);
    EXPECT_EQ(composition->firstTrackWithMediaType(AVMediaTypeVideo), track);
    EXPECT_TRUE(composition->isPlayable());

    // Readers that go file by file see the same pieces, the gap as an empty one.
    struct Piece {
        AVAssetPtr source;  // null: empty
        double from, at, length;
    };
    // An ASSERT in this lambda leaves only the lambda. A wrong number of pieces is recorded and
    // the indexing below is skipped, but the test itself carries on.
    auto expectPieces = [](const AVMutableCompositionTrackPtr& of, const std::vector<Piece>& expected) {
        auto segments = of->segments();
        ASSERT_EQ(segments.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            const auto& segment = segments[i];
            const auto& mapping = segment.timeMapping;
            EXPECT_EQ(segment.empty, expected[i].source == nullptr);
            EXPECT_NEAR(CMTimeGetSeconds(mapping.target.start), expected[i].at, 1e-3);
            EXPECT_NEAR(CMTimeGetSeconds(mapping.target.duration), expected[i].length, 1e-3);
            // A gap has a place and a length but no source, so the remaining checks do not apply
            // to it.
            if (!expected[i].source) continue;
            EXPECT_EQ(segment.sourceURL, expected[i].source->URL());
            EXPECT_EQ(segment.sourceTrackID, expected[i].source->firstTrackWithMediaType(AVMediaTypeVideo)->trackID());
            EXPECT_NEAR(CMTimeGetSeconds(mapping.source.start), expected[i].from, 1e-3);
        }
    };
    // Each entry gives the source, the start within it, the place in the composition and the
    // length. {a, 1, 2, 1} is a's second half, split off at 1 s and now shown from 2 s.
    expectPieces(track, {{a, 0, 0, 1}, {c, 0, 1, 1}, {a, 1, 2, 1}, {b, 0, 3, 1}, {nullptr, 0, 4, 1}, {b, 0.5, 5, 0.5}});

    auto generator = exactGenerator(composition);
    // The expected frame is (time - place + start in source) x frame rate. At 1.5 s c has run 0.5
    // s at 10 a second, giving 5; at 5.2 s b is at 0.2 + 0.5 = 0.7 s at 20 a second, giving 14.
    EXPECT_EQ(frameShownAt(*generator, 0.5), 10) << "the first second of a";
    EXPECT_EQ(frameShownAt(*generator, 1.5), 5) << "c, inserted at 1 s";
    EXPECT_EQ(frameShownAt(*generator, 2.5), 30) << "a's second second, moved on";
    EXPECT_EQ(frameShownAt(*generator, 3.5), 10) << "b, moved on";
    // b has 20 frames, numbered 0 to 19, and nothing new is shown until the next piece at 5 s.
    EXPECT_EQ(frameShownAt(*generator, 4.5), 19) << "b's last picture held over the gap";
    EXPECT_EQ(frameShownAt(*generator, 5.2), 14) << "b from 0.5 s";

    // A stretch of one composition inserted into another keeps its pieces.
    auto outer = AVMutableComposition::composition();
    auto outerTrack = outer->addMutableTrackWithMediaType(AVMediaTypeVideo);
    // The stretch from 2 to 4 s of the inner track spans a's second half and the whole of b.
    ASSERT_TRUE(outerTrack->insertTimeRange(seconds(2, 2), track, kCMTimeZero, &error));
    EXPECT_NEAR(CMTimeGetSeconds(outer->duration()), 2, 1e-3);
    // The pieces name the original files and times within them, not the inner composition: a from
    // 1 s at place 0, then b from 0 at place 1 s.
    expectPieces(outerTrack, {{a, 1, 0, 1}, {b, 0, 1, 1}});
    auto outerGenerator = exactGenerator(outer);
    EXPECT_EQ(frameShownAt(*outerGenerator, 0.5), 30);
    EXPECT_EQ(frameShownAt(*outerGenerator, 1.5), 10);
}

TEST_F(CompositionTest, AnInsertionThatCannotBeMadeSaysWhyAndChangesNothing) {
    auto clip = assetAt(take(2));
    auto video = clip->firstTrackWithMediaType(AVMediaTypeVideo);
    auto sound = clip->firstTrackWithMediaType(AVMediaTypeAudio);
    auto composition = AVMutableComposition::composition();
    // The track starts empty and stays so throughout, which lets a duration of zero prove after
    // each refusal that nothing was inserted.
    auto track = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);

    // One insertion that must be refused; the name is streamed into each check to tell which case
    // failed.
    struct Case {
        const char* name;
        CMTimeRange range;
        AVAssetTrackPtr source;
        CMTime at;
    };
    // The clip is 2 s long, so seconds(1, 5) starts inside it but ends at 6 s, while seconds(3, 1)
    // lies wholly beyond it. The cases hold tracks, which do not keep the clip alive, so clip must
    // not be released before the loop is done.
    const Case cases[] = {
        {"no source track (a file that could not be read)", seconds(0, 1), nullptr, kCMTimeZero},
        {"sound into a picture track", seconds(0, 1), sound, kCMTimeZero},
        {"an empty range", seconds(1, 0), video, kCMTimeZero},
        {"a range before the start", seconds(-1, 1), video, kCMTimeZero},
        {"a range past the end", seconds(1, 5), video, kCMTimeZero},
        {"a range after the end", seconds(3, 1), video, kCMTimeZero},
        {"a range that is no time", CMTimeRangeMake(kCMTimeInvalid, CMTimeMake(1, 1)), video, kCMTimeZero},
        {"an endless range", CMTimeRangeMake(kCMTimeZero, kCMTimePositiveInfinity), video, kCMTimeZero},
        {"a place that is no time", seconds(0, 1), video, kCMTimeIndefinite},
        {"a place two days on", seconds(0, 1), video, CMTimeMake(2 * 86400, 1)},
    };
    for (const auto& c : cases) {
        std::shared_ptr<NSError> error;
        EXPECT_FALSE(track->insertTimeRange(c.range, c.source, c.at, &error)) << c.name;
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->code(), AVErrorInvalidSourceMedia) << c.name;
        // The error code is the same for each case, so the failure reason is what has to tell a
        // caller more.
        EXPECT_FALSE(error->userInfoText(NSLocalizedFailureReasonKey).empty()) << c.name;
        EXPECT_EQ(composition->duration(), kCMTimeZero) << c.name;
    }

    // The files a take might be that cannot be read have no tracks to insert.
    for (const auto& file : unreadableFiles(readBytes(take(1)))) {
        auto unreadable = assetAt(writeFile(file.name, file.bytes));
        // The null track found here is what the first case above passes in, so a file that cannot
        // be read ends in a reported refusal.
        EXPECT_EQ(unreadable->lastTrackWithMediaType(AVMediaTypeVideo), nullptr) << file.name;
        EXPECT_EQ(CMTimeGetSeconds(unreadable->duration()), 0) << file.name;
    }

    // A track whose asset is gone has nothing to insert.
    clip.reset();
    std::shared_ptr<NSError> error;
    // The range lies within the 2 s clip and the track object is still held, so the released asset
    // is the only thing left to refuse.
    EXPECT_FALSE(track->insertTimeRange(seconds(0, 1), video, kCMTimeZero, &error));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(composition->duration(), kCMTimeZero);

    // Only picture and sound tracks, and each track ID once.
    EXPECT_EQ(composition->addMutableTrackWithMediaType("text"), nullptr);
    // The ID belongs to the picture track. It is refused even for the other media type, since IDs
    // are unique across the whole composition.
    EXPECT_EQ(composition->addMutableTrackWithMediaType(AVMediaTypeAudio, track->trackID()), nullptr);
    EXPECT_NE(composition->addMutableTrackWithMediaType(AVMediaTypeAudio), nullptr);
    // One picture track and one sound track: the two refused additions left nothing behind.
    EXPECT_EQ(composition->tracks().size(), 2u);
}

TEST_F(CompositionTest, OnlyReadableFilesWithH264PicturesGoToTheSavedPhotos) {
    // This take carries PCM sound, which does not count against it; the answer turns on the
    // pictures.
    EXPECT_TRUE(videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(take(1))));
    EXPECT_TRUE(videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(sample(portraitClip()))));
    EXPECT_FALSE(videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(songOfOneTone(1, kSongTone))))
        << "no pictures";
    EXPECT_FALSE(videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(sandboxHome() + "/missing.mp4")));
    for (const auto& file : unreadableFiles(readBytes(take(1)))) {
        EXPECT_FALSE(videoAtPathIsCompatibleWithSavedPhotosAlbum(NSURL::fileURLWithPath(writeFile(file.name, file.bytes))))
            << file.name;
    }
    // The URL does not point to a local file, and the answer is no straight away, without running
    // the main loop.
    EXPECT_FALSE(videoAtPathIsCompatibleWithSavedPhotosAlbum(*NSURL::URLWithString("http://127.0.0.1:1/clip.mp4")));
}

class CompositionPlaybackTest : public PlaybackTest {};

TEST_F(CompositionPlaybackTest, APlayerPlaysACompositionAcrossItsPieces) {
    // Both clips run at 30 frames a second and are upright portraits; the first lasts 3 s and the
    // second is cut to 2 s.
    SampleMediaOptions first = portraitClip(), second = portraitClip();
    second.durationSeconds = 2;
    auto a = assetAt(sample(first));
    auto b = assetAt(sample(second));
    auto composition = AVMutableComposition::composition();
    auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    auto sound = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
    CMTime at = kCMTimeZero;
    for (const auto& piece : {a, b}) {
        // Picture and sound are inserted with the same range at the same place, so they stay in
        // step across the join.
        CMTimeRange whole = CMTimeRangeMake(kCMTimeZero, piece->duration());
        ASSERT_TRUE(video->insertTimeRange(whole, piece->firstTrackWithMediaType(AVMediaTypeVideo), at, nullptr));
        ASSERT_TRUE(sound->insertTimeRange(whole, piece->firstTrackWithMediaType(AVMediaTypeAudio), at, nullptr));
        // The next piece begins where this one ends: at 0 for the first clip, then at about 3 s
        // for the second.
        at = CMTimeAdd(at, piece->duration());
    }
    // The composition track takes over the turn of what was inserted; without it the picture would
    // play lying on its side.
    EXPECT_EQ(video->preferredTransform(), CGAffineTransformMake(0, 1, -1, 0, 360, 0)) << "the take's turn";

    auto playback = playbackOf(AVPlayerItem::playerItemWithAsset(composition));
    playback.player->play();
    // The item has to become ready before the clock is moved, or the frame numbers below would not
    // match the time advanced.
    runUntilIdle();
    ASSERT_EQ(playback.item->status(), AVPlayerItemStatusReadyToPlay)
        << (playback.item->error() ? playback.item->error()->localizedDescription() : "");
    EXPECT_NEAR(CMTimeGetSeconds(playback.item->duration()), 5, 0.05);
    EXPECT_EQ(playback.item->presentationSize(), CGSizeMake(360, 640)) << "upright";
    advance(2.5);
    // 2.5 s x 30 frames a second is frame 75, still in the first clip.
    EXPECT_EQ(shownFrame(*playback.layer), 75);
    advance(1);
    // 3.5 s in all, less the first clip's 3 s, leaves 0.5 s x 30 = frame 15.
    EXPECT_EQ(shownFrame(*playback.layer), 15) << "half a second into the second piece";
    // The counter is set up at 3.5 s, before the end is reached, since it has to be there when the
    // item finishes.
    EndCounter ends(playback.item);
    // This takes the clock to 5.5 s, past the 5 s end, and the end must be announced once and not
    // again in the time left over.
    advance(2);
    EXPECT_EQ(ends.count, 1);
}

}  // namespace
