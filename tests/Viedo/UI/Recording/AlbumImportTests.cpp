// The album tab on its own, pushed on a navigation controller over a
// camera roll made by the test: the grid newest first with durations, the
// empty and refused rolls, the 3-second limit, the copy into tmpVideo with
// its progress and the trim screen, and the copies that fail.
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "DateFormatterCache.h"
#include "Finger.h"
#include "RecordingTest.h"
#include "RequestStubs.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "Settings.h"
#include "TestFiles.h"
#include "ToastHUD.h"
#include "UI/Recording/ZUVAlbumVideoCollectionViewCell.h"
#include "UI/Recording/ZUVAlbumVideoViewController.h"
#include "UI/Recording/ZUVTrimVideoViewController.h"
#include "UIButton.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

// What the container would hear.
class ImportLog : public ZUVAlbumVideoViewControllerDelegate {
public:
    void didStartImport(const std::shared_ptr<ZUVAlbumVideoViewController>&) override { ++starts; }
    void updateProgress(const std::shared_ptr<ZUVAlbumVideoViewController>&, double value) override {
        // Values are kept in the order they arrive, so a test can check that the last one reached
        // 1.0.
        progress.push_back(value);
    }
    void didFinishImport(const std::shared_ptr<ZUVAlbumVideoViewController>&) override { ++finishes; }
    int starts = 0;
    int finishes = 0;
    std::vector<double> progress;
};

