/*
 * Feeds broken, cut, absurd and randomly damaged media to the still reader and to the asset and
 * image generator classes. Each request must end in a picture or an error, within bounded time.
 * The tests start from a good generated clip, change its bytes, and pass them to StillFrameReader
 * in memory or write them to a file for AVAsset.
 */
#include <chrono>
#include <random>

#include "AVAssetImageGenerator.h"
#include "AVError.h"
#include "MediaTest.h"
#include "StillFrameReader.h"

namespace {

class HostileMediaTest : public MediaTest {
protected:
    // Opens `bytes` and asks for a still at 0.5 s: either an image or an
    // error, never both or neither.
    static CGImagePtr stillFromBytes(const std::vector<std::uint8_t>& bytes, std::shared_ptr<NSError>* error) {
        auto reader = StillFrameReader::open(MediaByteSource::fromBytes(bytes), MediaLimits(), error);
        // Opening has already filled in the error by now, so the callers see why there is no
        // reader.
        if (!reader) return nullptr;
        StillRequest request;
        request.seconds = 0.5;
        // No tolerance: the reader has to work its way to the exact picture and can't stop at a
        // key frame close by.
        request.toleranceBefore = request.toleranceAfter = 0;
        return reader->copyImage(request, nullptr, error);
    }

    SampleMediaOptions shortClip() {
        SampleMediaOptions options = portraitClip();
        options.durationSeconds = 1;
        return options;
    }
};

TEST_F(HostileMediaTest, FilesThatAreNotMediaFailCleanlyEverywhere) {
    auto clip = readBytes(sample(shortClip()));
    // The broken files are made from this clip, so it must hold enough bytes to be worth breaking.
    ASSERT_GT(clip.size(), 1000u);
    for (const auto& c : unreadableFiles(clip)) {
        std::shared_ptr<NSError> error;
        EXPECT_EQ(stillFromBytes(c.bytes, &error), nullptr) << c.name;
        ASSERT_NE(error, nullptr) << c.name;
        EXPECT_EQ(error->domain(), AVFoundationErrorDomain) << c.name;

        // The same bytes again, now as a file: an unreadable one gives an asset with zero duration
        // and no tracks.
        auto asset = assetAt(writeFile(c.name, c.bytes));
        EXPECT_TRUE(asset->duration() == kCMTimeZero) << c.name;
        EXPECT_TRUE(asset->tracks().empty()) << c.name;
        auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
        // Cleared so that the error left by the reader can't pass for the generator's.
        error = nullptr;
        EXPECT_EQ(generator->copyCGImageAtTime(kCMTimeZero, nullptr, &error), nullptr) << c.name;
        EXPECT_NE(error, nullptr) << c.name;
    }
}

TEST_F(HostileMediaTest, ATruncatedClipGivesWhatItHolds) {
    SampleMediaOptions options = shortClip();
    options.durationSeconds = 3;
    auto clip = readBytes(sample(options));
    // Keeps the first 40 percent: of 1000 bytes, 1000 * 2 / 5 = 400. Multiplying first loses less
    // to whole-number division.
    clip.resize(clip.size() * 2 / 5);
    auto asset = assetAt(writeFile("cut.mp4", clip));
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 3, 0.05) << "the index still declares the whole length";
    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(asset);
    generator->requestedTimeToleranceBefore = generator->requestedTimeToleranceAfter = kCMTimeZero;
    EXPECT_NE(generator->copyCGImageAtTime(CMTimeMake(1, 10), nullptr, nullptr), nullptr);
    std::shared_ptr<NSError> error;
    CMTime actual = kCMTimeInvalid;
    auto late = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(2.9, 600), &actual, &error);
    // The bytes of 2.9 s are gone: no picture, or at most the last one that arrived.
    if (late) {
        EXPECT_LT(CMTimeGetSeconds(actual), 2.0);
    } else {
        EXPECT_NE(error, nullptr);
    }
}

TEST_F(HostileMediaTest, AbsurdDeclaredDurationsAndSizesAreRefused) {
    auto longer = withAbsurdDurations(readBytes(sample(shortClip())));
    std::shared_ptr<NSError> error;
    EXPECT_EQ(stillFromBytes(longer, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), AVErrorFileFailedToParse);

    // Cleared again, since the second refusal must bring its own error. Here the picture size is
    // what is out of bounds.
    error = nullptr;
    EXPECT_EQ(stillFromBytes(readBytes(sample(tallClip())), &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->code(), AVErrorFileFailedToParse);
}

TEST_F(HostileMediaTest, DamagedBytesNeverCrashOrHang) {
    auto clip = readBytes(sample(shortClip()));
    // A fixed seed repeats the same damage on every run, so the variant number in a failure
    // message is enough to find it again.
    std::mt19937 random(35);
    auto start = std::chrono::steady_clock::now();
    for (int variant = 0; variant < 24; ++variant) {
        auto damaged = clip;
        std::uniform_int_distribution<std::size_t> where(0, damaged.size() - 1);
        // The count doubles from variant to variant and starts over after eight, so 24 variants go
        // through the scale three times.
        int flips = 1 << (variant % 8);  // from one byte to 128
        // The value lies between 1 and 255 and is never 0, so each XOR really changes the byte it
        // hits.
        for (int i = 0; i < flips; ++i) damaged[where(random)] ^= static_cast<std::uint8_t>(1 + random() % 255);
        std::shared_ptr<NSError> error;
        auto image = stillFromBytes(damaged, &error);
        // True when exactly one of the two is there: a picture without an error, or an error
        // without a picture.
        EXPECT_EQ(image == nullptr, error != nullptr) << variant;
    }
    // One limit for all 24 variants together, so a single slow one can use up the whole of it.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 60);
}

}  // namespace
