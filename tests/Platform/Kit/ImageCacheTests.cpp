/*
 * Stores pictures in a cache of memory over disk and checks which level answers, with what and
 * when. Storing fills memory at once, but the disk write and the disk read of a query finish only
 * while runUntilIdle() runs, so it has to come before any check that depends on them. A second
 * cache created as "default" shares the files of the shared cache and starts with empty memory,
 * which makes the disk answer. The keys look like web addresses but nothing is fetched here.
 */
#include <string>
#include <vector>

#include "ImageCache.h"
#include "NSFileManager.h"
#include "UIKitTest.h"

namespace {

class ImageCacheTest : public UIKitTest {
protected:
    // The picture is encoded for real, so the bytes can be decoded again. Width and height come
    // back as pixels, as the 40 x 20 case below shows.
    static std::vector<uint8_t> png(int width, int height, UIColorPtr color = UIColor::redColor()) {
        return UIImagePNGRepresentation(UIImage::imageFilledWithColor(color, CGSizeMake(width, height)));
    }
};

TEST_F(ImageCacheTest, MemoryThenDiskAcrossANewCacheObject) {
    const std::string key = "http://127.0.0.1:1/covers/a@2x.png?v=3";
    auto cache = ImageCache::sharedImageCache();
    auto bytes = png(40, 20);
    auto image = ImageCache::decodedImage(bytes, key);
    ASSERT_TRUE(image);
    // The @2x is found although a query follows the file name. The 40 x 20 pixels therefore count
    // as 20 x 10 points.
    EXPECT_DOUBLE_EQ(image->scale(), 2) << "the scale of the URL's file name";
    EXPECT_EQ(image->size(), CGSizeMake(20, 10));

    cache->storeImage(image, bytes, key, true);
    EXPECT_EQ(cache->imageFromMemoryCacheForKey(key), image);
    // The cost is the decoded size, four bytes for each of the 800 pixels, so 3200. The length of
    // the PNG does not matter for memory.
    EXPECT_EQ(cache->memoryCache().totalCost(), 40u * 20u * 4u);
    runUntilIdle();  // the disk write
    EXPECT_TRUE(cache->diskImageExistsWithKey(key));
    EXPECT_EQ(cache->diskDataForKey(key), bytes) << "the downloaded bytes as they came";
    EXPECT_EQ(cache->diskSize(), static_cast<int64_t>(bytes.size()));
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(cache->defaultCachePathForKey(key)));

    auto fresh = ImageCache::create("default");
    EXPECT_FALSE(fresh->imageFromMemoryCacheForKey(key));
    // The variable starts with a value that a hit never reports, so the check below shows that the
    // call set it.
    ImageCacheType type = ImageCacheTypeNone;
    auto fromDisk = fresh->imageFromCacheForKey(key, &type);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(type, ImageCacheTypeDisk);
    EXPECT_EQ(fromDisk->size(), CGSizeMake(20, 10));
    fresh->imageFromCacheForKey(key, &type);
    EXPECT_EQ(type, ImageCacheTypeMemory) << "a disk hit stays in memory";

    auto other = ImageCache::create("default");
    UIImagePtr queried;
    // It starts as a memory hit, which neither query gives here. Both later results must therefore
    // have been written by a callback.
    ImageCacheType queriedType = ImageCacheTypeMemory;
    other->queryCacheForKey(key, [&](const UIImagePtr& found, ImageCacheType foundType) {
        queried = found;
        queriedType = foundType;
    });
    EXPECT_FALSE(queried) << "the disk is read off the caller's thread";
    runUntilIdle();
    ASSERT_TRUE(queried);
    EXPECT_EQ(queriedType, ImageCacheTypeDisk);
    // The variable queried still holds the picture of the first query, so finding it empty
    // afterwards shows that this callback ran and reported a miss.
    other->queryCacheForKey("http://127.0.0.1:1/missing.png", [&](const UIImagePtr& found, ImageCacheType foundType) {
        queried = found;
        queriedType = foundType;
    });
    runUntilIdle();
    EXPECT_FALSE(queried);
    EXPECT_EQ(queriedType, ImageCacheTypeNone);
}

TEST_F(ImageCacheTest, AQueryFindsWhatWasStoredWhileTheDiskWasRead) {
    const std::string key = "http://127.0.0.1:1/covers/late.png";
    auto cache = ImageCache::sharedImageCache();
    UIImagePtr queried;
    ImageCacheType queriedType = ImageCacheTypeNone;
    int answers = 0;
    cache->queryCacheForKey(key, [&](const UIImagePtr& found, ImageCacheType foundType) {
        queried = found;
        queriedType = foundType;
        ++answers;
    });
    ASSERT_EQ(answers, 0) << "nothing in memory yet: the disk is read";
    // Another load's download ends before the disk read comes back.
    auto image = UIImage::imageFilledWithColor(UIColor::greenColor(), CGSizeMake(4, 4));
    // With no bytes and no disk write, this picture exists in memory alone. The disk read under
    // way finds nothing, so the query must look in memory again before it answers.
    cache->storeImage(image, {}, key, false);
    runUntilIdle();
    // The query is answered once, by the late look in memory, and not a second time for the disk
    // miss.
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(queried, image);
    EXPECT_EQ(queriedType, ImageCacheTypeMemory);
}

