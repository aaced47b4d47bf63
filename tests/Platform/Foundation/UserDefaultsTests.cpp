#include <sys/stat.h>

#include <string>

#include "FileSizeLimit.h"
#include "NSFileManager.h"
#include "NSUserDefaults.h"
#include "QuavelTest.h"
#include "Sandbox.h"
#include "SingletonRegistry.h"

class UserDefaultsTest : public QuavelTest {
protected:
    static std::shared_ptr<NSUserDefaults> defaults() { return NSUserDefaults::standardUserDefaults(); }
    // A new launch: the next access reads the file again.
    static std::shared_ptr<NSUserDefaults> reloaded() {
        SingletonRegistry::reset();
        return NSUserDefaults::standardUserDefaults();
    }
};

TEST_F(UserDefaultsTest, TypedValuesSurviveAReload) {
    std::vector<uint8_t> bytes{0, 1, 0x7F, 0xFF};
    Json array = Json::array({1, "two", Json::array({3.5})});
    Json dictionary = {{"name", "猫"}, {"n", 2}};
    defaults()->setInteger(201610181200, "_key_sqlVersion");
    defaults()->setDouble(0.25, "ratio");
    defaults()->setBool(true, "canWarn");
    defaults()->setObject("token-text", "loginToken");
    defaults()->setData(bytes, "blob");
    defaults()->setDate(1465963200.5, "_date_recommendRefresh");
    defaults()->setObject(array, "list");
    defaults()->setObject(dictionary, "dict");

    auto loaded = reloaded();
    EXPECT_EQ(loaded->integerForKey("_key_sqlVersion"), 201610181200);
    EXPECT_EQ(loaded->doubleForKey("ratio"), 0.25);
    EXPECT_TRUE(loaded->boolForKey("canWarn"));
    EXPECT_EQ(loaded->stringForKey("loginToken"), "token-text");
    EXPECT_EQ(loaded->dataForKey("blob"), bytes);
    EXPECT_EQ(loaded->dateForKey("_date_recommendRefresh"), 1465963200.5);
    EXPECT_EQ(loaded->arrayForKey("list"), array);
    EXPECT_EQ(loaded->dictionaryForKey("dict"), dictionary);
    EXPECT_EQ(loaded->objectForKey("dict"), dictionary);

    loaded->removeObjectForKey("loginToken");
    loaded->setObject(nullptr, "list");
    loaded = reloaded();
    EXPECT_FALSE(loaded->stringForKey("loginToken"));
    EXPECT_TRUE(loaded->objectForKey("list").is_null());
    EXPECT_TRUE(loaded->boolForKey("canWarn"));
}

TEST_F(UserDefaultsTest, ReadsAreLenientAndMissingKeysReadEmpty) {
    struct Case {
        Json stored;
        int64_t integer;
        double number;
        bool flag;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"12", 12, 12, true, "12"},
        {" -3 apples", -3, -3, true, " -3 apples"},
        {"YES", 0, 0, true, "YES"},
        {"yes", 0, 0, true, "yes"},
        {"NO", 0, 0, false, "NO"},
        {"0", 0, 0, false, "0"},
        {"2.5", 2, 2.5, true, "2.5"},
        {"abc", 0, 0, false, "abc"},
        {1, 1, 1, true, "1"},
        {12.7, 12, 12.7, true, "12.7"},
        {true, 1, 1, true, "1"},
        {false, 0, 0, false, "0"},
        {Json::array({1}), 0, 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        defaults()->setObject(c.stored, "k");
        EXPECT_EQ(defaults()->integerForKey("k"), c.integer);
        EXPECT_DOUBLE_EQ(defaults()->doubleForKey("k"), c.number);
        EXPECT_EQ(defaults()->boolForKey("k"), c.flag);
        EXPECT_EQ(defaults()->stringForKey("k"), c.text);
    }

    auto d = defaults();
    EXPECT_EQ(d->integerForKey("missing"), 0);
    EXPECT_EQ(d->doubleForKey("missing"), 0);
    EXPECT_FALSE(d->boolForKey("missing"));
    EXPECT_FALSE(d->stringForKey("missing"));
    EXPECT_FALSE(d->dataForKey("missing"));
    EXPECT_FALSE(d->dateForKey("missing"));
    EXPECT_FALSE(d->arrayForKey("missing"));
    EXPECT_FALSE(d->dictionaryForKey("missing"));
    EXPECT_TRUE(d->objectForKey("missing").is_null());

    // Values keep their kind: a date is not a text, a text is not data.
    d->setDate(100, "when");
    d->setObject("AAEC", "text");
    EXPECT_FALSE(d->stringForKey("when"));
    EXPECT_EQ(d->objectForKey("when"), 100);
    EXPECT_FALSE(d->dataForKey("text"));
    EXPECT_FALSE(d->dateForKey("text"));
    EXPECT_FALSE(d->dictionaryForKey("text"));
}

