// The capture screen's song: chosen through the picker while the take is
// empty, shown over the picture, played in step with the segments and
// rewound with a deleted one, dropped at a save.
#include <filesystem>

#include "SampleMedia.h"
#include "TestFiles.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Recording/ZUVSelectMusicViewController.h"
#include "CaptureScreenTest.h"

namespace {

class CaptureMusicTest : public CaptureScreenTest {
protected:
    // A 30 s song in this install's music folder.
    std::shared_ptr<ZUVMusicEntity> song() {
        SampleMediaOptions options;
        options.video = false;
        options.durationSeconds = 30;
        std::shared_ptr<NSError> error;
        const std::string sample = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(sample.empty());
        const std::string folder = ZUVSelectMusicViewController::musicFolder();
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(sample, folder + "/song.m4a", std::filesystem::copy_options::overwrite_existing);
        auto entry = ZUVMusicEntity::create();
        entry->name = "晨光序曲 1";
        entry->downloaded = true;
        entry->fileUrl = NSURL::fileURLWithPath(folder + "/song.m4a");
        return entry;
    }
    // The picker opened by the music button, answered with `entry`.
    void choose(const std::shared_ptr<ZUVMusicEntity>& entry) {
        finger.tap(capture->musicBtn());
        auto picker = std::dynamic_pointer_cast<ZUVSelectMusicViewController>(navigation->topViewController());
        ASSERT_TRUE(picker);
        capture->SelectMusicViewControllerDidSelectedMusic(picker, entry);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
        window->layoutIfNeeded();
    }
    double songTime() { return capture->audioPlayer() ? capture->audioPlayer()->currentTime() : -1; }
};

TEST_F(CaptureMusicTest, TheChosenSongShowsOverThePictureAndTheNoMusicEntryShowsNothing) {
    open();
    auto entry = song();
    choose(entry);
    EXPECT_EQ(capture->music(), entry);
    EXPECT_FALSE(capture->selectMusicBtn()->isHidden());
    EXPECT_EQ(capture->selectMusicBtn()->currentTitle(), "晨光序曲 1");
    EXPECT_LE(capture->selectMusicBtn()->frame().size.width, 200);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(capture->selectMusicBtn()->frame()), 375 - 10);
    EXPECT_TRUE(capture->musicBtn()->isSelected());

    auto none = ZUVMusicEntity::create();
    none->name = ZUVMusicEntity::kNonMusicName;
    none->downloaded = true;
    choose(none);
    EXPECT_TRUE(capture->selectMusicBtn()->isHidden());
    EXPECT_FALSE(capture->musicBtn()->isSelected());
    record(2);
    EXPECT_FALSE(capture->audioPlayer()) << "nothing plays without a song";
}

TEST_F(CaptureMusicTest, TheSongFollowsTheSegmentsAndRewindsWithADeletedOne) {
    open();
    choose(song());
    record(2.5);
    ASSERT_TRUE(capture->audioPlayer());
    EXPECT_FALSE(capture->audioPlayer()->isPlaying()) << "paused between segments";
    EXPECT_EQ(capture->audioPlayer()->numberOfLoops, 99999);
    advance(3);
    EXPECT_NEAR(songTime(), 2.5, 0.3) << "the song waits for the next segment";
    record(3);
    record(2);
    ASSERT_EQ(capture->positionArr().size(), 3u);
    EXPECT_EQ(capture->positionArr()[0], 0);
    EXPECT_EQ(capture->positionArr()[1], 2);
    EXPECT_EQ(capture->positionArr()[2], 5);
    EXPECT_NEAR(songTime(), 7.5, 0.4);

    // Once the take has a segment the music buttons open nothing.
    finger.tap(capture->musicBtn());
    capture->p_selectMusic(nullptr);
    EXPECT_EQ(navigation->topViewController(), container);

    // Deleting the third: back to the whole second it began at.
    finger.tap(capture->deleteBtn());
    finger.tap(capture->deleteBtn());
    runUntilIdle();
    ASSERT_EQ(segments(), 2u);
    EXPECT_EQ(capture->positionArr().size(), 2u);
    EXPECT_DOUBLE_EQ(songTime(), 5);
    record(1);
    EXPECT_EQ(capture->positionArr().back(), 5);
    EXPECT_NEAR(songTime(), 6, 0.4);

    // A save stops and drops the live song.
    finger.tap(capture->saveBtn());
    EXPECT_FALSE(capture->audioPlayer());
    for (int step = 0; step < 200 && capture->isSaving(); ++step) advance(0.1);
    advance(1);
    auto form = std::dynamic_pointer_cast<ZUVPublishViewController>(navigation->topViewController());
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->url());
    EXPECT_NEAR(durationOf(form->url()->path()), 5.5, 0.6) << "the 1 s tail was dropped";
}

}  // namespace
