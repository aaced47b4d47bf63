/*
 * Tests a memory cache limited by cost and count, a disk cache trimmed by age and size, and a
 * key-value cache that puts memory in front of disk. Objects reach the disk through NSCoding, so
 * the fixture registers Song before each of its tests. A second cache created over the same folder
 * starts with empty memory and so shows what was really written, while resetting the singleton
 * registry stands for a restart. File ages come from advance(), which has to be called between two
 * stores for their order to be definite.
 */
#include <string>
#include <thread>
#include <vector>

#include "ClassRegistry.h"
#include "DiskCache.h"
#include "KeyValueCache.h"
#include "MemoryCache.h"
#include "NSCoder.h"
#include "NSCoding.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

namespace {

// A small archivable object. The string from className() has to equal the one registered in SetUp,
// or a stored Song could not be matched with its class on reading.
class Song : public NSObject, public NSCoding {
public:
    static std::shared_ptr<Song> create() { return createObject<Song>(); }
    static std::shared_ptr<Song> make(std::string name, int64_t duration) {
        auto song = create();
        song->name = std::move(name);
        song->duration = duration;
        return song;
    }
    std::string className() const override { return "KitTestSong"; }
    void encodeWithCoder(NSCoder& coder) const override {
        coder.encodeString(name, "name");
        coder.encodeInt64(duration, "duration");
    }
    bool initWithCoder(NSCoder& coder) override {
        // A missing field becomes "" or 0 and decoding still succeeds, so an incomplete archive
        // gives a Song with defaults instead of no object.
        name = coder.decodeString("name").value_or("");
        duration = coder.decodeInt64("duration").value_or(0);
        return true;
    }
    std::string name;
    int64_t duration = 0;
};

// Not archivable: no NSCoding.
class Player : public NSObject {
public:
    static std::shared_ptr<Player> create() { return createObject<Player>(); }
};

class CacheTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        ClassRegistry::registerClass<Song>("KitTestSong");
    }
};

TEST(MemoryCache, EvictsTheLeastRecentlyUsedPastTheCostOrCountLimit) {
    MemoryCache<int> cache;
    cache.setTotalCostLimit(10);
    cache.setObject("a", 1, 4);
    cache.setObject("b", 2, 4);
    ASSERT_EQ(cache.objectForKey("a"), 1) << "a read makes a the most recent";
    // With c the cost would be 4 + 4 + 4 = 12, over the limit of 10. Without the read above a
    // would be the oldest and go; now b goes and 8 remains.
    cache.setObject("c", 3, 4);
    EXPECT_FALSE(cache.containsObjectForKey("b"));
    EXPECT_TRUE(cache.containsObjectForKey("a"));
    EXPECT_EQ(cache.totalCost(), 8u);

    // The old cost of a is taken off first: 8 - 4 + 1 = 5. Adding without subtracting would give 9
    // and later evict entries too early.
    cache.setObject("a", 10, 1);  // replacing counts the new cost only
    EXPECT_EQ(cache.totalCost(), 5u);
    EXPECT_EQ(cache.objectForKey("a"), 10);
    cache.setObject("huge", 0, 11);
    EXPECT_FALSE(cache.containsObjectForKey("huge")) << "an entry above the limit does not stay";

    // Lowering the limit trims at once, without waiting for the next store. The entry a survives
    // because it was used after c, and the refused "huge" entry did not push it out.
    cache.setCountLimit(1);
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_EQ(cache.objectForKey("a"), 10);
    cache.removeAllObjects();
    // A miss is an empty optional, which keeps it apart from a stored 0.
    EXPECT_EQ(cache.objectForKey("a"), std::nullopt);
    EXPECT_EQ(cache.totalCost(), 0u);
}