TEST_F(ImageCacheTest, QueriesForAPictureWhoseDiskReadIsUnderWayShareThatRead) {
    const std::string key = "http://127.0.0.1:1/covers/shared.png";
    auto cache = ImageCache::sharedImageCache();
    cache->storeImage(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(8, 8)), png(8, 8), key, true);
    runUntilIdle();  // the disk write
    // Without this the queries would be answered from memory and there would be no disk read to
    // share.
    cache->clearMemory();

    std::vector<UIImagePtr> whole, small;
    // Makes a callback that appends to the given vector. The vector is held by reference, so it
    // has to live until the queries have been answered.
    auto into = [](std::vector<UIImagePtr>& answers) {
        return [&answers](const UIImagePtr& found, ImageCacheType type) {
            EXPECT_EQ(type, ImageCacheTypeDisk);
            answers.push_back(found);
        };
    };
    for (int view = 0; view < 3; ++view) cache->queryCacheForKey(key, into(whole));
    cache->queryCacheForKey(key, CGSizeMake(4, 4), into(small));
    runUntilIdle();
    ASSERT_EQ(whole.size(), 3u) << "every query is answered";
    ASSERT_TRUE(whole[0]);
    // The pointers are compared: separate decodes would give equal looking but different objects.
    EXPECT_EQ(whole[1], whole[0]) << "one read and decode for the three";
    EXPECT_EQ(whole[2], whole[0]);
    ASSERT_EQ(small.size(), 1u);
    ASSERT_TRUE(small[0]);
    EXPECT_NE(small[0], whole[0]) << "another display size is a picture of its own";
    // The 4 x 4 picture is kept under its own size and does not displace the one stored for the
    // plain key.
    EXPECT_EQ(cache->imageFromMemoryCacheForKey(key), whole[0]);

    // Once the read came back, a query starts afresh (here: from memory).
    int answers = 0;
    cache->queryCacheForKey(key, [&](const UIImagePtr& found, ImageCacheType type) {
        EXPECT_EQ(found, whole[0]);
        EXPECT_EQ(type, ImageCacheTypeMemory);
        ++answers;
    });
    // There is no runUntilIdle() before this check, because a memory hit calls back before the
    // query returns.
    EXPECT_EQ(answers, 1);
}

TEST_F(ImageCacheTest, StoresWithoutBytesAsPngAndForgetsUndecodableFiles) {
    auto cache = ImageCache::sharedImageCache();
    auto image = UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(3, 3));
    // No bytes were supplied, so the cache has to encode the picture itself for the disk. The last
    // argument decides whether there is a disk write at all.
    cache->storeImage(image, {}, "k", true);
    cache->storeImage(image, {}, "memory only", false);
    runUntilIdle();
    EXPECT_EQ(ImageCache::create("default")->imageFromDiskCacheForKey("k")->size(), CGSizeMake(3, 3));
    EXPECT_FALSE(cache->diskImageExistsWithKey("memory only"));

    NSFileManager::writeAtomically(cache->defaultCachePathForKey("broken"), std::string("<html>"));
    EXPECT_FALSE(cache->imageFromDiskCacheForKey("broken")) << "bytes that are no image give nothing";

    cache->removeImageForKey("k");
    // This lookup tries memory and then disk, so a miss means that the removal covered both.
    EXPECT_FALSE(cache->imageFromCacheForKey("k"));
    cache->clearMemory();
    EXPECT_FALSE(cache->imageFromMemoryCacheForKey("memory only"));
}

TEST_F(ImageCacheTest, CleaningRemovesExpiredFilesAndClearingEverything) {
    auto cache = ImageCache::sharedImageCache();
    cache->storeImage(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(2, 2)), png(2, 2), "old", true);
    // The write has to finish before time moves on, or the file would get a later date and not be
    // old enough at the end.
    runUntilIdle();
    advance(ImageCache::kDefaultMaximumAge - 10);
    cache->storeImage(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(2, 2)), png(2, 2), "new", true);
    runUntilIdle();
    advance(20);
    // By now old is 10 s past the maximum age, since -10 + 20 = 10, and new is 20 s of age. Only
    // the first is due.
    cache->cleanDisk();
    EXPECT_FALSE(cache->diskImageExistsWithKey("old")) << "older than a week";
    EXPECT_TRUE(cache->diskImageExistsWithKey("new"));
    EXPECT_EQ(cache->diskCount(), 1u);
    cache->clearDisk();
    EXPECT_EQ(cache->diskSize(), 0);
    EXPECT_EQ(cache->diskCount(), 0u);
}

}  // namespace
