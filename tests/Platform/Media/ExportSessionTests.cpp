/*
 * Builds movies from generated takes, runs them through AVAssetExportSession and judges the result
 * by reading the written file back. A test inserts or merges its pieces into a composition,
 * exports it with exportTo or with a session it sets up itself, checks status and error, and then
 * opens the file for its tracks, tone levels and frame numbers. A session started by hand does its
 * work while runUntilIdle turns the main loop, so its results may be looked at after that call.
 * Whether pictures were copied or encoded is told from the encoder settings left in the stream.
 * Failed and cancelled exports must leave no file of their own, which later exports to the same
 * path depend on.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AVAssetImageGenerator.h"
#include "AVError.h"
#include "EditingTest.h"
#include "SampleFrameCode.h"

namespace {

class ExportSessionTest : public EditingTest {
protected:
    // Each export in a test needs a path where nothing lies yet, because a session refuses to
    // write over an existing file.
    std::string output(const std::string& name) { return sandboxHome() + "/" + name; }

    // Whether the file's H.264 stream says it was encoded at this quality
    // (libx264 writes its settings into the stream): the sample takes are
    // made at 28, an export encodes at 26.
    static bool encodedAtQuality(const std::string& path, int quality) {
        // Binary mode keeps the bytes as stored. A file that can't be opened reads as empty and
        // gives false, so callers first assert that the export completed.
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // std::to_string(28) gives "28", so the text searched for is "crf=28.0".
        return bytes.find("crf=" + std::to_string(quality) + ".0") != std::string::npos;
    }

    // Gives the number drawn into the picture shown at that time, -1 when there is no picture and
    // -2 when there is one whose number can't be read, so a failed comparison tells the two apart.
    static std::int64_t frameAt(const std::string& path, double seconds) {
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(
            AVAsset::assetWithURL(NSURL::fileURLWithPath(path)));
        // With any tolerance the generator may answer with a nearby key frame, and the number
        // would then say nothing about this exact time.
        generator->requestedTimeToleranceBefore = generator->requestedTimeToleranceAfter = kCMTimeZero;
        generator->appliesPreferredTrackTransform = true;
        auto image = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), nullptr, nullptr);
        return image ? SampleFrameCode::readFrameNumber(*image).value_or(-2) : -1;
    }

    // Reads status and progress on a thread of its own while the main
    // thread runs the export, as the capture screen's timer does.
    struct ProgressWatcher {
        // Progress ends at 1, so the default limit of 2 is out of reach and such a watcher only
        // reads.
        explicit ProgressWatcher(AVAssetExportSessionPtr watched, float cancelAbove = 2)
            : session(std::move(watched)), thread([this, cancelAbove] {
                  for (;;) {
                      // Status is read before progress on purpose. Once the status says completed,
                      // the progress read after it is the final value, so the last reading is 1.
                      // The other way round, a value taken just before the end could be paired
                      // with the finished status.
                      auto status = session->status();
                      float value = session->progress();
                      readings.push_back(value);
                      sawExporting |= status == AVAssetExportSessionStatusExporting;
                      if (value > cancelAbove && !cancelled) {
                          // Asked for once only. The loop then goes on reading until the session
                          // itself reports an end state.
                          session->cancelExport();
                          cancelled = true;
                      }
                      // Completed, failed and cancelled are the last values of the enumeration, so
                      // this one comparison catches every way an export can end. Until then the
                      // thread keeps spinning, so the main loop must run the export before anyone
                      // joins.
                      if (status >= AVAssetExportSessionStatusCompleted) break;
                      std::this_thread::yield();
                  }
              }) {}
        // Destroying a std::thread that is still joinable ends the program, so a test that leaves
        // early has to pass through join as well.
        ~ProgressWatcher() { join(); }
        // May be called twice: the second call finds nothing to join. The readings and flags have
        // no lock, so the test may look at them only after this returns.
        void join() {
            if (thread.joinable()) thread.join();
        }
        AVAssetExportSessionPtr session;
        std::vector<float> readings;
        bool sawExporting = false;
        bool cancelled = false;
        // Declared last because members are built in this order: the thread starts using the
        // session, the readings and the flags at once, and they must exist by then.
        std::thread thread;
    };

    // Sets up and starts an export but doesn't wait for it. The caller gets the session back while
    // it is still waiting, with time to cancel it or to attach a watcher before turning the main
    // loop.
    AVAssetExportSessionPtr startExport(const AVAssetPtr& asset, const std::string& path, int* completions) {
        auto session = AVAssetExportSession::exportSessionWithAsset(asset, AVAssetExportPresetMediumQuality);
        session->outputURL = NSURL::fileURLWithPath(path);
        session->outputFileType = AVFileTypeMPEG4;
        // Only the pointer is captured, so the caller's counter must live until the export has
        // ended.
        session->exportAsynchronouslyWithCompletionHandler([completions] { ++*completions; });
        return session;
    }
};

TEST_F(ExportSessionTest, FiveSegmentsWithASongLoopedUnderThemMakeOneNetworkReadyMovie) {
    std::vector<std::string> segments;
    for (int i = 0; i < 5; ++i) segments.push_back(take(5, true, i));
    auto merged = merge(segments, twoToneSong(), true);
    // Five takes of 5 s; the song must not lengthen the movie, however often it is repeated.
    EXPECT_NEAR(CMTimeGetSeconds(merged.total), 25, 1e-3);
    std::string path = output("20240101120000merge.mp4");
    auto session = exportTo(merged.composition, path, AVAssetExportPresetMediumQuality, merged.audioMix);
    ASSERT_EQ(session->status(), AVAssetExportSessionStatusCompleted) << failureText(session);
    EXPECT_EQ(session->error(), nullptr);
    EXPECT_EQ(session->progress(), 1.0f);

    auto movie = MovieReadBack::read(path);
    ASSERT_TRUE(movie.opened) << movie.error;
    EXPECT_NEAR(movie.durationSeconds, 25, 0.05);
    // With the index ahead of the media data, a player can start before the whole file has
    // arrived.
    EXPECT_TRUE(movie.indexAtFront);
    ASSERT_EQ(movie.count("video"), 1u);
    ASSERT_EQ(movie.count("audio"), 1u) << "the take's sound and the song in one track";
    EXPECT_EQ(movie.track("video")->codec, "h264");
    EXPECT_EQ(movie.track("video")->width, 480);
    EXPECT_EQ(movie.track("video")->height, 480);
    EXPECT_EQ(movie.track("audio")->codec, "aac");
    EXPECT_EQ(movie.track("audio")->channels, 2);
    EXPECT_EQ(movie.track("audio")->sampleRate, 44100);
    // Both halves are needed: the takes' own mark must have survived, and the mark of a fresh
    // encoding must be absent.
    EXPECT_TRUE(encodedAtQuality(path, 28) && !encodedAtQuality(path, 26)) << "the recorder's pictures are copied";
    // Takes run at 20 frames a second and each counts its own frames from 0: 5.5 s is 0.5 s into
    // the second take, and 0.5 * 20 = 10.
    EXPECT_EQ(frameAt(path, 5.5), 10) << "the second segment";
    // The last take starts at 20 s, so this is 4.9 s into it: 4.9 * 20 = 98.
    EXPECT_EQ(frameAt(path, 24.9), 98) << "the last one, to its end";

    // The take at full volume, the song at a tenth: whole at 0 s and 10 s,
    // its first half again at 20 s.
    const double take = kToneLevel * kMonoInStereo, song = 0.1 * kToneLevel * kMonoInStereo;
    for (int stretch = 0; stretch < 5; ++stretch) {
        // Leaves out a second at each end, so that no neighbour's sound is measured. The second
        // stretch, from 5 s to 10 s, is heard from 6 s to 9 s.
        double from = stretch * 5 + 1, to = from + 3;
        // The song changes its tone every 5 s and starts again every 10 s. Stretches 0, 2 and 4
        // begin at 0, 10 and 20 s and have the first tone, stretches 1 and 3 the second.
        bool firstHalf = stretch % 2 == 0;
        SCOPED_TRACE("the stretch from " + std::to_string(stretch * 5) + " s");
        EXPECT_NEAR(movie.toneLevel(kTakeTone, from, to), take, 0.15 * take);
        EXPECT_NEAR(movie.toneLevel(firstHalf ? kSongTone : kSongSecondTone, from, to), song, 0.2 * song);
        // The other half's tone must be nearly absent. This catches a loop that starts at the
        // wrong place, which the level of the expected tone alone might not show.
        EXPECT_LT(movie.toneLevel(firstHalf ? kSongSecondTone : kSongTone, from, to), 0.1 * song);
    }
}

// Runs the four combinations of the switch and the song over the same two takes, and measures the
// take's tone and the song's tone separately in each movie.
TEST_F(ExportSessionTest, TheOriginalSoundSwitchAndTheSongSetTheVolumes) {
    std::vector<std::string> segments{take(1.5, true, 0), take(1.5, true, 1)};
    std::string song = songOfOneTone(1, kSongTone);
    struct Row {
        bool originalSound;
        bool withSong;
        double takeVolume;
        double songVolume;
    };
    // The song drops to a tenth only when it plays under the original sound; with that switched
    // off it has full volume. The last row has neither.
    const Row rows[] = {{true, true, 1.0, 0.1}, {false, true, 0.0, 1.0}, {true, false, 1.0, 0}, {false, false, 0, 0}};
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string("original sound ") + (row.originalSound ? "on" : "off") + ", " +
                     (row.withSong ? "a song" : "no song"));
        auto merged = merge(segments, row.withSong ? song : "", row.originalSound);
        std::string path = output("row" + std::to_string(index++) + ".mp4");
        auto session = exportTo(merged.composition, path, AVAssetExportPresetMediumQuality, merged.audioMix);
        ASSERT_EQ(session->status(), AVAssetExportSessionStatusCompleted) << failureText(session);
        auto movie = MovieReadBack::read(path);
        EXPECT_NEAR(movie.durationSeconds, 3, 0.05);
        // Holds for the last row too: a movie with nothing to hear still gets its sound track.
        ASSERT_EQ(movie.count("audio"), 1u);
        // The windows are 0.25 to 1.25 s and 1.75 to 2.75 s, each inside one take, as the takes
        // meet at 1.5 s. The song lasts 1 s, so both windows also cross a point where it starts
        // over.
        for (double from : {0.25, 1.75}) {  // a second of each segment; the song again from 1 s
            double takeLevel = row.takeVolume * kToneLevel * kMonoInStereo;
            double songLevel = row.songVolume * kToneLevel * kMonoInStereo;
            // The small fixed part matters where the expected level is 0: a purely relative
            // tolerance would be 0 as well and would demand perfect silence from a lossy codec.
            EXPECT_NEAR(movie.toneLevel(kTakeTone, from, from + 1), takeLevel, 0.15 * takeLevel + 1e-3) << from;
            EXPECT_NEAR(movie.toneLevel(kSongTone, from, from + 1), songLevel, 0.2 * songLevel + 1e-3) << from;
        }
        if (!row.originalSound && !row.withSong) {
            // The peak covers sound of any pitch, while the two checks above listen for their own
            // tones only.
            EXPECT_LT(movie.peak(0, 3), 1e-3) << "silent";
        }
    }
}

TEST_F(ExportSessionTest, ALaterSegmentWithoutSoundLeavesSilenceInItsPlace) {
    auto merged = merge({take(2, true, 0), take(2, false, 1), take(2, true, 2)}, "", true);
    std::string path = output("gap.mp4");
    auto session = exportTo(merged.composition, path, AVAssetExportPresetMediumQuality, merged.audioMix);
    ASSERT_EQ(session->status(), AVAssetExportSessionStatusCompleted) << failureText(session);
    auto movie = MovieReadBack::read(path);
    EXPECT_NEAR(movie.durationSeconds, 6, 0.05);
    const double level = kToneLevel * kMonoInStereo;
    EXPECT_NEAR(movie.toneLevel(kTakeTone, 0.5, 1.5), level, 0.15 * level);
    // The window stays 0.1 s inside the segment, which runs from 2 s to 4 s, because lossy coding
    // can smear the neighbours' sound a little over the edges.
    EXPECT_LT(movie.peak(2.1, 3.9), 1e-3) << "the silent segment";
    // The third take must be heard at its own place. Had the gap been closed up, its sound would
    // have started at 2 s and been over by 4 s.
    EXPECT_NEAR(movie.toneLevel(kTakeTone, 4.5, 5.5), level, 0.15 * level);
    // One second into the second take, at 20 frames a second.
    EXPECT_EQ(frameAt(path, 3), 20) << "its pictures are there";
}

// Changes one thing at a time from a plain joining of two takes and checks which changes force an
// encoding. The end of the test asks for no encoding at all where one is needed.
TEST_F(ExportSessionTest, RecordedTakesAreCopiedAndEverythingElseIsEncoded) {
    auto takeA = take(1.5, true, 0), takeB = take(1.5, true, 1);
    SampleMediaOptions smaller = portraitClip();  // 30 frames a second
    // The smaller clip differs from a take in picture size, so its stream can't simply follow the
    // take's in one track.
    smaller.width = smaller.height = 240;
    smaller.rotation = 0;
    smaller.durationSeconds = 1.5;
    auto other = sample(smaller);

    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        CMTimeRange firstRange;  // of the first piece; a zero duration: the whole
        CMTimeRange exportRange;
        bool copied;
    };
    // A range of zero length serves here as the mark for "no range given"; the loop below swaps it
    // for the piece's full duration.
    const CMTimeRange whole{kCMTimeZero, kCMTimeZero};
    const CMTimeRange everything{kCMTimeZero, kCMTimePositiveInfinity};
    // Only the first row is a plain joining of whole takes. Cutting the first piece and exporting
    // a part of the composition both start 0.5 s into a take and so need new pictures.
    const Case cases[] = {
        {"takes of one recorder", {takeA, takeB}, whole, everything, true},
        {"pictures of another size", {takeA, other}, whole, everything, false},
        {"a part of a take", {takeA, takeB}, CMTimeRangeMake(CMTimeMake(1, 2), CMTimeMake(1, 1)), everything, false},
        {"a part of the composition", {takeA, takeB}, whole, CMTimeRangeMake(CMTimeMake(1, 2), CMTimeMake(2, 1)), false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto composition = AVMutableComposition::composition();
        // Only pictures are inserted, although the takes have sound, so the finished movie must
        // have no sound track either.
        auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
        CMTime at = kCMTimeZero;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            auto piece = assetAt(c.pieces[i]);
            CMTimeRange range = CMTimeRangeMake(kCMTimeZero, piece->duration());
            // Only the first piece is ever cut; the ones after it go in whole.
            if (i == 0 && c.firstRange.duration != kCMTimeZero) range = c.firstRange;
            ASSERT_TRUE(video->insertTimeRange(range, piece->firstTrackWithMediaType(AVMediaTypeVideo), at, nullptr));
            // Ends up as the length of the composition: 1.5 + 1.5 = 3 s for whole pieces, 1 + 1.5
            // = 2.5 s when the first is cut.
            at = CMTimeAdd(at, range.duration);
        }
        std::string path = output("choice" + std::to_string(index++) + ".mp4");
        auto session = AVAssetExportSession::exportSessionWithAsset(composition, AVAssetExportPresetMediumQuality);
        session->outputURL = NSURL::fileURLWithPath(path);
        session->outputFileType = AVFileTypeMPEG4;
        session->timeRange = c.exportRange;
        // A session takes no handler too; the status tells how it ended.
        session->exportAsynchronouslyWithCompletionHandler(nullptr);
        runUntilIdle();
        ASSERT_EQ(session->status(), AVAssetExportSessionStatusCompleted) << failureText(session);
        // The mark of a fresh encoding must be there exactly when the pictures weren't copied, so
        // one line checks both kinds of row.
        EXPECT_EQ(encodedAtQuality(path, 26), !c.copied);
        auto movie = MovieReadBack::read(path);
        // An endless range leaves the composition's length, min(3, infinity) = 3. The last row
        // asks for 2 s of those 3 and gets 2.
        double expected = std::min(CMTimeGetSeconds(at), CMTimeGetSeconds(c.exportRange.duration));
        EXPECT_NEAR(movie.durationSeconds, expected, 0.06);
        ASSERT_NE(movie.track("video"), nullptr);
        EXPECT_EQ(movie.track("video")->width, 480) << "the first piece's size";
        EXPECT_EQ(movie.count("audio"), 0u) << "no sound track, no sound";
        // The clip starts at 1.5 s, so 2.0 s is 0.5 s into it, and at 30 frames a second that is
        // frame 15. A take would show 10 there.
        if (c.pieces[1] == other) {
            EXPECT_EQ(frameAt(path, 2.0), 15) << "the smaller clip, scaled to the first one's size";
        }
    }

    // Passthrough never encodes: what needs it fails, and leaves no file.
    auto composition = AVMutableComposition::composition();
    auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    // One second out of a take of 1.5 s: a part, which the table above showed can't be copied.
    ASSERT_TRUE(video->insertTimeRange(CMTimeRangeMake(kCMTimeZero, CMTimeMake(1, 1)),
                                       assetAt(takeA)->firstTrackWithMediaType(AVMediaTypeVideo), kCMTimeZero, nullptr));
    std::string path = output("passthrough.mp4");
    auto session = exportTo(composition, path, AVAssetExportPresetPassthrough);
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusFailed);
    ASSERT_NE(session->error(), nullptr);
    EXPECT_EQ(session->error()->code(), AVErrorOperationNotSupportedForAsset);
    EXPECT_FALSE(fileExists(path));
}

// Exports straight from a file, with no composition in between, and checks that the turn stays a
// note on the track and isn't drawn into the pictures.
TEST_F(ExportSessionTest, AFileAssetExportsAStretchAsAQuickTimeMovieKeepingItsTurn) {
    auto asset = assetAt(sample(portraitClip()));
    auto session = AVAssetExportSession::exportSessionWithAsset(asset, AVAssetExportPresetMediumQuality);
    std::string path = output("croppedVideo_marked.mp4");
    session->outputURL = NSURL::fileURLWithPath(path);
    // The file type decides the container, not the ending of the name: the path says mp4, and the
    // movie must still be a QuickTime one.
    session->outputFileType = AVFileTypeQuickTimeMovie;
    session->timeRange = CMTimeRangeMake(CMTimeMake(1, 1), CMTimeMake(1, 1));
    session->exportAsynchronouslyWithCompletionHandler(nullptr);
    runUntilIdle();
    ASSERT_EQ(session->status(), AVAssetExportSessionStatusCompleted) << failureText(session);
    auto movie = MovieReadBack::read(path);
    EXPECT_NEAR(movie.durationSeconds, 1, 0.05);
    EXPECT_FALSE(movie.indexAtFront) << "not asked for";
    ASSERT_NE(movie.track("video"), nullptr);
    // A quarter turn: x' = 360 - y and y' = x. The stored corner (0, 0) goes to (360, 0) and (640,
    // 360) goes to (0, 640), so a stored picture of 640 by 360 is shown as 360 by 640.
    EXPECT_EQ(movie.track("video")->transform, CGAffineTransformMake(0, 1, -1, 0, 360, 0));
    // The width as stored, before the turn. A turn drawn into the pictures would give 360.
    EXPECT_EQ(movie.track("video")->width, 640);
    EXPECT_EQ(frameAt(path, 0.5), 45) << "1.5 s into the clip";
    auto stored = readBytes(path);
    ASSERT_GT(stored.size(), 12u);
    // The file opens with a box of four bytes of size, four of type and then the major brand,
    // which is therefore bytes 8 to 11.
    EXPECT_EQ(std::string(stored.begin() + 8, stored.begin() + 12), "qt  ") << "a QuickTime movie";
}

TEST_F(ExportSessionTest, ProgressRisesToOneAndIsReadFromAnotherThread) {
    auto merged = merge({take(2, true, 0), take(2, true, 1), take(2, true, 2)}, songOfOneTone(1, kSongTone), true);
    int completions = 0;
    auto session = startExport(merged.composition, output("progress.mp4"), &completions);
    session->audioMix = merged.audioMix;
    // Starting only queues the export: nothing moves until the main loop runs, so these values are
    // certain here.
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusWaiting);
    EXPECT_EQ(session->progress(), 0);
    ProgressWatcher watcher(session);
    runUntilIdle();
    // The readings belong to the watcher's thread until it has ended.
    watcher.join();
    ASSERT_EQ(session->status(), AVAssetExportSessionStatusCompleted) << failureText(session);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(watcher.sawExporting);
    ASSERT_FALSE(watcher.readings.empty());
    // Exactly 1 and not merely close, because the watcher reads progress once more after it has
    // seen the final status.
    EXPECT_EQ(watcher.readings.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(watcher.readings.begin(), watcher.readings.end())) << "never falls back";
    // A progress that jumped from 0 to 1 would pass the order check above, so at least one value
    // in between is asked for.
    EXPECT_TRUE(std::any_of(watcher.readings.begin(), watcher.readings.end(),
                            [](float value) { return value > 0 && value < 1; }))
        << "seen on its way";
}

TEST_F(ExportSessionTest, ACancelledExportEndsAsCancelledAndLeavesNoFile) {
    auto merged = merge({take(3, true, 0), take(3, true, 1), take(3, true, 2)}, "", true);

    // Before it starts.
    int completions = 0;
    std::string early = output("early.mp4");
    auto session = startExport(merged.composition, early, &completions);
    // The main loop hasn't turned since the start, so the export is still waiting. Its handler
    // must be called all the same, and once.
    session->cancelExport();
    runUntilIdle();
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusCancelled);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fileExists(early));

    // Half way, from another thread.
    completions = 0;
    std::string late = output("late.mp4");
    session = startExport(merged.composition, late, &completions);
    // The watcher cancels at its first reading above 0.3, when the export is well under way.
    ProgressWatcher watcher(session, 0.3f);
    runUntilIdle();
    watcher.join();
    // Shows that the cancel came from the watcher while the export was running; without it the
    // checks below would not say when it was stopped.
    EXPECT_TRUE(watcher.cancelled);
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusCancelled);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(fileExists(late));
}

TEST_F(ExportSessionTest, AnExistingOutputFileFailsTheExportAndIsLeftAlone) {
    std::string path = writeFile("taken.mp4", {'k', 'e', 'e', 'p'});
    auto merged = merge({take(1)}, "", true);
    auto session = exportTo(merged.composition, path, AVAssetExportPresetMediumQuality, merged.audioMix);
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusFailed);
    ASSERT_NE(session->error(), nullptr);
    EXPECT_EQ(session->error()->code(), AVErrorFileAlreadyExists);
    // Failing isn't enough: the four bytes must still be there, since the clean-up after a failed
    // export must not touch a file that the export didn't make.
    EXPECT_EQ(readBytes(path), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(ExportSessionTest, SourcesThatFailMidwayAndRequestsThatMakeNoSenseFailWithoutAFile) {
    std::string first = take(1, true, 0);
    // Copies of takes, to damage after they are inserted.
    std::string doomed = writeFile("doomed.mov", readBytes(take(1, true, 1)));
    std::string garbled = writeFile("garbled.mov", readBytes(take(2, true, 2)));
    auto composition = AVMutableComposition::composition();
    auto video = composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
    auto sound = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
    CMTime at = kCMTimeZero;
    // The first one in part: the pictures are encoded, so the file is
    // under way when the broken ones come.
    for (const auto& [path, length] : {std::pair{first, 0.5}, std::pair{doomed, 1.0}}) {
        auto piece = assetAt(path);
        CMTimeRange range = CMTimeRangeMake(kCMTimeZero, CMTimeMakeWithSeconds(length, 600));
        ASSERT_TRUE(video->insertTimeRange(range, piece->firstTrackWithMediaType(AVMediaTypeVideo), at, nullptr));
        ASSERT_TRUE(sound->insertTimeRange(range, piece->firstTrackWithMediaType(AVMediaTypeAudio), at, nullptr));
        at = CMTimeAdd(at, range.duration);
    }
    // The composition already refers to this file, so its absence shows only when the export comes
    // to read it, after the 0.5 s of the first take.
    std::remove(doomed.c_str());
    std::string path = output("broken.mp4");
    auto session = exportTo(composition, path, AVAssetExportPresetMediumQuality);
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusFailed);
    EXPECT_NE(session->error(), nullptr);
    EXPECT_FALSE(fileExists(path)) << "the partial file is removed";

    // A source whose bytes turned to noise after it was inserted.
    auto garbledAsset = assetAt(garbled);
    auto second = AVMutableComposition::composition();
    auto secondVideo = second->addMutableTrackWithMediaType(AVMediaTypeVideo);
    ASSERT_TRUE(secondVideo->insertTimeRange(CMTimeRangeMake(kCMTimeZero, CMTimeMake(1, 1)),
                                             garbledAsset->firstTrackWithMediaType(AVMediaTypeVideo), kCMTimeZero,
                                             nullptr));
    writeFile("garbled.mov", std::vector<std::uint8_t>(50000, 0xA7));
    // Uses the path of the failed export again. That works only because the partial file was
    // removed: a leftover would make this one fail for a different reason.
    session = exportTo(second, path, AVAssetExportPresetMediumQuality);
    EXPECT_EQ(session->status(), AVAssetExportSessionStatusFailed);
    EXPECT_FALSE(fileExists(path));

    struct Case {
        const char* name;
        AVAssetPtr asset;
        std::string url;
        const char* fileType;
        CMTimeRange range;
    };
    auto merged = merge({first}, "", true);
    const CMTimeRange everything{kCMTimeZero, kCMTimePositiveInfinity};
    // The rows share one output path, and each expects to find it free. The merged movie is 1 s
    // long, so the range that starts at 5 s lies wholly beyond it.
    const Case cases[] = {
        {"an empty composition", AVMutableComposition::composition(), path, AVFileTypeMPEG4, everything},
        {"a file that is no video", assetAt(writeFile("page.mp4", {'<', 'h', 't', 'm', 'l', '>'})), path,
         AVFileTypeMPEG4, everything},
        {"a missing file", assetAt(output("missing.mp4")), path, AVFileTypeMPEG4, everything},
        {"a range after the end", merged.composition, path, AVFileTypeMPEG4,
         CMTimeRangeMake(CMTimeMake(5, 1), CMTimeMake(1, 1))},
        {"a range of no length", merged.composition, path, AVFileTypeMPEG4, CMTimeRangeMake(kCMTimeZero, kCMTimeZero)},
        {"an unknown file type", merged.composition, path, "public.avi", everything},
        {"no output file", merged.composition, "", AVFileTypeMPEG4, everything},
    };
    for (const auto& c : cases) {
        auto failing = AVAssetExportSession::exportSessionWithAsset(c.asset, AVAssetExportPresetMediumQuality);
        // None of these requests is turned down when the session is made. They fail in the export,
        // where the handler and the error can report it.
        ASSERT_NE(failing, nullptr) << c.name;
        // The row without an output file leaves the property as it was, so the session starts with
        // no URL set.
        if (!c.url.empty()) failing->outputURL = NSURL::fileURLWithPath(c.url);
        failing->outputFileType = c.fileType;
        failing->timeRange = c.range;
        int completions = 0;
        // The counter lives for one turn of the loop; the main loop is run to its end before the
        // counter goes away.
        failing->exportAsynchronouslyWithCompletionHandler([&completions] { ++completions; });
        runUntilIdle();
        EXPECT_EQ(completions, 1) << c.name;
        EXPECT_EQ(failing->status(), AVAssetExportSessionStatusFailed) << c.name;
        ASSERT_NE(failing->error(), nullptr) << c.name;
        EXPECT_FALSE(failing->error()->localizedDescription().empty()) << c.name;
        EXPECT_FALSE(fileExists(path)) << c.name;
    }
    // These two are refused earlier: with an unknown preset or no asset there is no session at
    // all, and so no error object to ask.
    EXPECT_EQ(AVAssetExportSession::exportSessionWithAsset(merged.composition, "AVAssetExportPresetUnknown"), nullptr);
    EXPECT_EQ(AVAssetExportSession::exportSessionWithAsset(nullptr, AVAssetExportPresetMediumQuality), nullptr);
}

}  // namespace