TEST_F(CacheTest, DiskCacheTrimsByAgeThenOldestFirstBySize) {
    DiskCache disk(Sandbox::cachesPath() + "/trim");
    EXPECT_EQ(disk.totalSize(), 0) << "no folder yet";
    ASSERT_TRUE(disk.setData(std::vector<uint8_t>(100, 1), "old"));
    advance(3600);
    ASSERT_TRUE(disk.setData(std::vector<uint8_t>(100, 2), "middle"));
    advance(60);
    ASSERT_TRUE(disk.setData(std::vector<uint8_t>(100, 3), "new"));
    EXPECT_EQ(disk.totalSize(), 300);
    EXPECT_EQ(disk.count(), 3u);
    // Reading middle does not spare it: at the size trim below it still goes before new.
    EXPECT_EQ(disk.dataForKey("middle"), std::vector<uint8_t>(100, 2));

    // At this point old is 3660 s of age, middle 60 s and new 0 s, so only the first exceeds 3000
    // s. A size of 0 sets no size limit, since the remaining 200 bytes stay.
    disk.trim(3000, 0);
    EXPECT_FALSE(disk.containsDataForKey("old")) << "older than 3000 s";
    EXPECT_TRUE(disk.containsDataForKey("middle"));
    // Both files are young enough, but 200 bytes exceed 150. Removing middle leaves 100, so
    // trimming stops there and new is kept.
    disk.trim(3000, 150);
    EXPECT_FALSE(disk.containsDataForKey("middle")) << "the oldest goes first";
    EXPECT_TRUE(disk.containsDataForKey("new"));
    disk.removeAllData();
    EXPECT_EQ(disk.count(), 0u);
    EXPECT_TRUE(NSFileManager::fileExistsAtPath(disk.folder())) << "the folder stays";
}

TEST_F(CacheTest, ANamedCacheSurvivesANewInstanceAndANewLaunch) {
    auto cache = KeyValueCache::cacheWithName("musicCache");
    ASSERT_TRUE(cache);
    EXPECT_EQ(KeyValueCache::cacheWithName("musicCache"), cache) << "one cache per name";
    Value::List songs{Song::make("rain", 180), Song::make("雪", 95)};
    ASSERT_TRUE(cache->setObject(songs, "musicList"));
    // This compares object identity, not content: a value served from memory has not been through
    // encoding and decoding.
    EXPECT_EQ(cache->objectForKey("musicList").list()[0].object(), songs[0].object())
        << "the memory level keeps the very objects";

    // create() passes by the registry that cacheWithName() uses, giving a separate object with
    // empty memory over the same folder. What it finds can only come from disk.
    auto fresh = KeyValueCache::create("musicCache");
    EXPECT_EQ(fresh->memoryCache().count(), 0u);
    EXPECT_TRUE(fresh->containsObjectForKey("musicList"));
    auto stored = fresh->objectForKey("musicList");
    ASSERT_EQ(stored.list().size(), 2u);
    auto second = stored.list()[1].objectAs<Song>();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "雪");
    EXPECT_EQ(second->duration, 95);
    // The whole list is one entry, whatever number of songs it holds. Asking whether the key
    // exists does not load it; objectForKey() does.
    EXPECT_EQ(fresh->memoryCache().count(), 1u) << "a disk hit is kept in memory";

    SingletonRegistry::reset();  // as after a restart
    auto relaunched = KeyValueCache::cacheWithName("musicCache");
    // The variable cache still owns the old object, so the new one cannot reuse its address and
    // the comparison is meaningful.
    EXPECT_NE(relaunched, cache);
    EXPECT_EQ(relaunched->objectForKey("musicList").list().size(), 2u);
    EXPECT_FALSE(KeyValueCache::cacheWithName("captureDraftCache")->containsObjectForKey("musicList"))
        << "names keep their caches apart";
}

TEST_F(CacheTest, ACacheInAFolderOfItsOwnKeepsItsValuesThereAndOutOfTheCachesFolder) {
    const std::string folder = Sandbox::libraryPath() + "/Stores/musicCache";
    auto cache = KeyValueCache::cacheWithPath(folder);
    ASSERT_TRUE(cache);
    // The name is the last component of the folder path. Identity goes by the full folder,
    // however, so two caches can both be called musicCache and stay separate.
    EXPECT_EQ(cache->name(), "musicCache");
    EXPECT_EQ(KeyValueCache::cacheWithPath(folder), cache) << "one cache per folder";
    EXPECT_NE(KeyValueCache::cacheWithName("musicCache"), cache) << "the named cache of Library/Caches is another";
    EXPECT_EQ(KeyValueCache::cacheWithPath(KeyValueCache::folderForName("musicCache")),
              KeyValueCache::cacheWithName("musicCache"))
        << "a name and its folder share one memory level";

    ASSERT_TRUE(cache->setObject(Value::List{Song::make("rain", 180)}, "musicList"));
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // path begins with the folder.
    EXPECT_EQ(cache->diskCache().pathForKey("musicList").rfind(folder + "/", 0), 0u);
    // The named cache was already requested above, so this also shows that merely getting a cache
    // creates no folder.
    EXPECT_FALSE(NSFileManager::fileExistsAtPath(KeyValueCache::folderForName("musicCache")));
    EXPECT_FALSE(KeyValueCache::cacheWithName("musicCache")->containsObjectForKey("musicList"));

    SingletonRegistry::reset();  // as after a restart
    auto stored = KeyValueCache::createWithPath(folder)->objectForKey("musicList");
    ASSERT_EQ(stored.list().size(), 1u);
    EXPECT_EQ(stored.list()[0].objectAs<Song>()->name, "rain");

    // The path has to be absolute and end in a real name. Empty and relative paths fail the first
    // rule; a trailing slash, ".." and "." fail the second.
    for (const std::string& bad : {std::string(), std::string("Stores/musicCache"), folder + "/", folder + "/..",
                                   folder + "/."}) {
        EXPECT_FALSE(KeyValueCache::cacheWithPath(bad)) << bad;
        EXPECT_FALSE(KeyValueCache::createWithPath(bad)) << bad;
    }
}