// The file is read in binary so no byte is translated, and through streambuf iterators because
// they keep whitespace, which formatted reading would skip. A path that cannot be opened gives an
// empty vector, the same as an empty file.
std::vector<char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AlbumImportTest : public RecordingTest {
protected:
    // Base file time of the clips, in seconds since 1970 as utime takes them. Tests that need an
    // order add an offset to it.
    static constexpr double kRollTime = 1773000000;

    void SetUp() override {
        RecordingTest::SetUp();
        // A known date with no fraction of a second. Copies are named after the current second,
        // and one test expects two imports to share the same stamp.
        setWallDate(1773451613);
        stubs = RequestStubs::shared();
        stubs->stub(RequestStubs::pathIs("/qvapi/Statistics"), StubbedReply::json({{"errcode", 0}}));
        window = UIWindow::create();
        window->makeKeyAndVisible();
        // A plain controller forms the bottom of the stack, so a test can pop the album screen and
        // push a new one.
        navigation = UINavigationController::createWithRootViewController(UIViewController::create());
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        log = std::make_shared<ImportLog>();
    }
    void TearDown() override {
        // The test's own references go first. Two seconds of test time and the idle loop then let
        // pending timers and blocks end while the window still stands; the window follows, and the
        // base fixture comes last.
        screen = nullptr;
        navigation = nullptr;
        advance(2);
        runUntilIdle();
        window = nullptr;
        runUntilIdle();
        RecordingTest::TearDown();
    }

    // A clip of `seconds` put into the roll by hand, dated `fileTime`.
    std::string placeClip(const std::string& name, double seconds, double fileTime) {
        SampleMediaOptions options;
        options.width = 160;
        options.height = 90;
        // Only the length differs between samples. The rest keeps them small: 8 seconds at 10
        // frames per second is 80 frames of 160 x 90 without sound.
        options.durationSeconds = seconds;
        options.framesPerSecond = 10;
        options.audio = false;
        std::shared_ptr<NSError> error;
        std::string sample = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        // An expectation and not an assertion, because gtest's ASSERT macros return without a
        // value and this function returns a string.
        EXPECT_FALSE(sample.empty()) << (error ? error->localizedDescription() : "");
        std::filesystem::create_directories(rollFolder());
        std::string path = rollFolder() + "/" + name;
        // The roll gets a copy of its own, so a test can delete its clip without touching the
        // cached sample that other tests share.
        std::filesystem::copy_file(sample, path, std::filesystem::copy_options::overwrite_existing);
        utimbuf times{static_cast<time_t>(fileTime), static_cast<time_t>(fileTime)};
        // The time is set after the copy, since writing the file would stamp it again. The grid's
        // order depends on this time.
        utime(path.c_str(), &times);
        return path;
    }
    std::string rollFolder() const { return sandboxHome() + "/PhotoLibrary"; }
    static std::string copyFolder() { return Sandbox::documentsPath() + "/tmpVideo"; }
    static std::vector<std::string> copies() {
        std::vector<std::string> names;
        // A missing folder, or a plain file standing in its place, counts as no copies. The
        // iterator's order is unspecified, so a test that expects more than one name must sort
        // them.
        if (!std::filesystem::is_directory(copyFolder())) return names;
        for (const auto& entry : std::filesystem::directory_iterator(copyFolder()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    void open() {
        screen = ZUVAlbumVideoViewController::create();
        // The delegate is in place before the push, so nothing the screen reports while loading is
        // missed. The first layout gives the screen its size; the second, after the idle loop,
        // lays out whatever the listing delivered.
        screen->delegate = log;
        navigation->pushViewController(screen, false);
        window->layoutIfNeeded();
        runUntilIdle();
        window->layoutIfNeeded();
    }
    // Items count from 0 in display order. The result is null when the collection view has no such
    // cell, so callers should only ask for items they know are on screen.
    std::shared_ptr<ZUVAlbumVideoCollectionViewCell> cell(int64_t item) {
        return std::dynamic_pointer_cast<ZUVAlbumVideoCollectionViewCell>(
            screen->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }
    void importChosen() {
        finger.tap(screen->rightBtn());
        // Steps the clock until the screen says the import is over, at most 200 x 0.01 = 2
        // seconds, so a copy that never ends fails the test and does not hang it.
        for (int i = 0; i < 200 && screen->isImporting(); ++i) advance(0.01);
        runUntilIdle();
    }
    std::size_t trimEvents() const {
        std::size_t count = 0;
        for (const auto& request : stubs->requests())
            count += request.url.absoluteString().find("e3011") != std::string::npos;
        return count;
    }
    // A hidden HUD reads as empty text, so words left over from an earlier toast are not taken for
    // a new one.
    std::string toast() const { return ToastHUD::isVisible() ? ToastHUD::sharedHUD()->statusLabel()->text() : ""; }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVAlbumVideoViewController> screen;
    std::shared_ptr<ImportLog> log;
    Finger finger;
};

TEST_F(AlbumImportTest, TheRollIsListedNewestFirstWithDurationsAndATapChoosesAVideo) {
    placeClip("older.mp4", 8, kRollTime);
    // By name the files run broken, newer, older, and by creation older, newer, broken. Neither
    // order, forwards or backwards, gives the expected newer, broken, older; only the file times
    // do.
    placeClip("newer.mp4", 4, kRollTime + 60);
    // A file that is no video lists without a duration.
    std::ofstream(rollFolder() + "/broken.mp4") << "not a video";
    // Dated halfway between the two clips, so the file without a duration has to appear as item 1.
    utimbuf times{static_cast<time_t>(kRollTime + 30), static_cast<time_t>(kRollTime + 30)};
    utime((rollFolder() + "/broken.mp4").c_str(), &times);
    open();
    ASSERT_EQ(screen->viewModel()->videoArray.size(), 3u);
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 3);
    EXPECT_EQ(cell(0)->timeLabel()->text(), "00:04");
    EXPECT_EQ(cell(1)->timeLabel()->text(), "00:00");
    EXPECT_EQ(cell(2)->timeLabel()->text(), "00:08");
    EXPECT_TRUE(cell(0)->imageView()->image());
    // Three cells of 123 and two gaps of 3 make 375, the full width.
    EXPECT_EQ(cell(0)->frame().size, CGSizeMake(123, 123)) << "three columns with 3-point gaps";
    EXPECT_TRUE(screen->emptyImageView()->isHidden());
    EXPECT_TRUE(screen->notilabel()->isHidden());

    finger.tap(cell(2));
    // The array runs oldest first and the grid shows it from its end, so the last cell is the
    // front of the array.
    EXPECT_EQ(screen->selectedEntity(), screen->viewModel()->videoArray.front());
    EXPECT_TRUE(screen->rightBtn()->isEnabled());
    // The picture shrinks by 2 points on each side: 123 - 2 x 2 = 119.
    EXPECT_EQ(cell(2)->imageView()->frame(), CGRectMake(2, 2, 119, 119)) << "the chosen video is framed";
    EXPECT_EQ(cell(0)->imageView()->frame(), CGRectMake(0, 0, 123, 123));

    finger.tap(cell(1));
    finger.tap(screen->rightBtn());
    EXPECT_EQ(toast(), "视频时长小于3秒") << "a file without a duration is refused";
    EXPECT_EQ(log->starts, 0);

    // Shown again (back from the trim screen): the newest one is chosen.
    screen->viewWillAppear(false);
    // The file without a duration was still chosen before this call, so the selection really moves
    // to the end of the array, where the newest video is.
    EXPECT_EQ(screen->selectedEntity(), screen->viewModel()->videoArray.back());
    EXPECT_TRUE(screen->backBtn()->isEnabled());
}

TEST_F(AlbumImportTest, DurationTextsAreWholeMinutesAndSeconds) {
    // Seconds are cut, not rounded, so 59.9 stays at 00:59. Minutes run on past 59 without an
    // hours part: 6001.5 is 100 x 60 + 1, shown as 100:01.
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"}, {59.9, "00:59"}, {61, "01:01"}, {3600, "60:00"}, {6001.5, "100:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(ZUVAlbumVideoCollectionViewCell::durationText(seconds), text) << seconds;
}

TEST_F(AlbumImportTest, AnEmptyRollShowsThePlaceholderAndARefusedOneShowsNothing) {
    open();
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_FALSE(screen->emptyImageView()->isHidden());
    EXPECT_EQ(screen->emptyImageView()->image()->name(), "kongbai");
    EXPECT_FALSE(screen->notilabel()->isHidden());
    EXPECT_EQ(screen->notilabel()->text(), "暂无视频");
    EXPECT_FALSE(screen->rightBtn()->isEnabled());
    navigation->popViewControllerAnimated(false);

    // The roll holds a clip this time, so a grid of 0 items can only come from the refused access.
    // The hidden placeholder is what tells this state from an empty roll.
    placeClip("clip.mp4", 4, kRollTime);
    setSetting(SettingsKey::photoLibraryAuthorization, 2);
    open();
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(screen->emptyImageView()->isHidden());
    EXPECT_TRUE(screen->notilabel()->isHidden());
}

TEST_F(AlbumImportTest, ThreeSecondsOrLessIsRefusedAndAnythingLongerIsCopied) {
    placeClip("clip.mp4", 4, kRollTime);
    open();
    finger.tap(cell(0));
    auto entity = screen->selectedEntity();
    ASSERT_TRUE(entity);
    // The duration is changed in the listed entity, which puts the limit exactly at its edge
    // without special clips. The file behind it remains the 4-second one.
    entity->duration = 3.0;
    finger.tap(screen->rightBtn());
    EXPECT_EQ(toast(), "视频时长小于3秒");
    EXPECT_EQ(log->starts, 0);
    EXPECT_TRUE(screen->rightBtn()->isEnabled());
    // The limit is checked before any file is made, so a refusal leaves nothing to clean up.
    EXPECT_TRUE(copies().empty());

    entity->duration = 3.01;
    finger.tap(screen->rightBtn());
    EXPECT_EQ(log->starts, 1);
    // The checks follow the tap directly, while the copy is still running; the second that passes
    // afterwards lets it finish.
    EXPECT_FALSE(screen->rightBtn()->isEnabled()) << "both buttons wait for the copy";
    EXPECT_FALSE(screen->backBtn()->isEnabled());
    advance(1);
    runUntilIdle();
    EXPECT_EQ(log->finishes, 1);
}

TEST_F(AlbumImportTest, TheCopyIsByteForByteAndOpensTheTrimScreen) {
    const std::string original = placeClip("clip.mp4", 8, kRollTime);
    open();
    finger.tap(cell(0));
    // Taken right before the import, because the copy's name starts with the second in which it is
    // made.
    const std::string stamp = DateFormatterCache::stringFromDate("yyyyMMddHHmmss", NSDate::now());
    importChosen();

    ASSERT_EQ(copies(), std::vector<std::string>{stamp + "album.mp4"});
    const std::string copy = copyFolder() + "/" + copies().front();
    EXPECT_EQ(bytesOf(copy), bytesOf(original));
    // This has to stop the test when it fails, since back() on an empty vector is undefined.
    ASSERT_FALSE(log->progress.empty());
    EXPECT_DOUBLE_EQ(log->progress.back(), 1.0);
    EXPECT_EQ(log->starts, 1);
    EXPECT_EQ(log->finishes, 1);
    EXPECT_EQ(trimEvents(), 1u);

    auto trim = std::dynamic_pointer_cast<ZUVTrimVideoViewController>(navigation->topViewController());
    ASSERT_TRUE(trim);
    ASSERT_TRUE(trim->videoUrl());
    EXPECT_EQ(trim->videoUrl()->path(), copy);
    EXPECT_EQ(trim->bkCover(), screen->selectedEntity()->image);

    // A second import within the same second gets a file of its own.
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_TRUE(screen->rightBtn()->isEnabled());
    // No cell is tapped again: coming back chooses the newest video, and the roll holds just this
    // one.
    importChosen();
    auto names = copies();
    // An underscore sorts before the letter a, so the second copy's name comes first in the sorted
    // list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{stamp + "_2album.mp4", stamp + "album.mp4"}));
    EXPECT_EQ(bytesOf(copyFolder() + "/" + stamp + "_2album.mp4"), bytesOf(original));
}

TEST_F(AlbumImportTest, FailedCopiesLeaveNoFileAndGiveTheButtonsBack) {
    const std::string original = placeClip("clip.mp4", 4, kRollTime);
    open();
    finger.tap(cell(0));

    // The folder cannot take the file.
    std::filesystem::remove_all(copyFolder());
    // With a plain file under the folder's name, no path below it can be opened for writing. The
    // import gets as far as the copy and fails there.
    std::ofstream(copyFolder()) << "in the way";
    importChosen();
    EXPECT_EQ(log->finishes, 1) << "the container takes its panel away";
    EXPECT_EQ(toast(), "视频导入失败，请重试");
    EXPECT_TRUE(screen->rightBtn()->isEnabled());
    EXPECT_TRUE(screen->backBtn()->isEnabled());
    EXPECT_FALSE(screen->isImporting());
    EXPECT_EQ(navigation->topViewController(), screen);
    // The obstacle is removed and the real folder made again, so the next failure comes from the
    // missing source alone.
    std::filesystem::remove(copyFolder());
    screen->viewModel()->createVideoFolderIfNotExist();

    // The video left the roll after the listing.
    std::filesystem::remove(original);
    // The screen still holds the entity from the listing although its file is gone, so the import
    // starts and has to fail while reading.
    importChosen();
    EXPECT_EQ(log->finishes, 2);
    EXPECT_TRUE(copies().empty());
    EXPECT_TRUE(screen->rightBtn()->isEnabled());
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(trimEvents(), 0u);
}

TEST_F(AlbumImportTest, ARepresentationShorterThanItsSizeIsNoCopy) {
    const std::string original = placeClip("clip.mp4", 4, kRollTime);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(original));
    auto model = ZUVAlbumVideoViewControllerModel::create();
    const std::string path = model->getVideoPathString();
    // Claims 10 bytes more than the file holds, so the read ends early. The copy must report
    // failure and remove what it had written.
    auto claimsMore = ALAssetRepresentation::create(NSURL::fileURLWithPath(original), original, size + 10);
    EXPECT_FALSE(ZUVAlbumVideoViewControllerModel::copyBytes(*claimsMore, path));
    EXPECT_FALSE(std::filesystem::exists(path));

    auto whole = ALAssetRepresentation::create(NSURL::fileURLWithPath(original), original, size);
    EXPECT_TRUE(ZUVAlbumVideoViewControllerModel::copyBytes(*whole, path));
    EXPECT_EQ(bytesOf(path), bytesOf(original));
    // A size of 0 succeeds with nothing to read. The path still holds the whole clip from the step
    // before, so a length of 0 shows that the old content was dropped.
    auto empty = ALAssetRepresentation::create(NSURL::fileURLWithPath(original), original, 0);
    EXPECT_TRUE(ZUVAlbumVideoViewControllerModel::copyBytes(*empty, path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u) << "the destination starts empty, never appended to";
}

}  // namespace