TEST_F(UserDefaultsTest, AnUnreadableFileReadsAsEmptyAndIsReplacedWhole) {
    ASSERT_TRUE(NSFileManager::writeAtomically(NSUserDefaults::filePath(),
                                               std::string_view("{\"a\": {\"value\": 1")));
    EXPECT_EQ(defaults()->integerForKey("a"), 0);
    defaults()->setInteger(7, "b");
    auto file = NSFileManager::stringContentsAtPath(NSUserDefaults::filePath());
    ASSERT_TRUE(file);
    EXPECT_TRUE(Json::accept(*file));
    EXPECT_EQ(reloaded()->integerForKey("b"), 7);
}

TEST_F(UserDefaultsTest, AWriteCutShortLeavesTheLastGoodFile) {
    defaults()->setObject("kept", "loginToken");
    // A temporary file left by a crash between writing and renaming.
    ASSERT_TRUE(NSFileManager::writeAtomically(Sandbox::preferencesPath() + "/.UserDefaults.json.tmp-Ab12Cd",
                                               std::string_view("{\"loginToken\": {\"val")));
    {
        FileSizeLimit limit(64);  // the disk fills up during the next write
        defaults()->setObject(std::string(4096, 'x'), "big");
        EXPECT_FALSE(defaults()->synchronize());
    }
    EXPECT_EQ(reloaded()->stringForKey("loginToken"), "kept");
    EXPECT_FALSE(defaults()->stringForKey("big"));

    // Once there is room again, the values in memory reach the file.
    defaults()->setObject(std::string(4096, 'y'), "big");
    EXPECT_TRUE(defaults()->synchronize());
    EXPECT_EQ(reloaded()->stringForKey("big")->size(), 4096u);
}

TEST_F(UserDefaultsTest, SettingWhatTheFileHoldsWritesNothingAndAFailedWriteIsTriedAgain) {
    // Each write puts a new file in place, so its inode tells writes apart.
    auto inode = [] {
        struct stat status {};
        return ::stat(NSUserDefaults::filePath().c_str(), &status) == 0 ? status.st_ino : 0;
    };
    defaults()->setInteger(1, "count");
    defaults()->setObject(Json{{"a", 1}}, "map");
    auto written = inode();
    defaults()->setInteger(1, "count");
    defaults()->setObject(Json{{"a", 1}}, "map");
    defaults()->removeObjectForKey("never set");
    EXPECT_TRUE(defaults()->synchronize());
    EXPECT_EQ(inode(), written) << "the same values, no write; nothing to synchronize";
    reloaded()->setInteger(1, "count");
    EXPECT_EQ(inode(), written) << "read back whole, the file is current";

    defaults()->setDouble(1.0, "count");
    EXPECT_NE(inode(), written) << "a double is stored apart from the integer of the same value";
    EXPECT_TRUE(reloaded()->objectForKey("count").is_number_float());

    {
        FileSizeLimit limit(16);  // the disk is full for this write
        defaults()->setObject(std::string(4096, 'x'), "big");
    }
    defaults()->setObject(std::string(4096, 'x'), "big");
    EXPECT_EQ(reloaded()->stringForKey("big").value_or("").size(), 4096u)
        << "the value that did not reach the file is written again";

    {
        FileSizeLimit limit(16);
        defaults()->setObject(std::string(4096, 'z'), "big");
    }
    EXPECT_TRUE(defaults()->synchronize());
    EXPECT_EQ(reloaded()->stringForKey("big").value_or(""), std::string(4096, 'z'))
        << "synchronize writes what a failed write left out";
}