TEST_F(CacheTest, RemovalNullsAndUnreadableOrUnarchivableValues) {
    auto cache = KeyValueCache::cacheWithName("captureDraftCache");
    cache->setObject(Json{{"a", 1}}, "one");
    cache->setObject(Json(2), "two");
    EXPECT_TRUE(cache->setObject(Value(), "one")) << "null removes";
    EXPECT_FALSE(cache->containsObjectForKey("one"));
    cache->removeObjectForKey("two");
    EXPECT_TRUE(cache->objectForKey("two").isNull());
    // A new instance has nothing in memory, so this proves that the removal reached the disk too.
    EXPECT_FALSE(KeyValueCache::create("captureDraftCache")->containsObjectForKey("two"));

    cache->setObject(Json("kept"), "damaged");
    // The file is replaced behind the cache's back. The first cache still holds "kept" in memory,
    // so only a new instance reads the damaged file, and it answers null instead of failing.
    NSFileManager::writeAtomically(cache->diskCache().pathForKey("damaged"), std::string("not an archive"));
    EXPECT_TRUE(KeyValueCache::create("captureDraftCache")->objectForKey("damaged").isNull());

    cache->setObject(Json("older"), "player");
    // Player has no NSCoding, so the store reports failure although memory takes the new value.
    // The file with "older" has to go as well, or the next launch would bring back a value that
    // was already replaced.
    EXPECT_FALSE(cache->setObject(Player::create(), "player"));
    EXPECT_TRUE(cache->objectForKey("player").isObject()) << "memory keeps it for this run";
    EXPECT_FALSE(cache->diskCache().containsDataForKey("player")) << "no stale value left on disk";

    cache->setObject(Json(3), "three");
    cache->removeAllObjects();
    EXPECT_FALSE(cache->containsObjectForKey("three"));
    EXPECT_EQ(cache->diskCache().count(), 0u);

    // A name becomes one folder below the common one. The empty name and "." would mean the common
    // folder itself, ".." its parent, and "a/b" a nested folder.
    for (const char* name : {"", ".", "..", "a/b"}) EXPECT_FALSE(KeyValueCache::cacheWithName(name)) << name;
}

TEST_F(CacheTest, ThreadsShareANamedCacheSafely) {
    auto cache = KeyValueCache::cacheWithName("shared");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The number t is captured by value because the loop changes it while earlier threads may
        // still be running.
        threads.emplace_back([t] {
            auto same = KeyValueCache::cacheWithName("shared");
            for (int i = 0; i < 20; ++i) {
                // Twenty rounds over five keys make the four threads write the same keys again and
                // again. Which value ends up last is open, so the checks after the join ask only
                // for a number.
                std::string key = "k" + std::to_string(i % 5);
                same->setObject(Json(t * 100 + i), key);
                same->objectForKey(key);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (int i = 0; i < 5; ++i) {
        std::string key = "k" + std::to_string(i);
        EXPECT_TRUE(cache->objectForKey(key).json().is_number());
        // Each setObject() has returned once the threads are joined, so a new instance must be
        // able to read every key from disk.
        EXPECT_TRUE(KeyValueCache::create("shared")->objectForKey(key).json().is_number());
    }
}

}  // namespace
