// The cover chooser pushed with a generated clip: the stills it asks for,
// the strip, the box mapping the screen's width onto 30 stills, "完成",
// and a file that is no video. Virtual clock, finger.
#include <fstream>

#include "Finger.h"
#include "RecordingTest.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "TestFiles.h"
#include "UI/Recording/ZUVSelectVideoCoverViewController.h"
#include "UIButton.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace {

// Keeps each reported cover in order of arrival. The entries are shared pointers, so a test that
// compares one with chooser->images()[n] checks that it is the very same object, not an image that
// merely looks alike.
class PickedCovers : public ZUVSelectVideoCoverViewControllerDelegate {
public:
    void didSelectedImage(ZUVSelectVideoCoverViewController&, const UIImagePtr& image) override { picked.push_back(image); }
    std::vector<UIImagePtr> picked;
};

// Puts an empty form under the chooser in a real navigation stack, so that "完成" has a screen to
// return to. Tests call open() with a clip, move the box by finger or through moveBoxTo, and read
// the outcome from covers.
class CoverChooserTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        form = UIViewController::create();
        navigation = UINavigationController::createWithRootViewController(form);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        covers = std::make_shared<PickedCovers>();
    }
    void TearDown() override {
        // The controllers' pointers go first, while the window is still there for the second of
        // virtual time that follows. The window goes next, and runUntilIdle drains what is left
        // before the base class tears down.
        chooser = nullptr;
        navigation = nullptr;
        form = nullptr;
        advance(1);
        window = nullptr;
        runUntilIdle();
        RecordingTest::TearDown();
    }

    // Six seconds at ten frames a second make 60 frames, so a thirtieth of the clip is 0.2 s, or
    // two frames. A failed sample gives a failed expectation and an empty path; the test itself
    // goes on.
    static std::string clip() {
        SampleMediaOptions options;
        options.width = 320;
        options.height = 240;
        options.durationSeconds = 6;
        options.framesPerSecond = 10;
        options.audio = false;
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    // The address and the delegate are set before the push, because the push and the layout bring
    // the chooser's view to life. With settle false the stills are still outstanding on return,
    // which lets a test look at the chooser before they arrive.
    void open(const std::string& path, bool settle = true) {
        chooser = ZUVSelectVideoCoverViewController::create();
        chooser->videoUrl = NSURL::fileURLWithPath(path);
        chooser->delegate = covers;
        navigation->pushViewController(chooser, false);
        window->layoutIfNeeded();
        if (settle) runUntilIdle();
    }

    std::shared_ptr<UIWindow> window;
    UIViewControllerPtr form;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ZUVSelectVideoCoverViewController> chooser;
    // Held by the fixture, so the record can still be read after the chooser has been popped.
    std::shared_ptr<PickedCovers> covers;
    Finger finger;
};

TEST_F(CoverChooserTest, ThirtyOneTimesAndTheStripOfTen) {
    open(clip(), false);
    auto times = chooser->viewModel()->requestedTimes();
    ASSERT_EQ(times.size(), 31u);
    CMTime duration = chooser->viewModel()->asset()->duration();
    EXPECT_EQ(times.front().value, 0);
    // The step is a whole number of time units, cut down by integer division. A duration of 100
    // units would give a step of 3 and a last time of 90, not 100, which is why the last
    // expectation divides before it multiplies.
    EXPECT_EQ(times[1].value, duration.value / 30);
    EXPECT_EQ(times.back().value, duration.value / 30 * 30);
    for (CMTime t : times) EXPECT_EQ(t.timescale, duration.timescale);

    // Before the stills arrive a move changes no cover.
    chooser->moveBoxTo(100);
    // The argument is not the box's left edge: 100 puts the origin at 78, 22 points further left.
    // The box follows the move even though there is no still to pick yet.
    EXPECT_EQ(chooser->box()->frame().origin.x, 78);
    EXPECT_TRUE(covers->picked.empty());

    runUntilIdle();
    // 31 stills are asked for but 30 are enough. The last time can equal the duration itself,
    // where no frame starts any more, and the box maps onto indexes 0 to 29.
    EXPECT_GE(chooser->images().size(), 30u);
    EXPECT_EQ(chooser->imageView()->image(), chooser->images().front());
    EXPECT_EQ(chooser->imagesCount(), 10);
    auto smalls = chooser->selectImageView()->subviews();
    ASSERT_EQ(smalls.size(), 10u);
    // Ten stills of 45 points side by side: the last starts at 9 * 45 = 405.
    EXPECT_EQ(smalls[9]->frame(), CGRectMake(405, 0, 45, 45)) << "beyond the screen's edge";
    // Slot 4 shows still 4, so the strip follows the head of the list and is not spread over the
    // whole clip.
    EXPECT_EQ(std::dynamic_pointer_cast<UIImageView>(smalls[4])->image(), chooser->images()[4]);
    auto title = std::dynamic_pointer_cast<UILabel>(chooser->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "设置封面");
    EXPECT_TRUE(chooser->navigationItem()->hidesBackButton());
}

