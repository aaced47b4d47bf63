/*
 * Checks how a tab bar skin is chosen, fetched, unpacked and read back, against a local HTTP
 * server and a sandboxed file system. A test names a skin in the version info, serves a zip
 * archive built in memory under that name, runs the download and then looks at the flags, the
 * files on disk and the recorded name. ZUVSkinConfig::create() gives a new instance that plays the
 * next launch, while shareInstance() is the one the download runs on. Where a skin or one of its
 * values is missing, the answers fall back to bundled images and default positions and colours.
 * One test also covers the red dots on the tab bar.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Common/Badge/UITabBar+badge.h"
#include "Common/Skin/ZUVSkinConfig.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "LoopbackServer.h"
#include "NSUserDefaults.h"
#include "PropertyList.h"
#include "Sandbox.h"
#include "Settings.h"
#include "TestFiles.h"
#include "TestZip.h"
#include "UIKitTest.h"
#include "UITabBar.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSkinTestName = "spring";

// A skin image: one colour, 3 pixels per point as the names say.
std::string skinTestImageBytes() {
    // 25 points at scale 3 make a PNG of 75 x 75 pixels. Loaded under an @3x name it should come
    // back as 25 x 25 points.
    auto image = UIImage::imageFilledWithColor(UIColor::greenColor(), CGSizeMake(25, 25), 3);
    auto bytes = UIImagePNGRepresentation(image);
    return std::string(bytes.begin(), bytes.end());
}

std::string skinTestPlistBytes(const Json& values) {
    // A list that cannot be serialized becomes an empty file instead of stopping the test here.
    return PropertyList::serialize(values).value_or("");
}

// The entries of a skin archive for `name`: its folder, the nine images
// (but `leaveOut`) under `imageFolder`, and the property list.
std::vector<TestZipEntry> skinTestEntries(const std::string& name, const Json& plist,
                                          const std::string& leaveOut = "",
                                          const std::string& imageFolder = "skinSource/") {
    // Folder entries end in a slash and come before the files inside them. The property list sits
    // directly in the skin's folder, so moving or dropping images does not affect it.
    std::vector<TestZipEntry> entries{{name + "/", ""}, {name + "/" + imageFolder, ""}};
    std::string png = skinTestImageBytes();
    for (const auto& image : ZUVSkinConfig::tabIconImageNames()) {
        if (image != leaveOut) entries.push_back({name + "/" + imageFolder + image, png});
    }
    entries.push_back({name + "/skinconfig.plist", skinTestPlistBytes(plist)});
    return entries;
}

// Positions are strings in braces, with insets in the order top, left, bottom, right. Colours are
// six hex digits without a prefix.
const Json kSkinTestPlist = {{"icon_position", "{6, 0, -6, 0}"},
                             {"title_position", "{2, -3}"},
                             {"color_reddot", "{-4, 3}"},
                             {"color_normal", "333333"},
                             {"color_select", "ff8800"}};

class ZUVSkinConfigTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        server = std::make_unique<LoopbackServer>();
        // Downloads build their address from this setting, so it must point at the local server
        // before a test starts one.
        setSetting(SettingsKey::webSiteBase, server->url(""));
    }
    void TearDown() override {
        // The server goes first, while the base fixture it was started under is still in place.
        server.reset();
        UIKitTest::TearDown();
    }

    static void configureSkin(const Json& name) {
        // The skin's name reaches ZUVSkinConfig through the shared data manager, as part of the
        // version info.
        ZUVDataManager::sharedDataManager()->setVersionInfo(Json{{"skin", name}});
    }

    void serveArchive(const std::string& name, const std::vector<TestZipEntry>& entries) {
        std::string path = Sandbox::temporaryDirectory() + "made.zip";
        // Tests that serve several archives reuse this path, so the previous one is removed first.
        fs::remove(path);
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // without a reply to fetch.
        ASSERT_TRUE(writeTestZip(path, entries));
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LoopbackServer::Reply reply;
        reply.body = bytes;
        server->reply("GET", "/static/skin/" + name, reply);
    }

    // Fetches the configured skin as the launch screen does; answers how
    // often the finish block ran.
    int download(const std::string& name = kSkinTestName) {
        int finished = 0;
        // The block holds a reference to a local variable, so it must not run after this method
        // has returned.
        ZUVSkinConfig::shareInstance()->downloadSkinFromServeByName(name, [&finished] { ++finished; });
        runUntilIdle();
        // 11 seconds go past the 10-second time-out, so a second, late call of the finish block
        // would be counted too.
        advance(11);
        return finished;
    }

    static std::string skinFolder(const std::string& name = kSkinTestName) {
        return Sandbox::documentsPath() + "/skin/" + name;
    }

    std::unique_ptr<LoopbackServer> server;
};

TEST_F(ZUVSkinConfigTest, WithoutASkinEveryAnswerIsTheBundleOrADefault) {
    auto skin = ZUVSkinConfig::shareInstance();
    EXPECT_FALSE(skin->isNeedDownload());
    EXPECT_FALSE(skin->isAlready);
    EXPECT_FALSE(skin->isExistPlistFile);
    // The bundled image is looked up without the scale and extension: the @3x.png ending is gone
    // from its name.
    EXPECT_EQ(skin->getTabIconImage("tabbar_home_nor@3x.png")->name(), "tabbar_home_nor");
    EXPECT_EQ(skin->getTabIconImage("tabbar_camera")->name(), "tabbar_camera");
    EXPECT_EQ(skin->tabBarIconImageInsets(), UIEdgeInsetsZero);
    EXPECT_EQ(skin->tabBarTitlePositionAdjustment(), (UIOffset{0, -5}));
    EXPECT_EQ(skin->tabBarRedDotPositionAdjustment(), (UIOffset{0, 0}));
    EXPECT_EQ(UIColor_Extend::hex(*skin->tabBarColorNormal()), 0x999999u);
    EXPECT_EQ(UIColor_Extend::hex(*skin->tabBarColorSelect()), 0xE6453Cu);

    // Red dots sit at 65 % of their fifth of the bar, a tenth down.
    auto bar = UITabBar::create(CGRectMake(0, 618, 375, 49));
    UITabBar_badge::showBadgeOnItemIndex(bar, 0);
    // Showing the same dot twice must not stack two views; the single hide below has to leave none
    // behind.
    UITabBar_badge::showBadgeOnItemIndex(bar, 0);
    UITabBar_badge::showBadgeOnItemIndex(bar, 3);
    auto dot = bar->viewWithTag(888);
    ASSERT_NE(dot, nullptr);
    // The x is ceil(0.65 / 5 * 375) = ceil(48.75) = 49, and the y is a tenth of 49 rounded up, 5.
    // Tags are 888 plus the item's index, so item 3 has 891.
    EXPECT_EQ(dot->frame(), CGRectMake(49, 5, 8, 8));
    EXPECT_EQ(bar->viewWithTag(891)->frame().origin.x, 274);  // ceil(3.65 / 5 * 375)
    UITabBar_badge::hideBadgeOnItemIndex(bar, 0);
    // Item 2 has no dot. Hiding it does nothing, and the dot on item 3 stays.
    UITabBar_badge::hideBadgeOnItemIndex(bar, 2);
    EXPECT_EQ(bar->viewWithTag(888), nullptr);
    EXPECT_NE(bar->viewWithTag(891), nullptr);
}

TEST_F(ZUVSkinConfigTest, ACompleteSkinIsFetchedUnpackedRecordedAndDressesTheTabBar) {
    configureSkin(kSkinTestName);
    serveArchive(kSkinTestName, skinTestEntries(kSkinTestName, kSkinTestPlist));
    auto skin = ZUVSkinConfig::shareInstance();
    EXPECT_TRUE(skin->isNeedDownload());

    EXPECT_EQ(download(), 1);
    ASSERT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(server->lastRequest().path, "/static/skin/spring");
    // The downloaded archive stays in the caches folder after it has been unpacked.
    EXPECT_TRUE(fs::exists(Sandbox::cachesPath() + "/SkinArchives/spring"));
    EXPECT_TRUE(skin->isAlready);
    EXPECT_TRUE(skin->isExistPlistFile);
    EXPECT_EQ(ZUVSkinConfig::getCurrentImageSourceName(), "spring");
    // Once unpacked and recorded, the same name is no longer due for download, and the finished
    // task is released.
    EXPECT_FALSE(skin->isNeedDownload());
    EXPECT_EQ(skin->downloadTask(), nullptr);

    auto icon = skin->getTabIconImage("tabbar_home_sel@3x.png");
    ASSERT_NE(icon, nullptr);
    // Scale 3 shows the image came from the skin's @3x file, at its size in points.
    EXPECT_EQ(icon->scale(), 3);
    EXPECT_EQ(icon->size(), CGSizeMake(25, 25));

    // The tab bar takes the list's positions and colours.
    auto item = UITabBarItem::create("首页", skin->getTabIconImage("tabbar_home_nor@3x.png"),
                                     skin->getTabIconImage("tabbar_home_sel@3x.png"));
    item->setImageInsets(skin->tabBarIconImageInsets());
    item->setTitlePositionAdjustment(skin->tabBarTitlePositionAdjustment());
    EXPECT_EQ(item->imageInsets(), UIEdgeInsetsMake(6, 0, -6, 0));
    EXPECT_EQ(item->titlePositionAdjustment(), (UIOffset{2, -3}));
    EXPECT_EQ(UIColor_Extend::hex(*skin->tabBarColorNormal()), 0x333333u);
    EXPECT_EQ(UIColor_Extend::hex(*skin->tabBarColorSelect()), 0xFF8800u);
    auto bar = UITabBar::create(CGRectMake(0, 618, 375, 49));
    UITabBar_badge::showBadgeOnItemIndex(bar, 0);
    // The list's red dot offset {-4, 3} is added to the default place: 49 - 4 = 45 and 5 + 3 = 8.
    EXPECT_EQ(bar->viewWithTag(888)->frame(), CGRectMake(45, 8, 8, 8));

    // A later instance (the next launch) finds the skin on disk.
    auto nextLaunch = ZUVSkinConfig::create();
    EXPECT_TRUE(nextLaunch->isAlready);
    EXPECT_TRUE(nextLaunch->isExistPlistFile);
}

// Images and property list are judged separately. A single missing image makes the whole image set
// unusable, while the list still supplies positions and colours.
TEST_F(ZUVSkinConfigTest, AnIncompleteSkinCountsAsAbsentAndIsFetchedAgain) {
    struct Case {
        const char* what;
        std::string leaveOut;
        std::string imageFolder;
    };
    const Case cases[] = {
        {"one image missing", "tabbar_my_sel@3x.png", "skinSource/"},
        {"images one folder deeper", "", "skinSource/icons/"},
    };
    for (const auto& c : cases) {
        // Clears what the previous case unpacked, so its files cannot complete this one.
        fs::remove_all(skinFolder());
        configureSkin(kSkinTestName);
        serveArchive(kSkinTestName, skinTestEntries(kSkinTestName, kSkinTestPlist, c.leaveOut, c.imageFolder));
        auto skin = ZUVSkinConfig::shareInstance();
        EXPECT_EQ(download(), 1) << c.what;
        EXPECT_FALSE(skin->isAlready) << c.what;
        // No name is recorded, which keeps the skin due for download on the next launch.
        EXPECT_FALSE(ZUVSkinConfig::getCurrentImageSourceName()) << c.what;
        EXPECT_TRUE(skin->isNeedDownload()) << c.what;
        EXPECT_EQ(skin->getTabIconImage("tabbar_home_nor@3x.png")->name(), "tabbar_home_nor") << c.what;
        // The list itself came through.
        EXPECT_TRUE(skin->isExistPlistFile) << c.what;
        EXPECT_EQ(skin->tabBarTitlePositionAdjustment(), (UIOffset{2, -3})) << c.what;
    }
}

TEST_F(ZUVSkinConfigTest, EntriesOutsideTheSkinFolderAreSkipped) {
    configureSkin(kSkinTestName);
    // The stray entries go in front, so they are met before the skin's own folder. "springtime/"
    // begins with the skin's name, which checks that the whole folder name is compared and not
    // just a prefix.
    auto entries = skinTestEntries(kSkinTestName, kSkinTestPlist);
    // What desktop zip tools add beside the folder, and stray files.
    entries.insert(entries.begin(), {{"__MACOSX/", ""},
                                     {"__MACOSX/spring/", ""},
                                     {"__MACOSX/spring/._tabbar_home_nor@3x.png", "finder data"},
                                     {"readme.txt", "x"},
                                     {"other/escaped.txt", "x"},
                                     {"springtime/a.txt", "x"}});
    serveArchive(kSkinTestName, entries);
    auto skin = ZUVSkinConfig::shareInstance();
    EXPECT_EQ(download(), 1);
    EXPECT_TRUE(skin->isAlready);
    EXPECT_TRUE(skin->isExistPlistFile);
    EXPECT_EQ(ZUVSkinConfig::getCurrentImageSourceName(), "spring");
    // Lists what really landed beside the skin; the strays must not have left even an empty
    // folder.
    std::vector<std::string> unpacked;
    for (const auto& entry : fs::directory_iterator(Sandbox::documentsPath() + "/skin"))
        unpacked.push_back(entry.path().filename());
    EXPECT_EQ(unpacked, std::vector<std::string>{"spring"});
}

// One entry that points outside the skin's folder spoils the archive, although the others form a
// complete skin. The refusal is stored with the skin's name and the app version, and holds only
// while both match.
TEST_F(ZUVSkinConfigTest, AnUnsafeArchiveIsRefusedWholeAndNotFetchedAgainUntilAnotherSkinIsNamed) {
    const std::vector<TestZipEntry> hostileEntries = {
        {"spring/../../escaped.txt", "x"},
        {"__MACOSX/../../escaped.txt", "x"},
        {"/tmp/escaped.txt", "x"},
        {"spring/skinSource/link", "/etc", true},
    };
    auto defaults = NSUserDefaults::standardUserDefaults();
    for (const auto& hostile : hostileEntries) {
        // Without this the refusal from the previous case would still hold, and the check that a
        // download is needed would fail.
        defaults->removeObjectForKey(ZUVSkinConfig::kRefusedSkinKey);
        configureSkin(kSkinTestName);
        auto entries = skinTestEntries(kSkinTestName, kSkinTestPlist);
        // The bad entry comes last, after a complete skin. That the skin folder does not exist
        // afterwards shows that the good entries before it were not left behind.
        entries.push_back(hostile);
        serveArchive(kSkinTestName, entries);
        // The server counts requests over the whole loop, so each case compares with its own
        // starting value.
        size_t fetchesBefore = server->requestCount();
        auto skin = ZUVSkinConfig::shareInstance();
        ASSERT_TRUE(skin->isNeedDownload()) << hostile.name;
        EXPECT_EQ(download(), 1) << hostile.name;
        EXPECT_FALSE(skin->isAlready) << hostile.name;
        EXPECT_FALSE(skin->isExistPlistFile) << hostile.name;
        EXPECT_FALSE(fs::exists(skinFolder())) << hostile.name;
        EXPECT_FALSE(fs::exists(Sandbox::home() + "/escaped.txt")) << hostile.name;
        EXPECT_FALSE(ZUVSkinConfig::getCurrentImageSourceName()) << hostile.name;
        EXPECT_EQ(server->requestCount(), fetchesBefore + 1) << hostile.name;

        // The next launch does not fetch it again.
        EXPECT_FALSE(skin->isNeedDownload()) << hostile.name;
        // A new instance agrees, so the refusal is kept in the user defaults and not just in
        // memory.
        EXPECT_FALSE(ZUVSkinConfig::create()->isNeedDownload()) << hostile.name;
        EXPECT_EQ(skin->getTabIconImage("tabbar_home_nor@3x.png")->name(), "tabbar_home_nor") << hostile.name;
    }

    // Another skin from the server is fetched, and ends the refusal: the
    // first one named again is tried again.
    configureSkin("summer");
    auto skin = ZUVSkinConfig::shareInstance();
    EXPECT_TRUE(skin->isNeedDownload());
    // Nothing is served under "summer", so this fetch fails. Trying another name is enough to end
    // the refusal; it need not succeed.
    EXPECT_EQ(download("summer"), 1);
    configureSkin(kSkinTestName);
    EXPECT_TRUE(skin->isNeedDownload());

    // A refusal by an earlier app version does not hold for this one.
    defaults->setObject(Json{{"name", kSkinTestName}, {"appVersion", "0.0.1"}}, ZUVSkinConfig::kRefusedSkinKey);
    EXPECT_TRUE(skin->isNeedDownload());
}

TEST_F(ZUVSkinConfigTest, TransportFailuresFinishOnceAndChangeNothing) {
    configureSkin(kSkinTestName);
    auto skin = ZUVSkinConfig::shareInstance();
    // Not on the server: 404.
    EXPECT_EQ(download(), 1);
    // A server that never answers: the 10-second time-out.
    LoopbackServer::Reply silent;
    silent.neverAnswer = true;
    server->reply("GET", "/static/skin/spring", silent);
    // Calls the download directly because the helper advances 11 seconds in one go. Here the clock
    // stops at 9, before the time-out, and then at 11, after it.
    int finished = 0;
    skin->downloadSkinFromServeByName(kSkinTestName, [&finished] { ++finished; });
    advance(9);
    EXPECT_EQ(finished, 0);
    advance(2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(skin->isAlready);
    EXPECT_FALSE(ZUVSkinConfig::getCurrentImageSourceName());
    // A failed transfer is not stored as a refusal, so the skin stays due for download.
    EXPECT_TRUE(skin->isNeedDownload());
    // Not even the parent folder of the skins is created before there is something to unpack.
    EXPECT_FALSE(fs::exists(Sandbox::documentsPath() + "/skin"));
}

TEST_F(ZUVSkinConfigTest, ANameThatIsNoPlainFolderNameCountsAsNoSkin) {
    // Names that climb out of a folder, contain a separator or are blank. The name becomes part of
    // both a file path and a URL, so it must be a single folder name.
    for (const char* name : {"../../Library", "a/b", "..", "", "  "}) {
        configureSkin(name);
        auto skin = ZUVSkinConfig::create();
        EXPECT_FALSE(skin->isNeedDownload()) << name;
        EXPECT_EQ(skin->skinSourceFilePath(), "") << name;
        int finished = 0;
        // The name is handed over directly, past isNeedDownload, so the download has to check it
        // itself. It finishes once without sending a request.
        skin->downloadSkinFromServeByName(name, [&finished] { ++finished; });
        runUntilIdle();
        EXPECT_EQ(finished, 1) << name;
    }
    EXPECT_EQ(server->requestCount(), 0u);
    // Letters, digits, hyphens, underscores and single dots are accepted, so a version suffix can
    // be part of a name.
    EXPECT_TRUE(ZUVSkinConfig::isUsableSkinName("spring-2016_v1.2"));
}

TEST_F(ZUVSkinConfigTest, TheRecordedNameWinsOverAMissingFolderAndANewNameFetchesAgain) {
    configureSkin(kSkinTestName);
    // Records the skin as fetched without putting anything on disk.
    NSUserDefaults::standardUserDefaults()->setObject(kSkinTestName, ZUVSkinConfig::kSkinSourceKey);
    auto skin = ZUVSkinConfig::create();
    // Only the recorded and configured names are compared for this. The missing folder shows in
    // isAlready, and the icons come from the bundle.
    EXPECT_FALSE(skin->isNeedDownload());
    EXPECT_FALSE(skin->isAlready);
    EXPECT_EQ(skin->getTabIconImage("tabbar_bang_sel@3x.png")->name(), "tabbar_bang_sel");

    configureSkin("summer");
    EXPECT_TRUE(skin->isNeedDownload());
}

TEST_F(ZUVSkinConfigTest, PropertyListValuesOfTheWrongKindFallBack) {
    configureSkin(kSkinTestName);
    fs::create_directories(skinFolder());
    // Mixes the cases in one list: a number where a string belongs, two good values, a string that
    // is no colour, and no icon_position.
    ASSERT_TRUE(PropertyList::writeFile(skinFolder() + "/skinconfig.plist",
                                        Json{{"title_position", 7}, {"color_reddot", "{1, 2}"},
                                             {"color_normal", "ff0000"}, {"color_select", "zz"}}));
    auto skin = ZUVSkinConfig::create();
    ASSERT_TRUE(skin->isExistPlistFile);
    EXPECT_EQ(skin->tabBarTitlePositionAdjustment(), (UIOffset{0, -5}));
    EXPECT_EQ(skin->tabBarRedDotPositionAdjustment(), (UIOffset{1, 2}));
    EXPECT_EQ(skin->tabBarIconImageInsets(), UIEdgeInsetsZero);
    EXPECT_EQ(UIColor_Extend::hex(*skin->tabBarColorNormal()), 0xFF0000u);
    // A colour string that cannot be read gives null, not the default that comes back when there
    // is no list. Callers must expect that.
    EXPECT_EQ(skin->tabBarColorSelect(), nullptr);

    // Read afresh on every call.
    ASSERT_TRUE(PropertyList::writeFile(skinFolder() + "/skinconfig.plist", Json{{"title_position", "{0, 4}"}}));
    // The same instance sees the new file, so values are not cached and a list replaced on disk
    // takes effect without a restart.
    EXPECT_EQ(skin->tabBarTitlePositionAdjustment(), (UIOffset{0, 4}));
}

TEST_F(ZUVSkinConfigTest, AListHoldingNulIsAbsentInsteadOfEndingTheApp) {
    configureSkin(kSkinTestName);
    fs::create_directories(skinFolder());
    const auto lists = regressionInputs("plist");
    // Without inputs the loop below would pass without checking anything.
    ASSERT_FALSE(lists.empty());
    for (const auto& [name, bytes] : lists) {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the next line reads them.
        std::ofstream(skinFolder() + "/skinconfig.plist", std::ios::binary) << bytes;
        auto skin = ZUVSkinConfig::create();
        // The flag says only that the file is there. Its contents cannot be used, so the values
        // are the same defaults as without a skin.
        EXPECT_TRUE(skin->isExistPlistFile) << name;
        EXPECT_EQ(skin->tabBarTitlePositionAdjustment(), (UIOffset{0, -5})) << name;
        EXPECT_EQ(skin->tabBarIconImageInsets(), UIEdgeInsetsZero) << name;
        EXPECT_EQ(UIColor_Extend::hex(*skin->tabBarColorSelect()), 0xE6453Cu) << name;
    }
}

TEST_F(ZUVSkinConfigTest, TheArchiveKeepsTheServersNameInAFolderOfItsOwn) {
    configureSkin(kSkinTestName);
    const std::string archive = Sandbox::temporaryDirectory() + "made.zip";
    ASSERT_TRUE(writeTestZip(archive, skinTestEntries(kSkinTestName, kSkinTestPlist)));
    std::ifstream in(archive, std::ios::binary);
    LoopbackServer::Reply reply;
    reply.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The name of the URL cache's database, beside which it would land.
    reply.headers.set("Content-Disposition", R"(attachment; filename="../URLCache.sqlite")");
    server->reply("GET", "/static/skin/spring", reply);
    const std::string cacheDatabase = Sandbox::cachesPath() + "/URLCache.sqlite";
    // Known contents, so that the comparison at the end would notice the file being overwritten.
    std::ofstream(cacheDatabase) << "the app's cache";

    EXPECT_EQ(download(), 1);
    // The skin is unpacked as usual although the archive was saved under a name that has nothing
    // to do with it.
    EXPECT_TRUE(ZUVSkinConfig::shareInstance()->isAlready);
    // The saved archive takes its name from the server's header, not from the skin; without such a
    // header it was called "spring".
    EXPECT_TRUE(fs::exists(Sandbox::cachesPath() + "/SkinArchives/URLCache.sqlite"));
    std::ifstream cache(cacheDatabase);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cache), std::istreambuf_iterator<char>()),
              "the app's cache");
}

}  // namespace
