/*
 * Checks the image layer from raw bitmaps up to named pictures: encoding and decoding,
 * premultiplied pixels, look-up by name and scale, cropping, pooled pixel memory, resampled
 * copies, tinting and blurring. Many tests build a small picture with known colours, pass it
 * through one operation and read single pixels back, away from colour edges where blending would
 * disturb them. Pictures meant to be found by name are first written to a folder in the sandbox,
 * which the fixture registers. Preloads queued in the background get their turn when a test calls
 * runUntilIdle, which makes the order of loading predictable.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ImageCodec.h"
#include "NSBundle.h"
#include "NamedImages.h"
#include "PixelMemoryPool.h"
#include "ScaledImageCache.h"
#include "UIGraphics.h"
#include "UIImage+ImageEffects.h"
#include "UIKitTest.h"
#include "UIScreen.h"

namespace {


// A picture whose left half is red and right half blue, `scale` pixels per point.
UIImagePtr halves(CGSize size, double scale = 1) {
    // The size is in points and the bitmap has size * scale pixels: 20 x 10 at scale 2 is 40 x 20.
    // A whole pixel count for half the width keeps the colour edge sharp.
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    auto context = UIGraphicsGetCurrentContext();
    context->setFillColor(UIColor::redColor());
    context->fillRect(CGRectMake(0, 0, size.width / 2, size.height));
    context->setFillColor(UIColor::blueColor());
    context->fillRect(CGRectMake(size.width / 2, 0, size.width / 2, size.height));
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

class ImageTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        folder = sandboxHome() + "/images";
        std::filesystem::create_directories(folder + "/nested");
        // Only the top folder is registered, yet pictures in nested/ are found as well, which the
        // icon@3x look-up relies on.
        UIImage::setNamedImageFolders({folder});
    }

    // The picture is made at scale 1, so its points are pixels; any other scale comes from the @2x
    // or @3x in the file name. The folder must exist already, as SetUp sees to.
    void writeImage(const std::string& relativePath, CGSize pixels) {
        auto image = UIImage::imageFilledWithColor(UIColor::redColor(), pixels);
        auto bytes = UIImagePNGRepresentation(image);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any look-up reads it.
        std::ofstream(folder + "/" + relativePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string folder;
};

TEST_F(ImageTest, PNGKeepsEveryPixelAndJPEGKeepsTheSize) {
    auto image = halves(CGSizeMake(40, 20));
    auto png = UIImagePNGRepresentation(image);
    auto decoded = UIImage::imageWithData(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), CGSizeMake(40, 20));
    EXPECT_EQ(decoded->cgImage()->pixelAt(5, 5), kRed);
    EXPECT_EQ(decoded->cgImage()->pixelAt(35, 5), kBlue);

    auto best = UIImageJPEGRepresentation(image, 1.0);
    auto worst = UIImageJPEGRepresentation(image, 0.0);
    auto jpeg = UIImage::imageWithData(best, 2);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->cgImage()->width(), 40);
    EXPECT_EQ(jpeg->cgImage()->height(), 20);
    EXPECT_EQ(jpeg->size(), CGSizeMake(20, 10)) << "points follow the scale given";
    // JPEG is lossy, so the colour is only near red, and x 5 is well away from the edge at x 20.
    EXPECT_TRUE(PixelNear(jpeg->cgImage()->pixelAt(5, 10), kRed, 8));
    EXPECT_LT(worst.size(), best.size()) << "quality trades size";
    EXPECT_EQ(ImageCodec::pixelSize(best), CGSizeMake(40, 20));
    EXPECT_EQ(ImageCodec::pixelSize(png), CGSizeMake(40, 20));

    // A header that promises 9000 x 9000 pixels is refused without decoding.
    auto huge = png;
    const std::uint8_t side[4] = {0x00, 0x00, 0x23, 0x28};
    // The width follows the 8-byte signature, the chunk's 4-byte length and its 4-byte type, at
    // offset 16; the height is next. 0x2328 is 9000, highest byte first. The chunk's checksum is
    // left unchanged, so pixelSize must report the size without insisting on it.
    std::copy(side, side + 4, huge.begin() + 16);  // IHDR width
    std::copy(side, side + 4, huge.begin() + 20);  // IHDR height
    EXPECT_EQ(ImageCodec::pixelSize(huge), CGSizeMake(9000, 9000));
    EXPECT_EQ(UIImage::imageWithData(huge), nullptr);

    // The header chunk ends at byte 33, so 30 bytes hold the width and height but no pixel data.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + 30);
    EXPECT_EQ(UIImage::imageWithData({1, 2, 3}), nullptr);
    EXPECT_EQ(UIImage::imageWithData(truncated), nullptr);
    EXPECT_EQ(UIImage::imageWithData({}), nullptr);
    EXPECT_FALSE(ImageCodec::pixelSize({1, 2, 3}).has_value());
    EXPECT_TRUE(UIImagePNGRepresentation(nullptr).empty());
}

TEST_F(ImageTest, StraightRGBAPixelsArePremultipliedAndClearOnesKeepNoColour) {
    const std::vector<std::uint8_t> rgba = {
        200, 100, 50, 0,    // clear: its colour is dropped
        200, 100, 50, 255,  // opaque: as it is
        200, 100, 50, 128,  // half covered: each component times 128/255, rounded
        255, 255, 255, 1,
    };
    auto image = CGImage::createWithRGBA(4, 1, rgba.data(), 16);
    ASSERT_TRUE(image);
    // The raw words are read because pixelAt gives the colour with alpha divided out again, which
    // would hide the premultiplying.
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image->surface()));
    EXPECT_EQ(pixels[0], 0x00000000u);
    EXPECT_EQ(pixels[1], 0xFFC86432u);
    // 200 * 128 / 255 = 100.4 gives 0x64, 100 gives 50.2 and 0x32, and 50 gives 25.1 and 0x19.
    EXPECT_EQ(pixels[2], 0x80643219u);
    EXPECT_EQ(pixels[3], 0x01010101u);
}

TEST_F(ImageTest, NamedImagesAreLookedForWhereTheBundleLooks) {
    auto bundle = NSBundle::mainBundle();
    bundle->setResourcePath(folder);
    bundle->setBuiltResourcePath(folder + "/nested");
    EXPECT_EQ(NamedImages::create()->folders(), std::vector<std::string>({folder, folder + "/nested"}))
        << "the bundle's own pictures first, then those the build drew";
    bundle->setBuiltResourcePath("");
    EXPECT_EQ(NamedImages::create()->folders(), std::vector<std::string>({folder}));
}

TEST_F(ImageTest, NamedImagesPickTheScreensScaleAndMissingNamesGiveNull) {
    // Every icon file is 10 x 10 points at its own scale, so the size cannot tell which was
    // picked; scale() does.
    writeImage("icon.png", CGSizeMake(10, 10));
    writeImage("icon@2x.png", CGSizeMake(20, 20));
    writeImage("nested/icon@3x.png", CGSizeMake(30, 30));
    writeImage("only1x.png", CGSizeMake(7, 7));

    auto icon = UIImage::imageNamed("icon");
    ASSERT_TRUE(icon);
    EXPECT_DOUBLE_EQ(icon->scale(), 2);
    EXPECT_EQ(icon->size(), CGSizeMake(10, 10));
    EXPECT_EQ(icon->name(), "icon");
    EXPECT_EQ(UIImage::imageNamed("icon"), icon) << "found once, then cached";
    EXPECT_EQ(UIImage::imageNamed("icon.png")->scale(), 2);

    auto explicitScale = UIImage::imageNamed("icon@3x.png");  // a name with its scale, from a subfolder
    ASSERT_TRUE(explicitScale);
    EXPECT_DOUBLE_EQ(explicitScale->scale(), 3);
    EXPECT_EQ(explicitScale->size(), CGSizeMake(10, 10));
    // No @2x file exists for this name, so the 1x file serves on a 2x screen.
    EXPECT_DOUBLE_EQ(UIImage::imageNamed("only1x")->scale(), 1);
    EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
    EXPECT_EQ(UIImage::imageNamed(""), nullptr);

    UIScreen::mainScreen()->setScale(3);
    UIImage::setNamedImageFolders({folder});  // a fresh look-up
    EXPECT_DOUBLE_EQ(UIImage::imageNamed("icon")->scale(), 3);

    // The screen's scale is 3 by now, so the 2 can only come from the @2x in the path.
    auto fromFile = UIImage::imageWithContentsOfFile(folder + "/icon@2x.png");
    EXPECT_DOUBLE_EQ(fromFile->scale(), 2);
    EXPECT_EQ(UIImage::imageWithContentsOfFile(folder + "/none.png"), nullptr);
}

TEST_F(ImageTest, APreloadedImageIsReadOffTheCallerAndTakenByImageNamed) {
    writeImage("launch@2x.png", CGSizeMake(20, 30));
    writeImage("splash.png", CGSizeMake(4, 4));
    writeImage("cover.png", CGSizeMake(6, 6));
    UIImage::preloadImageNamed("launch");
    runUntilIdle();  // the global queue reads it
    std::filesystem::remove(folder + "/launch@2x.png");
    auto image = UIImage::imageNamed("launch");
    ASSERT_TRUE(image) << "read before the file went";
    EXPECT_EQ(image->size(), CGSizeMake(10, 15));
    EXPECT_EQ(UIImage::imageNamed("launch"), image);

    // Asked for before the queue gets to it: read at once, and only once.
    UIImage::preloadImageNamed("splash");
    // Nothing has run the queue yet, so this call cannot count on the preload being done. Whatever
    // is still queued gets its turn in runUntilIdle and must not replace the image already handed
    // out.
    auto splash = UIImage::imageNamed("splash");
    ASSERT_TRUE(splash);
    runUntilIdle();
    EXPECT_EQ(UIImage::imageNamed("splash"), splash);

    // Waited for without blocking: handed over once the read is done.
    UIImage::preloadImageNamed("cover");
    UIImagePtr handed;
    UIImage::imageNamedWhenReady("cover", [&](const UIImagePtr& image) { handed = image; });
    EXPECT_FALSE(handed) << "still being read";
    runUntilIdle();
    ASSERT_TRUE(handed);
    EXPECT_EQ(UIImage::imageNamed("cover"), handed);
    UIImagePtr again;
    UIImage::imageNamedWhenReady("cover", [&](const UIImagePtr& image) { again = image; });
    EXPECT_EQ(again, handed) << "read already: at once";
}

TEST_F(ImageTest, NamedPicturesAreDecodedWhenTheirPixelsAreFirstAskedFor) {
    auto bytes = UIImagePNGRepresentation(halves(CGSizeMake(12, 6), 2));
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& data) {
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    };
    write("halves@2x.png", bytes);
    // The signature and the header chunk, then the end: a sound size and no pixels.
    const std::uint8_t end[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
    // 33 is the 8-byte signature plus the header chunk: 4 bytes of length, 4 of type, 13 of data
    // and 4 of checksum. With the 12-byte end chunk that makes 45 bytes.
    std::vector<std::uint8_t> headerOnly(33 + sizeof end);
    std::copy(bytes.begin(), bytes.begin() + 33, headerOnly.begin());
    std::copy(std::begin(end), std::end(end), headerOnly.begin() + 33);
    write("damaged@2x.png", headerOnly);

    auto named = UIImage::imageNamed("halves");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->size(), CGSizeMake(12, 6));
    auto eager = UIImage::imageWithData(bytes, 2);
    const auto& pixels = named->cgImage();
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->width(), 24);
    // ASSERT stops at the first wrong pixel instead of reporting up to 24 x 12 of them.
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x) ASSERT_EQ(pixels->pixelAt(x, y), eager->cgImage()->pixelAt(x, y));
    auto tinted = named->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    EXPECT_EQ(tinted->cgImage(), pixels) << "a copy shares the one decode";
    EXPECT_EQ(tinted->size(), named->size());

    EXPECT_EQ(UIImage::imageWithData(headerOnly), nullptr) << "bytes from outside are decoded at once";
    auto damaged = UIImage::imageNamed("damaged");
    ASSERT_TRUE(damaged) << "a bundle picture is only read as far as its header until drawn";
    EXPECT_EQ(damaged->size(), CGSizeMake(12, 6));
    ASSERT_TRUE(damaged->cgImage());
    EXPECT_EQ(damaged->cgImage()->width(), 24) << "drawn clear, at the size it was laid out with";
    EXPECT_EQ(damaged->cgImage()->pixelAt(5, 5).alpha, 0);
}

TEST_F(ImageTest, LayerPicturesLandOnWholePixelsAndAreResampledOnceForTheirSize) {
    auto picture = halves(CGSizeMake(40, 30))->cgImage();
    auto draw = [&](bool keepCopy, CGPoint at) {
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(50, 40), false, 2);
        auto context = UIGraphicsGetCurrentContext();
        // At scale 2 this is 34.6 x 22.2 device pixels, so the picture really has to be resampled
        // from its 40 x 30.
        CGRect rect = CGRectMake(at.x, at.y, 17.3, 11.1);
        if (keepCopy) context->drawImageResampledOnce(rect, *picture);
        else context->drawImage(rect, *picture);
        auto image = UIGraphicsGetImageFromCurrentImageContext()->cgImage();
        UIGraphicsEndImageContext();
        // Comparing the encoded bytes compares the whole canvas at once, position included.
        return ImageCodec::encodePNG(*image);
    };
    // The cache is reached through static calls, so anything left by an earlier test would upset
    // the zero expected below.
    ScaledImageCache::clear();
    // At 2 pixels a point, (3.3, 2.7) is device pixel (6.6, 5.4): the
    // picture goes to the nearest pixel corner, (7, 5).
    auto expected = draw(false, {3.5, 2.5});
    EXPECT_EQ(draw(true, {3.3, 2.7}), expected);
    EXPECT_EQ(ScaledImageCache::memoryUsed(), 0u) << "a picture drawn once is not kept";
    EXPECT_EQ(draw(true, {3.3, 2.7}), expected);
    std::size_t kept = ScaledImageCache::memoryUsed();
    EXPECT_GT(kept, 0u) << "drawn again: kept";
    // Anywhere else, by whole pixels or not, the copy serves.
    EXPECT_EQ(draw(true, {3.45, 2.6}), expected);
    // (8.3, 7.7) is device pixel (16.6, 15.4), nearest corner (17, 15), which is (8.5, 7.5) in
    // points. The memory in use must stay as it was, so no second copy is kept for the new place.
    EXPECT_EQ(draw(true, {8.3, 7.7}), draw(false, {8.5, 7.5}));
    EXPECT_EQ(ScaledImageCache::memoryUsed(), kept);
}

TEST_F(ImageTest, CroppingTakesAPixelRectangle) {
    auto image = halves(CGSizeMake(20, 10), 2);  // 40 x 20 pixels
    // The rectangle counts pixels, not points: x 20 is the middle of 40 pixels, where blue begins.
    auto right = image->cgImage()->imageInRect(CGRectMake(20, 0, 20, 20));
    ASSERT_TRUE(right);
    EXPECT_EQ(right->width(), 20);
    EXPECT_EQ(right->pixelAt(0, 0), kBlue);
    // Only x 30 to 40 and y 10 to 20 lie inside the 40 x 20 bitmap, so the crop shrinks to 10 x
    // 10; a rectangle wholly outside gives null.
    auto clipped = image->cgImage()->imageInRect(CGRectMake(30, 10, 50, 50));
    EXPECT_EQ(clipped->width(), 10);
    EXPECT_EQ(clipped->height(), 10);
    EXPECT_EQ(image->cgImage()->imageInRect(CGRectMake(50, 50, 10, 10)), nullptr);
}

TEST_F(ImageTest, BitmapsWrittenInPlaceKeepTheirRows) {
    // Premultiplied ARGB words: the top row red, the rest half-transparent blue.
    auto image = CGImage::createByWriting(3, 2, [](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < 2; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow);
            for (int x = 0; x < 3; ++x) row[x] = y == 0 ? 0xFFFF0000u : 0x80000080u;
        }
    });
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelAt(2, 0), kRed);
    // The stored word holds blue 0x80 under alpha 0x80; dividing the alpha out gives 128 * 255 /
    // 128 = 255.
    EXPECT_EQ(image->pixelAt(1, 1), (CGPixel{0, 0, 255, 128}));
    // With no pixels the writer must not be called at all: its FAIL() would fail the test.
    EXPECT_EQ(CGImage::createByWriting(0, 2, [](std::uint8_t*, int) { FAIL() << "nothing to write"; }), nullptr);
}

TEST_F(ImageTest, BitmapsWrittenInPlaceTakeWholeBlockStoresPastTheirRows) {
    // A vector writer stores each row in whole 64-byte blocks: 90 pixels
    // (360 bytes) end inside the sixth block, so the last row's stores run
    // 24 bytes past the image's pixels.
    constexpr int kWidth = 90, kHeight = 3;
    auto writeInBlocks = [](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < kHeight; ++y) {
            const int blocks = (kWidth * 4 + 63) / 64;
            for (int block = 0; block < blocks; ++block)
                std::memset(pixels + y * bytesPerRow + block * 64, 0xFF, 64);
        }
    };
    auto pool = std::make_shared<PixelMemoryPool>(100000);
    // The first pass has no pool and the second has one, because both ways of getting memory must
    // leave room after the last row.
    for (const auto& from : {std::shared_ptr<PixelMemoryPool>(), pool}) {
        auto image = CGImage::createByWriting(kWidth, kHeight, writeInBlocks, from);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixelAt(kWidth - 1, kHeight - 1), (CGPixel{255, 255, 255, 255}));
    }
}

TEST_F(ImageTest, BitmapsWrittenInPlaceReuseTheMemoryOfReleasedOnes) {
    auto fill = [](std::uint32_t word) {
        return [word](std::uint8_t* pixels, int bytesPerRow) {
            for (int y = 0; y < 4; ++y) std::fill_n(reinterpret_cast<std::uint32_t*>(pixels + y * bytesPerRow), 5, word);
        };
    };
    auto pool = std::make_shared<PixelMemoryPool>(1000);
    auto first = CGImage::createByWriting(5, 4, fill(0xFFFF0000u), pool);
    ASSERT_TRUE(first);
    const unsigned char* memory = cairo_image_surface_get_data(first->surface());
    // This image stays alive while the first is released, so its memory must not be handed out
    // again; its blue pixel is checked once the second image is written.
    auto kept = CGImage::createByWriting(5, 4, fill(0xFF0000FFu), pool);
    first.reset();
    EXPECT_EQ(pool->keptBlocks(), 1u);
    // The next bitmap of that size takes the released memory, and shows only what it wrote.
    auto second = CGImage::createByWriting(5, 4, fill(0xFF00FF00u), pool);
    ASSERT_TRUE(second);
    EXPECT_EQ(cairo_image_surface_get_data(second->surface()), memory);
    EXPECT_EQ(second->pixelAt(4, 3), (CGPixel{0, 255, 0, 255}));
    EXPECT_EQ(kept->pixelAt(0, 0), (CGPixel{0, 0, 255, 255}));
    // Images outliving their pool's other owners still give their memory back.
    pool.reset();
    second.reset();
    kept.reset();
}

TEST(PixelMemoryPoolTest, KeepsReleasedBlocksWithinItsBudgetAndMatchesTheirSize) {
    constexpr std::size_t kKept = 3;
    // The budget is 3999 bytes: three blocks of 1000 fit, and a fourth would make 4000.
    PixelMemoryPool pool(kKept * 1000 + 999);
    std::vector<std::uint8_t*> blocks;
    for (std::size_t i = 0; i < kKept + 2; ++i) blocks.push_back(pool.take(1000));
    for (auto* block : blocks) {
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % PixelMemoryPool::kAlignment, 0u);
        block[999] = 1;  // the whole size is usable
    }
    // The size passed to give is the one used for take, since kept blocks are matched by size.
    for (auto* block : blocks) pool.give(block, 1000);
    EXPECT_EQ(pool.keptBlocks(), kKept);
    EXPECT_EQ(pool.keptBytes(), kKept * 1000);
    // Another size gets fresh memory; the kept size gets the last block given back.
    std::uint8_t* other = pool.take(2000);
    EXPECT_EQ(pool.keptBlocks(), kKept);
    EXPECT_EQ(pool.take(1000), blocks.back());
    EXPECT_EQ(pool.keptBlocks(), kKept - 1);
    pool.give(blocks.back(), 1000);
    // A larger block given back pushes the oldest ones out of the budget.
    pool.give(other, 2000);
    // 3000 kept plus 2000 is 5000; dropping one old block leaves 4000, still above 3999, so two go
    // and one of each size remains.
    EXPECT_EQ(pool.keptBlocks(), 2u);
    EXPECT_EQ(pool.keptBytes(), 3000u);
}

TEST_F(ImageTest, TemplateImagesTakeTheTintAndKeepTheirShape) {
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(10, 10), false, 1);
    // The dark grey must not survive: a template gives only its coverage, and the tint replaces
    // the colour.
    UIGraphicsGetCurrentContext()->setFillColor(UIColor::colorWithWhite(0.2, 1));
    UIGraphicsGetCurrentContext()->fillRect(CGRectMake(0, 0, 5, 10));
    auto shape = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    auto asTemplate = shape->imageWithRenderingMode(UIImageRenderingModeAlwaysTemplate);
    EXPECT_EQ(asTemplate->renderingMode(), UIImageRenderingModeAlwaysTemplate);
    EXPECT_EQ(shape->renderingMode(), UIImageRenderingModeAutomatic);
    auto tinted = asTemplate->imageWithTintColor(UIColor::greenColor());
    EXPECT_EQ(tinted->cgImage()->pixelAt(2, 5), (CGPixel{0, 255, 0, 255}));
    EXPECT_EQ(tinted->cgImage()->pixelAt(7, 5), kClear);
}

TEST_F(ImageTest, OneColourAndAspectFilledImages) {
    auto dot = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(1, 1));
    EXPECT_EQ(dot->size(), CGSizeMake(1, 1));
    EXPECT_DOUBLE_EQ(dot->scale(), 1);
    EXPECT_EQ(dot->cgImage()->pixelAt(0, 0), kRed);

    // 200 x 100 into 100 x 100: drawn at (-50, 0, 200, 100), so the middle shows.
    auto wide = halves(CGSizeMake(200, 100));
    auto square = wide->imageAspectFilledToSize(CGSizeMake(100, 100));
    EXPECT_EQ(square->size(), CGSizeMake(100, 100));
    EXPECT_EQ(square->cgImage()->pixelAt(10, 50), kRed);
    EXPECT_EQ(square->cgImage()->pixelAt(90, 50), kBlue);
    // Column 49 shows source column 99, the last red one, because of the 50-point shift.
    EXPECT_EQ(square->cgImage()->pixelAt(49, 0), kRed) << "the red half's right edge sits at x 50";
}

TEST_F(ImageTest, BlurSpreadsColourAcrossEdgesAndSaturationAndTintApply) {
    auto image = halves(CGSizeMake(40, 20));
    // The arguments after the image are radius, tint and saturation; a saturation of 1 leaves the
    // colours as they are.
    auto blurred = UIImage_ImageEffects::applyBlurWithRadius(image, 4, nullptr, 1);
    ASSERT_TRUE(blurred);
    CGPixel edge = blurred->cgImage()->pixelAt(19, 10);
    EXPECT_GT(edge.red, 40);
    EXPECT_GT(edge.blue, 40) << "the edge mixes both halves";
    EXPECT_TRUE(PixelNear(blurred->cgImage()->pixelAt(2, 10), kRed, 2)) << "far from the edge nothing changes";

    auto grey = UIImage_ImageEffects::applyBlurWithRadius(image, 0, nullptr, 0);
    CGPixel g = grey->cgImage()->pixelAt(2, 10);
    EXPECT_EQ(g.red, g.green);
    EXPECT_EQ(g.green, g.blue);
    // Red's share of luminance is 0.2126, so full red turns into a grey of about 54.
    EXPECT_NEAR(g.red, 0.2126 * 255, 2) << "luminance is kept";

    auto tinted = UIImage_ImageEffects::applyBlurWithRadius(image, 0, UIColor::colorWithWhite(1, 0.5), 1);
    // Half-covering white over red keeps red at 255 and lifts green and blue to 0.5 * 255 = 127.5.
    EXPECT_TRUE(PixelNear(tinted->cgImage()->pixelAt(2, 10), CGPixel{255, 128, 128, 255}, 2));
    auto dark = UIImage_ImageEffects::applyDarkEffect(image);
    EXPECT_LT(dark->cgImage()->pixelAt(2, 10).red, 120);
    EXPECT_EQ(UIImage_ImageEffects::applyLightEffect(nullptr), nullptr);
}

}  // namespace
