/*
 * Exercises decoding a picture directly at the size of the place it will fill. The size rule is
 * checked first as plain arithmetic through coveringSize; decodeToCover is then held to that rule
 * for a JPEG, with its pixels compared against a reference made by decoding everything and drawing
 * it smaller. A PNG and a series of damaged JPEGs cover the other inputs, where the answer is null
 * or an image of the predicted size.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ImageCodec.h"
#include "UIGraphics.h"
#include "UIKitTest.h"

namespace {

// A smooth picture (red across, green down), as covers mostly are.
CGImagePtr gradient(int width, int height) {
    return CGImage::createByWriting(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < height; ++y) {
            // Rows are found through bytesPerRow, which may be larger than width * 4; the cast
            // widens y before the multiplication.
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
            for (int x = 0; x < width; ++x) {
                // Dividing by width - 1 and height - 1 makes the last column and row reach exactly
                // 255 (255 * 719 / 719), so both sides must be at least 2.
                std::uint32_t red = 255 * x / (width - 1), green = 255 * y / (height - 1);
                row[x] = 0xFF000000u | red << 16 | green << 8 | 0x80u;
            }
        }
    });
}

// The old way: the whole picture decoded, then drawn at the smaller size.
CGImagePtr decodedThenScaled(const std::vector<std::uint8_t>& bytes, int width, int height) {
    auto full = ImageCodec::decode(bytes);
    // Scale 1 makes a point a pixel, so the reference comes out exactly width x height pixels.
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(width, height), false, 1);
    UIGraphicsGetCurrentContext()->drawImage(CGRectMake(0, 0, width, height), *full);
    auto image = UIGraphicsGetImageFromCurrentImageContext()->cgImage();
    UIGraphicsEndImageContext();
    return image;
}

// Walks a's size only, so b must be at least as large.
int largestChannelDifference(const CGImage& a, const CGImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            CGPixel p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            largest = std::max({largest, std::abs(p.red - q.red), std::abs(p.green - q.green),
                                std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
        }
    }
    return largest;
}

class ImageDecodeAtSizeTest : public UIKitTest {};

TEST_F(ImageDecodeAtSizeTest, APictureDecodesAtTheSmallestSizeThatCoversItsPlace) {
    struct Case {
        CGSize file;
        int width, height;
        CGSize decoded;
    };
    // The larger of the two side ratios decides, capped at 1. In 180 x 240, 180 / 720 = 0.25 beats
    // 240 / 1280 = 0.1875, giving 180 x 320; 721 x 1281 in 100 x 100 gives 1281 * 100 / 721 =
    // 177.7, rounded up to 178.
    const Case cases[] = {
        {{720, 1280}, 180, 240, {180, 320}},   // a tall cover in a 3:4 place: its width decides
        {{720, 1280}, 360, 360, {360, 640}},   // a square place
        {{720, 1280}, 100, 400, {225, 400}},   // a taller place: the height decides
        {{721, 1281}, 100, 100, {100, 178}},   // the covered side exact, the other rounded up to cover
        {{100, 50}, 400, 400, {100, 50}},      // never enlarged
        {{720, 1280}, 720, 1280, {720, 1280}}, // its own size
        {{720, 1280}, 0, 0, {720, 1280}},      // no place: the file's size
        {{720, 1280}, 1, 1, {1, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImageCodec::coveringSize(c.file, c.width, c.height), c.decoded)
            << c.file.width << "x" << c.file.height << " in " << c.width << "x" << c.height;
    }
}

TEST_F(ImageDecodeAtSizeTest, AJpegDecodedForItsPlaceMatchesTheWholeDecodeScaledDown) {
    auto bytes = ImageCodec::encodeJPEG(*gradient(720, 1280), 0.95);
    ASSERT_EQ(ImageCodec::pixelSize(bytes), CGSizeMake(720, 1280));

    // A quarter, a half, and 250 / 720, which is no such simple fraction and gives 250 x 445.
    for (auto [width, height] : {std::pair{180, 240}, std::pair{360, 640}, std::pair{250, 300}}) {
        auto atPlace = ImageCodec::decodeToCover(bytes, width, height);
        ASSERT_TRUE(atPlace);
        CGSize expected = ImageCodec::coveringSize({720, 1280}, width, height);
        EXPECT_EQ(atPlace->width(), expected.width);
        EXPECT_EQ(atPlace->height(), expected.height);
        auto reference = decodedThenScaled(bytes, atPlace->width(), atPlace->height());
        EXPECT_LE(largestChannelDifference(*atPlace, *reference), 3) << width << "x" << height;
    }

    auto whole = ImageCodec::decodeToCover(bytes, 720, 1280);
    ASSERT_TRUE(whole);
    EXPECT_EQ(largestChannelDifference(*whole, *ImageCodec::decode(bytes)), 0)
        << "a picture shown at its own size decodes as it always did";
}

TEST_F(ImageDecodeAtSizeTest, OtherKindsAreScaledOnceAfterTheirDecode) {
    auto picture = CGImage::createByWriting(400, 200, [](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < 200; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
            for (int x = 0; x < 400; ++x) row[x] = x < 200 ? 0xFFFF0000u : 0xFF0000FFu;
        }
    });
    auto png = ImageCodec::encodePNG(*picture);
    // 100 / 400 beats 20 / 200, so the result is 100 x 50, taller than the place. The colour edge
    // lands at x 50, 40 columns from both samples below, so they stay pure.
    auto atPlace = ImageCodec::decodeToCover(png, 100, 20);
    ASSERT_TRUE(atPlace);
    EXPECT_EQ(atPlace->width(), 100);
    EXPECT_EQ(atPlace->height(), 50);
    EXPECT_EQ(atPlace->pixelAt(10, 25), kRed);
    EXPECT_EQ(atPlace->pixelAt(90, 25), kBlue);
}

TEST_F(ImageDecodeAtSizeTest, DamagedFilesGiveNothingOrWhatTheirDataHolds) {
    auto bytes = ImageCodec::encodeJPEG(*gradient(320, 480), 0.9);
    EXPECT_EQ(ImageCodec::decodeToCover({}, 10, 10), nullptr);
    EXPECT_EQ(ImageCodec::decodeToCover({0xFF, 0xD8, 0xFF}, 10, 10), nullptr);
    EXPECT_EQ(ImageCodec::decodeToCover({1, 2, 3, 4, 5}, 10, 10), nullptr);

    // Cut short: still the promised size (libjpeg fills what is missing)
    // or nothing, never a crash or a read past the end.
    for (std::size_t keep : {bytes.size() / 2, bytes.size() - 2, std::size_t{200}}) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep));
        if (auto image = ImageCodec::decodeToCover(cut, 80, 80)) {
            // 80 / 320 = 0.25 beats 80 / 480, and 480 * 0.25 = 120.
            EXPECT_EQ(image->width(), 80);
            EXPECT_EQ(image->height(), 120);
        }
    }

    // Damage inside the compressed data.
    auto scrambled = bytes;
    for (std::size_t i = scrambled.size() / 3; i < scrambled.size() / 2; i += 7) scrambled[i] ^= 0x5A;
    if (auto image = ImageCodec::decodeToCover(scrambled, 80, 80)) {
        EXPECT_EQ(image->width(), 80);
    }

    // A header promising more pixels than any picture here has.
    auto huge = bytes;
    for (std::size_t i = 0; i + 8 < huge.size(); ++i) {
        // After the two marker bytes come a two-byte length and one precision byte, so height sits
        // at i + 5 and width at i + 7. Both become 0xFFF0, 65520; the loop's bound keeps i + 8
        // inside the data.
        if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {  // the frame header: height and width follow
            huge[i + 5] = 0xFF, huge[i + 6] = 0xF0, huge[i + 7] = 0xFF, huge[i + 8] = 0xF0;
            break;
        }
    }
    EXPECT_EQ(ImageCodec::decodeToCover(huge, 80, 80), nullptr);
}

}  // namespace
