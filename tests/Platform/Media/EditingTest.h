#pragma once
// The fixture of the composition and export tests: takes as the camera's
// recorder makes them (480 x 480, 20 frames a second, PCM sound), songs,
// the merge of a take with a song as the capture screen puts it together,
// and exports run to their end on the virtual clock.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AVAssetExportSession.h"
#include "AVError.h"
#include "AVMediaFormat.h"
#include "AVMutableAudioMix.h"
#include "AVMutableComposition.h"
#include "MediaTest.h"
#include "MovieReadBack.h"

class EditingTest : public MediaTest {
protected:
    static constexpr double kTakeTone = 440;
    static constexpr double kSongTone = 1000;
    static constexpr double kSongSecondTone = 1500;
    // The sample clips' tone, and what a mono source (takes and songs
    // alike) keeps of it in each side of stereo sound (the centre spread at
    // -3 dB).
    static constexpr double kToneLevel = 0.25;
    static constexpr double kMonoInStereo = 0.70710678;

    // One segment of a take: `seconds` long, with or without sound; the
    // colour tells segments apart.
    std::string take(double seconds, bool sound = true, int colour = 0, int framesPerSecond = 20) {
        SampleMediaOptions options;
        options.width = 480;
        options.height = 480;
        options.framesPerSecond = framesPerSecond;
        options.durationSeconds = seconds;
        options.keyFrameIntervalSeconds = 1;
        options.pcmAudio = true;
        options.audio = sound;
        options.toneHertz = kTakeTone;
        options.background = {static_cast<std::uint8_t>(40 + 30 * colour), 80, 150};
        return sample(options);
    }

    // A song without pictures, one tone throughout.
    std::string songOfOneTone(double seconds, double hertz) {
        SampleMediaOptions options;
        options.video = false;
        options.durationSeconds = seconds;
        options.toneHertz = hertz;
        return sample(options);
    }

    // A 10 s song whose first half is one tone and second half another, so
    // the stretch of it that plays can be told: made by an export.
    std::string twoToneSong() {
        std::string path = sandboxHome() + "/song.m4a";
        auto composition = AVMutableComposition::composition();
        auto track = composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
        auto first = assetAt(songOfOneTone(5, kSongTone));
        auto second = assetAt(songOfOneTone(5, kSongSecondTone));
        EXPECT_TRUE(track->insertTimeRange(CMTimeRangeMake(kCMTimeZero, CMTimeMake(5, 1)),
                                           first->firstTrackWithMediaType(AVMediaTypeAudio), kCMTimeZero, nullptr));
        EXPECT_TRUE(track->insertTimeRange(CMTimeRangeMake(kCMTimeZero, CMTimeMake(5, 1)),
                                           second->firstTrackWithMediaType(AVMediaTypeAudio), CMTimeMake(5, 1),
                                           nullptr));
        auto session = exportTo(composition, path, AVAssetExportPresetMediumQuality);
        EXPECT_EQ(session->status(), AVAssetExportSessionStatusCompleted);
        return path;
    }

    struct Merge {
        AVMutableCompositionPtr composition;
        AVMutableAudioMixPtr audioMix;
        CMTime total = kCMTimeZero;
    };
    // The segments put one after another, with the song from its start
    // repeated under them and cut at their end, as the capture screen's
    // save does: the segments' sound at 1.0 and the song at 0.1 with the
    // original sound on, silent and 1.0 with it off.
    Merge merge(const std::vector<std::string>& segments, const std::string& song, bool originalSound) {
        Merge merge;
        merge.composition = AVMutableComposition::composition();
        bool firstHasSound = assetAt(segments.front())->lastTrackWithMediaType(AVMediaTypeAudio) != nullptr;
        auto video = merge.composition->addMutableTrackWithMediaType(AVMediaTypeVideo);
        auto sound = firstHasSound ? merge.composition->addMutableTrackWithMediaType(AVMediaTypeAudio) : nullptr;
        for (const auto& path : segments) {
            auto segment = assetAt(path);
            CMTimeRange range = CMTimeRangeMake(kCMTimeZero, segment->duration());
            video->insertTimeRange(range, segment->lastTrackWithMediaType(AVMediaTypeVideo), merge.total, nullptr);
            if (sound) sound->insertTimeRange(range, segment->lastTrackWithMediaType(AVMediaTypeAudio), merge.total, nullptr);
            merge.total = CMTimeAdd(merge.total, segment->duration());
        }
        merge.audioMix = AVMutableAudioMix::audioMix();
        if (!song.empty()) {
            auto music = merge.composition->addMutableTrackWithMediaType(AVMediaTypeAudio);
            auto songAsset = assetAt(song);
            auto songTrack = songAsset->firstTrackWithMediaType(AVMediaTypeAudio);
            CMTime length = songAsset->duration(), remaining = merge.total, at = kCMTimeZero;
            EXPECT_GT(CMTimeGetSeconds(length), 0);
            while (CMTimeGetSeconds(length) > 0 && CMTimeGetSeconds(length) < CMTimeGetSeconds(remaining)) {
                music->insertTimeRange(CMTimeRangeMake(kCMTimeZero, length), songTrack, at, nullptr);
                at = CMTimeAdd(at, length);
                remaining = CMTimeSubtract(remaining, length);
            }
            music->insertTimeRange(CMTimeRangeMake(kCMTimeZero, remaining), songTrack, at, nullptr);
            auto parameters = AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(music);
            parameters->setVolume(originalSound ? 0.1f : 1.0f, kCMTimeZero);
            merge.audioMix->inputParameters.push_back(parameters);
        }
        if (sound) {
            auto parameters = AVMutableAudioMixInputParameters::audioMixInputParametersWithTrack(sound);
            parameters->setVolume(originalSound ? 1.0f : 0.0f, kCMTimeZero);
            merge.audioMix->inputParameters.push_back(parameters);
        }
        return merge;
    }

    // An export of `asset` to `path` run to its end; the completion must
    // come exactly once.
    AVAssetExportSessionPtr exportTo(const AVAssetPtr& asset, const std::string& path, const std::string& preset,
                                     const AVMutableAudioMixPtr& audioMix = nullptr,
                                     const char* fileType = AVFileTypeMPEG4) {
        auto session = AVAssetExportSession::exportSessionWithAsset(asset, preset);
        EXPECT_NE(session, nullptr);
        if (!session) return nullptr;
        session->outputURL = NSURL::fileURLWithPath(path);
        session->outputFileType = fileType;
        session->shouldOptimizeForNetworkUse = true;
        session->audioMix = audioMix;
        int completions = 0;
        session->exportAsynchronouslyWithCompletionHandler([&completions] { ++completions; });
        runUntilIdle();
        EXPECT_EQ(completions, 1);
        return session;
    }

    static std::string failureText(const AVAssetExportSessionPtr& session) {
        auto error = session ? session->error() : nullptr;
        return error ? error->localizedDescription() + " (" + error->userInfoText(NSLocalizedFailureReasonKey) + ")" : "";
    }

    static bool fileExists(const std::string& path) { return std::ifstream(path).good(); }
};
