// The guide video's stand-in as the sample-media program writes it: the
// welcome slides painted into the clip's pictures, upright, one slide after
// another.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "NSURL.h"
#include "QuavelTest.h"
#include "SampleMedia.h"
#include "WelcomeSlides.h"

namespace {

using WelcomeClipTest = QuavelTest;

bool isWelcomeShade(CGPixel pixel, std::uint32_t hex) {
    return std::abs(pixel.red - static_cast<int>(hex >> 16 & 0xFF)) < 24 &&
           std::abs(pixel.green - static_cast<int>(hex >> 8 & 0xFF)) < 24 &&
           std::abs(pixel.blue - static_cast<int>(hex & 0xFF)) < 24;
}

TEST_F(WelcomeClipTest, ThePaintedPicturesAreTheSlidesUprightOneAfterAnother) {
    // The guide videos' length and rate, at a fifth of the phone's size.
    SampleMediaOptions options{.width = 150, .height = 268, .durationSeconds = 4, .framesPerSecond = 15, .audio = false};
    const SampleMedia::PicturePainter painter = [&](std::int64_t frame, std::uint32_t* pixels, int width, int height,
                                                    int stride) {
        SamplePictures::paintWelcome(pixels, width, height, stride,
                                     static_cast<double>(frame) / options.framesPerSecond, options.durationSeconds);
    };
    const std::string path = sandboxHome() + "/welcome.mp4";
    std::shared_ptr<NSError> error;
    ASSERT_TRUE(SampleMedia::write(path, options, &error, painter)) << error->localizedDescription();

    auto generator = AVAssetImageGenerator::assetImageGeneratorWithAsset(
        AVAsset::assetWithURL(NSURL::fileURLWithPath(path)));
    generator->appliesPreferredTrackTransform = true;
    generator->requestedTimeToleranceBefore = kCMTimeZero;
    generator->requestedTimeToleranceAfter = kCMTimeZero;
    std::set<std::string> slides;
    // The middle of each of the three slides' time.
    for (double seconds : {0.7, 2.0, 3.4}) {
        SCOPED_TRACE(seconds);
        auto still = generator->copyCGImageAtTime(CMTimeMakeWithSeconds(seconds, 600), nullptr, &error);
        ASSERT_TRUE(still);
        ASSERT_EQ(still->width(), options.width);
        // The ground runs from the lighter red at the top to the darker one
        // at the bottom, beside the slide in the middle.
        EXPECT_TRUE(isWelcomeShade(still->pixelAt(4, 2), SamplePictures::kWelcomeTop));
        EXPECT_TRUE(isWelcomeShade(still->pixelAt(4, options.height - 3), SamplePictures::kWelcomeBottom));
        // The slide's picture: a white disc with the pictogram in it.
        std::string middle;
        for (int y = options.height * 3 / 10; y < options.height / 2; y += 4) {
            const CGPixel pixel = still->pixelAt(options.width / 2, y);
            middle += std::to_string(pixel.red / 64) + std::to_string(pixel.green / 64);
        }
        slides.insert(middle);
    }
    EXPECT_EQ(slides.size(), 3u) << "three slides, each its own picture";

    options.rotation = 90;
    EXPECT_FALSE(SampleMedia::write(path, options, &error, painter)) << "painted pictures are upright";
}

}  // namespace