TEST_F(CoverChooserTest, TheBoxPicksAmongThirtyStillsAcrossTheScreen) {
    open(clip());
    const auto& images = chooser->images();
    ASSERT_GE(images.size(), 30u);

    // A finger drags the box right, then to the far left: still 0.
    CGPoint box = Finger::centerOf(chooser->box());
    // The drag passes 200 before it ends at 25. The large image showed still 0 from the start, so
    // the check that picked is not empty is what proves the drag had an effect.
    finger.dragAlong({box, CGPointMake(200, box.y), CGPointMake(25, box.y)}, 1.0, 20);
    ASSERT_FALSE(covers->picked.empty());
    EXPECT_EQ(covers->picked.back(), images[0]);
    EXPECT_EQ(chooser->imageView()->image(), images[0]);
    EXPECT_EQ(chooser->box()->image(), images[0]);

    struct Case {
        double x;
        int still;  // -1: ignored
    };
    // The cases sit on both sides of the limits: 351 still gives the last still, 352 is ignored,
    // and so is 24.5. The second 200 lands on still 16 again and must be reported again, so
    // repeats are not filtered out.
    for (Case c : {Case{351, 29}, Case{352, -1}, Case{353, -1}, Case{24.5, -1}, Case{200, 16}, Case{200, 16}}) {
        SCOPED_TRACE(c.x);
        std::size_t before = covers->picked.size();
        chooser->moveBoxTo(c.x);
        if (c.still < 0) {
            EXPECT_EQ(covers->picked.size(), before);
        } else {
            ASSERT_EQ(covers->picked.size(), before + 1) << "every accepted move tells the form";
            EXPECT_EQ(covers->picked.back(), images[c.still]);
        }
    }
}

TEST_F(CoverChooserTest, DoneWithoutADragKeepsTheFormsCover) {
    open(clip());
    // The bar item wraps a custom button, so the finger has to tap that inner view. The half
    // second afterwards lets the pop finish on the virtual clock.
    finger.tap(std::dynamic_pointer_cast<UIButton>(chooser->navigationItem()->rightBarButtonItems().back()->customView()));
    advance(0.5);
    EXPECT_EQ(navigation->topViewController(), form);
    // The chooser shows still 0 on opening, but showing is not choosing: the delegate hears
    // nothing until the box is moved.
    EXPECT_TRUE(covers->picked.empty());
}

TEST_F(CoverChooserTest, AFileThatIsNoVideoGivesNoStills) {
    std::string garbage = Sandbox::documentsPath() + "/garbage.mp4";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the chooser opens the file.
    std::ofstream(garbage) << "not a movie";
    open(garbage);
    EXPECT_TRUE(chooser->images().empty());
    EXPECT_FALSE(chooser->imageView()->image());
    // With a real clip 200 would pick still 16. Here the list is empty, so the move must not index
    // into it or report anything.
    chooser->moveBoxTo(200);
    EXPECT_TRUE(covers->picked.empty());
}

}  // namespace
