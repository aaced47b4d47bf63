/*
 * Loads covers from a local server into image views and checks that each is decoded for the place
 * it is shown at instead of at the file's full size. SetUp serves six covers, showCover starts a
 * load and notes in cacheTypes where the picture came from, and decodedFor works out the expected
 * pixels. A load tries memory, then disk, then the server. A memory hit is reported before
 * showCover returns; anything else needs runUntilIdle(), so the entries in cacheTypes follow the
 * order of completion.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ImageCodec.h"
#include "ImageLoader.h"
#include "LoopbackServer.h"
#include "ScaledImageCache.h"
#include "UIImageView+ImageLoading.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "ViewImageLoading.h"

namespace {

constexpr int kCoverWidth = 720, kCoverHeight = 1280;

// A smooth 720 x 1280 cover as JPEG bytes, tinted by `blue` so covers differ.
std::string coverJpeg(int blue) {
    auto picture = CGImage::createByWriting(kCoverWidth, kCoverHeight, [&](std::uint8_t* pixels, int bytesPerRow) {
        for (int y = 0; y < kCoverHeight; ++y) {
            // Rows are found by bytesPerRow because a row may be longer than its pixels need. The
            // cast makes the offset a pointer-sized number before multiplying.
            auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
            for (int x = 0; x < kCoverWidth; ++x) {
                // Red runs from 0 at x = 0 to 255 at x = 719, and green likewise from top to
                // bottom. Such slow changes survive JPEG coding and resampling with little error,
                // which the comparison of two renderings relies on.
                std::uint32_t red = 255 * x / (kCoverWidth - 1), green = 255 * y / (kCoverHeight - 1);
                // The bytes from the top are alpha, red, green and blue. The tint has to stay
                // within 0 to 255 or it would run into green; the fixture uses 0 to 100.
                row[x] = 0xFF000000u | red << 16 | green << 8 | static_cast<std::uint32_t>(blue);
            }
        }
    });
    auto bytes = ImageCodec::encodeJPEG(*picture, 0.95);
    return std::string(bytes.begin(), bytes.end());
}

// Finds the worst single channel over the area both images share, alpha included. A maximum is
// used because an average could hide a small spot that is far off.
int largestChannelDifference(const CGImage& a, const CGImage& b) {
    int largest = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            CGPixel p = a.pixelAt(x, y), q = b.pixelAt(x, y);
            largest = std::max({largest, std::abs(p.red - q.red), std::abs(p.green - q.green),
                                std::abs(p.blue - q.blue), std::abs(p.alpha - q.alpha)});
        }
    }
    return largest;
}

class ImageLoaderDisplaySizeTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // The tints are 0, 20, 40, 60, 80 and 100, so each cover has bytes of its own. They must
        // be served before a test asks for them.
        for (int i = 0; i < 6; ++i) serve("/cover" + std::to_string(i) + ".jpg", coverJpeg(20 * i));
    }

    void serve(const std::string& path, std::string body) {
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "image/jpeg");
        reply.body = std::move(body);
        server.reply("GET", path, std::move(reply));
    }
    NSURL url(const std::string& path) const { return *NSURL::URLWithString(server.url(path)); }
    NSURL cover(int i) const { return url("/cover" + std::to_string(i) + ".jpg"); }

    // An aspect-filling image view of `shown` points given the cover at that size.
    std::shared_ptr<UIImageView> showCover(const NSURL& address, CGSize shown) {
        auto view = UIImageView::create(CGRectMake(0, 0, shown.width, shown.height));
        view->setContentMode(UIViewContentModeScaleAspectFill);
        view->setClipsToBounds(true);
        // The callback keeps a pointer to the fixture, so the load has to finish while the test is
        // still alive.
        UIImageView_ImageLoading::setImageWithURLShownAt(
            view, address, shown, nullptr, ImageLoaderOptionNone, nullptr,
            [this](const UIImagePtr&, const std::shared_ptr<NSError>&, ImageCacheType type,
                   const std::optional<NSURL>&) { cacheTypes.push_back(type); });
        return view;
    }

    // The decoded size for a place of `shown` points on this screen.
    static CGSize decodedFor(CGSize shown) {
        // Points become pixels first, then the smallest size of the same shape that covers them is
        // taken. For 90 x 120 points at scale 2 the place is 180 x 240 pixels; the factors are
        // 180/720 = 0.25 and 240/1280 = 0.1875, and the larger one gives 180 x 320.
        CGSize pixels = ViewImageLoading::devicePixels(shown);
        return ImageCodec::coveringSize({kCoverWidth, kCoverHeight}, static_cast<int>(pixels.width),
                                        static_cast<int>(pixels.height));
    }
    // Reads the bitmap's dimensions because size() is in points and stays 720 x 1280 even for a
    // reduced decode.
    static CGSize pixelsOf(const UIImagePtr& image) {
        return {static_cast<double>(image->cgImage()->width()), static_cast<double>(image->cgImage()->height())};
    }

    LoopbackServer server;
    std::vector<ImageCacheType> cacheTypes;
};

TEST_F(ImageLoaderDisplaySizeTest, ACoverIsDecodedOnceForThePlaceItIsShownAt) {
    const CGSize shown{90, 120};
    auto view = showCover(cover(0), shown);
    runUntilIdle();
    ASSERT_TRUE(view->image());
    EXPECT_EQ(pixelsOf(view->image()), decodedFor(shown));
    EXPECT_EQ(pixelsOf(view->image()), CGSizeMake(180, 320)) << "at scale 2, a 180 x 240 pixel place";
    EXPECT_EQ(view->image()->size(), CGSizeMake(kCoverWidth, kCoverHeight)) << "its size in points stays the file's";
    auto cache = ImageLoader::sharedLoader()->imageCache();
    EXPECT_EQ(cache->memoryCache().totalCost(), 180u * 320u * 4u) << "memory for the place, not the file";

    // The same place again: the decoded picture from memory, at once.
    auto again = showCover(cover(0), shown);
    // Checked without running the loop: a picture kept for this very size answers during the call.
    ASSERT_EQ(cacheTypes.size(), 2u);
    EXPECT_EQ(cacheTypes[1], ImageCacheTypeMemory);
    EXPECT_EQ(again->image(), view->image());

    // Another place: decoded for it from the disk copy, not downloaded again.
    auto larger = showCover(cover(0), CGSizeMake(300, 400));
    runUntilIdle();
    ASSERT_EQ(cacheTypes.size(), 3u);
    EXPECT_EQ(cacheTypes[2], ImageCacheTypeDisk);
    EXPECT_EQ(pixelsOf(larger->image()), decodedFor(CGSizeMake(300, 400)));
    EXPECT_EQ(server.requestCount(), 1u);

    // A load that names no place gets the file's size.
    auto whole = UIImageView::create();
    UIImageView_ImageLoading::setImageWithURL(whole, cover(0));
    runUntilIdle();
    ASSERT_TRUE(whole->image());
    // Full size is still reached after two smaller decodes, because the disk keeps the original
    // bytes and not a reduced picture.
    EXPECT_EQ(pixelsOf(whole->image()), CGSizeMake(kCoverWidth, kCoverHeight));
}

TEST_F(ImageLoaderDisplaySizeTest, TheScreenShowsTheSamePictureAsAWholeDecodeScaledPerFrame) {
    const CGSize shown{90, 120};
    auto atPlace = showCover(cover(1), shown);
    auto whole = UIImageView::create(CGRectMake(0, 0, shown.width, shown.height));
    whole->setContentMode(UIViewContentModeScaleAspectFill);
    whole->setClipsToBounds(true);
    UIImageView_ImageLoading::setImageWithURL(whole, cover(1));
    runUntilIdle();
    ASSERT_EQ(pixelsOf(whole->image()), CGSizeMake(kCoverWidth, kCoverHeight));
    double scale = UIScreen::mainScreen()->scale();
    // The count has to start at zero, so that what is found later comes from the renderings below.
    ScaledImageCache::clear();
    auto drawn = render(atPlace, scale);
    EXPECT_EQ(render(atPlace, scale)->cgImage()->pixelAt(90, 120), drawn->cgImage()->pixelAt(90, 120));
    EXPECT_EQ(ScaledImageCache::memoryUsed(), 0u) << "drawn pixel for pixel, frame after frame: no resampled copy";
    // This draws the full picture scaled down into the same frame, as the standard to compare
    // with. Both views are drawn twice before the cache is read, which keeps the two readings
    // comparable.
    auto reference = render(whole, scale);
    render(whole, scale);
    EXPECT_GT(ScaledImageCache::memoryUsed(), 0u) << "the whole picture needs a resampled copy for its place";
    // One picture is reduced while decoding and the other while drawing, so rounding may differ.
    // Three steps out of 255 are allowed for that.
    EXPECT_LE(largestChannelDifference(*drawn->cgImage(), *reference->cgImage()), 3);
}

TEST_F(ImageLoaderDisplaySizeTest, AskersAtDifferentPlacesShareOneDownload) {
    auto small = showCover(cover(2), CGSizeMake(45, 60));
    // The second load starts before the loop has run, while the first is still waiting for its
    // bytes. It has to join that download and then decode at its own size.
    auto large = showCover(cover(2), CGSizeMake(180, 240));
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);
    ASSERT_TRUE(small->image() && large->image());
    EXPECT_EQ(pixelsOf(small->image()), decodedFor(CGSizeMake(45, 60)));
    EXPECT_EQ(pixelsOf(large->image()), decodedFor(CGSizeMake(180, 240)));
}

TEST_F(ImageLoaderDisplaySizeTest, MemoryHoldsCoversAtTheirShownSizeWithinItsLimit) {
    const CGSize shown{90, 120};
    // One cover at this place costs 230,400 bytes, a whole one 3,686,400.
    const std::size_t atPlace = 180u * 320u * 4u, wholeCost = std::size_t{kCoverWidth} * kCoverHeight * 4u;
    auto cache = ImageLoader::sharedLoader()->imageCache();
    // Room for four and a half pictures, 1,036,800 bytes: four fit clearly and a fifth never does,
    // without depending on an exact match with the limit.
    cache->memoryCache().setTotalCostLimit(4 * atPlace + atPlace / 2);
    ASSERT_LT(cache->memoryCache().totalCostLimit(), wholeCost) << "not even one whole cover would fit";

    std::vector<std::shared_ptr<UIImageView>> views;
    for (int i = 0; i < 6; ++i) {
        views.push_back(showCover(cover(i), shown));
        // Finishing each load before the next starts makes the order of use certain, from cover 0
        // to cover 5.
        runUntilIdle();
    }
    EXPECT_EQ(cache->memoryCache().count(), 4u);
    EXPECT_LE(cache->memoryCache().totalCost(), cache->memoryCache().totalCostLimit());
    CGSize pixels = ViewImageLoading::devicePixels(shown);
    for (int i = 0; i < 6; ++i) {
        // The key needs the pixel size as well as the address, since these covers were stored for
        // a place. Six loads with room for four leave covers 2 to 5.
        bool kept = cache->imageFromMemoryCacheForKey(cover(i).absoluteString(), pixels) != nullptr;
        EXPECT_EQ(kept, i >= 2) << "cover " << i << ": the least recently used go first";
    }
}

TEST_F(ImageLoaderDisplaySizeTest, APictureInMemoryAtItsFileSizeServesAnyPlaceAndGoesAtEverySize) {
    auto cache = ImageLoader::sharedLoader()->imageCache();
    const std::string key = cover(3).absoluteString();
    // This red square is not the cover that the server has under the address, so getting this very
    // object proves that neither disk nor server was asked.
    auto whole = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(8, 8));
    cache->storeImage(whole, {}, key, false);
    auto view = showCover(cover(3), CGSizeMake(2, 2));
    ASSERT_EQ(cacheTypes.size(), 1u) << "served at once, decoded already";
    EXPECT_EQ(cacheTypes[0], ImageCacheTypeMemory);
    EXPECT_EQ(view->image(), whole);

    auto sized = UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(4, 4));
    cache->storeImage(sized, {}, key, false, CGSizeMake(4, 4));
    // The same picture under a second address is the control: removing the first address must
    // clear all its sizes and leave this entry alone.
    cache->storeImage(sized, {}, cover(4).absoluteString(), false, CGSizeMake(4, 4));
    EXPECT_EQ(cache->imageFromMemoryCacheForKey(key, CGSizeMake(4, 4)), sized);
    cache->removeImageForKey(key, false);
    EXPECT_FALSE(cache->imageFromMemoryCacheForKey(key, CGSizeMake(4, 4)));
    EXPECT_FALSE(cache->imageFromMemoryCacheForKey(key));
    EXPECT_TRUE(cache->imageFromMemoryCacheForKey(cover(4).absoluteString(), CGSizeMake(4, 4)))
        << "another address keeps its pictures";
}

}  // namespace
