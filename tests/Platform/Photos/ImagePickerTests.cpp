/*
 * Presents image pickers on a test screen, taps in them, and checks what they show and what they
 * hand back. A test first puts files in the library or installs a test camera, then presents the
 * picker and reads the picks and cancels the screen has recorded. Two kinds of waiting keep the
 * steps in order: advance moves time past a modal transition, and runUntilIdle lets queued work
 * such as decoding finish. Reading tiles or picks before the matching wait would look at a state
 * that is not there yet.
 */
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "Finger.h"
#include "GeometryValues.h"
#include "ImagePickerCameraController.h"
#include "ImagePickerLibraryController.h"
#include "ImagePickerTestScreen.h"
#include "ImagePickerThumbnailCell.h"
#include "PhotoLibraryTest.h"
#include "Settings.h"
#include "UIBarButtonItem.h"
#include "UIImageWriteToSavedPhotosAlbum.h"
#include "UINavigationItem.h"
#include "UIScreen.h"

namespace {

class ImagePickerTest : public PhotoLibraryTest {
protected:
    void SetUp() override {
        PhotoLibraryTest::SetUp();
        screen = ImagePickerTestScreen::create();
        window = screen->showInWindow();
    }

    // Presents a picker and waits until its grid shows its tiles.
    UIImagePickerControllerPtr open(UIImagePickerControllerSourceType source, bool allowsEditing = true) {
        auto picker = screen->presentPicker(source, allowsEditing);
        // The transition is run out before settle, so the layout and the decoding it starts happen
        // on a picker that has come to rest.
        advance(UIModalTransitionDuration);
        settle();
        return picker;
    }
    // Lays the screen out and runs the decoding it starts, twice: the list
    // comes first, then the tiles it puts on screen.
    void settle() {
        for (int pass = 0; pass < 2; ++pass) {
            window->layoutIfNeeded();
            runUntilIdle();
        }
    }
    // Null when the top controller is not the library grid, as with a camera picker; tests that
    // use the result unchecked rely on having opened a library source.
    static std::shared_ptr<ImagePickerLibraryController> gridOf(const UIImagePickerControllerPtr& picker) {
        return std::dynamic_pointer_cast<ImagePickerLibraryController>(picker->topViewController());
    }
    // A collection view answers cells for items on screen only, so this is null for a tile further
    // down until the test has scrolled there and settled.
    static std::shared_ptr<ImagePickerThumbnailCell> tile(const UIImagePickerControllerPtr& picker, int index) {
        return std::dynamic_pointer_cast<ImagePickerThumbnailCell>(
            gridOf(picker)->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }
    void tapTile(const UIImagePickerControllerPtr& picker, int index) {
        auto cell = tile(picker, index);
        // A failed ASSERT in a helper leaves the helper and not the test, so the caller goes on
        // without a tap and its own check of picks fails as well.
        ASSERT_NE(cell, nullptr) << "tile " << index << " is on screen";
        finger.tap(cell);
        runUntilIdle();
    }
    // A missing key gives null, so a test can assert on the result before it reads pixels from it.
    static UIImagePtr imageIn(const ValueMap& info, const char* key) {
        auto found = info.find(key);
        return found == info.end() ? nullptr : found->second.objectAs<UIImage>();
    }

    // Presents the pickers and receives their answers: picks and cancels count the calls,
    // pickedInfo and pickedSource keep what came with a pick.
    std::shared_ptr<ImagePickerTestScreen> screen;
    std::shared_ptr<UIWindow> window;
    Finger finger;
};

TEST_F(ImagePickerTest, TheCameraIsThereOnlyWhenOneIsInstalled) {
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera));
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypePhotoLibrary));
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeSavedPhotosAlbum));
    // Availability is worked out at the time of the question: installing a camera turns the answer
    // to true, and installing a null photo source below turns the library's to false, within one
    // test.
    TestCamera::install();
    EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypeCamera));
    ImagePickerPhotoSource::install(nullptr);
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceTypePhotoLibrary));
}

TEST_F(ImagePickerTest, PicturesShowNewestFirstAndATapHandsOverTheOriginalAndItsCentreSquare) {
    // The last argument is the time the grid sorts by, and the files are placed oldest first so
    // that the grid has to reverse them. The clip's time falls between two pictures, so a grid
    // that let videos in would list four entries and not three.
    placePNG("oldest.png", 300, 200, 1464000000);
    placeFile("clip.mp4", fileBytes(clipPath()), 1464000050);
    placePNG("middle.png", 200, 300, 1464000100);
    placePNG("newest.png", 120, 120, 1464000200);
    auto picker = open(UIImagePickerControllerSourceTypePhotoLibrary);
    auto grid = gridOf(picker);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->title(), "照片");
    EXPECT_EQ(grid->navigationItem()->rightBarButtonItem()->title(), "取消");

    ASSERT_EQ(grid->pictures().size(), 3u) << "pictures only";
    EXPECT_EQ(std::filesystem::path(grid->pictures()[0].path).filename(), "newest.png");
    EXPECT_EQ(std::filesystem::path(grid->pictures()[2].path).filename(), "oldest.png");
    EXPECT_TRUE(grid->messageLabel()->isHidden());
    for (int i = 0; i < 3; ++i) {
        auto cell = tile(picker, i);
        ASSERT_NE(cell, nullptr);
        ASSERT_NE(cell->imageView()->image(), nullptr) << "tile " << i;
        EXPECT_FALSE(cell->isBroken());
    }
    // Four tiles with three gaps of 1 share a width of 375: (375 - 3) / 4 = 93. The third tile
    // starts after two tiles and two gaps, at 2 * 94 = 188.
    EXPECT_EQ(tile(picker, 2)->frame(), CGRectMake(2 * (93 + 1), 0, 93, 93)) << "a short row stays on the left";
    auto thumbnail = tile(picker, 2)->imageView()->image();
    // The picture's shorter side is decoded to fill the tile, measured in pixels and not in
    // points. At a scale of 2 the side is 93 * 2 = 186, and the 300 x 200 picture, which keeps its
    // shape of 3 to 2, becomes 279 x 186.
    double side = std::floor((375 - 3) / 4.0) * UIScreen::mainScreen()->scale();
    EXPECT_EQ(thumbnail->cgImage()->height(), static_cast<int>(side)) << "decoded at the tile's size";
    EXPECT_EQ(thumbnail->cgImage()->width(), static_cast<int>(side * 1.5));

    // Tile 2 is oldest.png. It is wider than it is high, so its centre square differs from the
    // whole picture and the crop can be checked.
    tapTile(picker, 2);
    ASSERT_EQ(screen->picks, 1);
    const ValueMap& info = *screen->pickedInfo;
    EXPECT_EQ(screen->pickedSource, UIImagePickerControllerSourceTypePhotoLibrary);
    EXPECT_EQ(info.at(UIImagePickerControllerMediaType).json(), "public.image");
    auto original = imageIn(info, UIImagePickerControllerOriginalImage);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->cgImage()->width(), 300);
    EXPECT_EQ(original->cgImage()->height(), 200);
    auto edited = imageIn(info, UIImagePickerControllerEditedImage);
    ASSERT_NE(edited, nullptr);
    // The square takes the shorter side, 200, and starts at x = (300 - 200) / 2 = 50 and y = 0,
    // which is what the crop rect further down has to say too.
    EXPECT_EQ(edited->cgImage()->width(), 200);
    EXPECT_EQ(edited->cgImage()->height(), 200);
    // The corners are sampled along with the middle because a square cut too far to one side goes
    // wrong at its edges first.
    for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {0, 199}, {199, 199}, {100, 100}})
        EXPECT_TRUE(PixelNear(edited->cgImage()->pixelAt(x, y), TestCamera::kCentre)) << x << ", " << y;
    EXPECT_EQ(CGRectValue(info.at(UIImagePickerControllerCropRect)), CGRectMake(50, 0, 200, 200));
    // The camera roll lists the oldest asset first, the reverse of the grid, so tile 2 there is
    // asset 0 here.
    auto oldest = cameraRoll(ALAssetsFilter::allPhotos()).at(0);
    EXPECT_EQ(info.at(UIImagePickerControllerReferenceURL).json(), oldest->assetURL().absoluteString());

    // The dismissal is animated, so the presented controller is gone only after the transition's
    // time has passed.
    advance(UIModalTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr) << "the screen dismissed it";
}

TEST_F(ImagePickerTest, WithoutEditingOnlyTheOriginalComes) {
    placePNG("only.png", 64, 48);
    auto picker = open(UIImagePickerControllerSourceTypeSavedPhotosAlbum, false);
    EXPECT_EQ(gridOf(picker)->title(), "相机胶卷");
    tapTile(picker, 0);
    ASSERT_EQ(screen->picks, 1);
    EXPECT_EQ(screen->pickedSource, UIImagePickerControllerSourceTypeSavedPhotosAlbum);
    EXPECT_NE(imageIn(*screen->pickedInfo, UIImagePickerControllerOriginalImage), nullptr);
    // Asking for the key, and not for an image under it, shows that the entry is left out
    // altogether.
    EXPECT_EQ(screen->pickedInfo->count(UIImagePickerControllerEditedImage), 0u);
}

TEST_F(ImagePickerTest, CancelTellsTheDelegateAndAPickerWithoutOneGoesAwayByItself) {
    placePNG("a.png", 10, 10);
    auto picker = open(UIImagePickerControllerSourceTypePhotoLibrary);
    EXPECT_TRUE(gridOf(picker)->navigationItem()->rightBarButtonItem()->sendAction());
    EXPECT_EQ(screen->cancels, 1);
    EXPECT_EQ(screen->picks, 0);
    advance(UIModalTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // This picker is created directly and not by the screen's presentPicker, so it gets no
    // delegate. Cancel must then dismiss it without help, and the count of cancels stays at the 1
    // from the first picker.
    auto alone = UIImagePickerController::create();
    screen->presentViewController(alone, false);
    settle();
    gridOf(alone)->navigationItem()->rightBarButtonItem()->sendAction();
    advance(UIModalTransitionDuration);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(screen->cancels, 1);
}

TEST_F(ImagePickerTest, DamagedAndOversizedPicturesAreGreyTilesThatTakeNoTap) {
    placePNG("good.png", 40, 40, 1464000000);
    // The name promises a JPEG but 3000 equal bytes have no JPEG header, so the failure shows up
    // in decoding and not in listing.
    placeFile("damaged.jpg", std::vector<std::uint8_t>(3000, 0x33), 1464000001);
    // A header claiming 8000 x 8000 pixels: beyond the decoder's limit.
    auto huge = ImageCodec::encodePNG(*picture(1, 1));
    // A PNG keeps its width in bytes 16 to 19 and its height in bytes 20 to 23, high byte first:
    // 0x1F40 is 31 * 256 + 64 = 8000.
    huge[16] = 0, huge[17] = 0, huge[18] = 0x1F, huge[19] = 0x40;
    huge[20] = 0, huge[21] = 0, huge[22] = 0x1F, huge[23] = 0x40;
    placeFile("huge.png", huge, 1464000002);

    auto picker = open(UIImagePickerControllerSourceTypePhotoLibrary);
    // Files that cannot be decoded still take their place in the list, newest first: huge at 0,
    // damaged at 1, good at 2.
    ASSERT_EQ(gridOf(picker)->pictures().size(), 3u);
    EXPECT_TRUE(tile(picker, 0)->isBroken()) << "huge";
    EXPECT_TRUE(tile(picker, 1)->isBroken()) << "damaged";
    EXPECT_FALSE(tile(picker, 2)->isBroken());
    EXPECT_EQ(tile(picker, 0)->imageView()->image(), nullptr);
    tapTile(picker, 0);
    tapTile(picker, 1);
    EXPECT_EQ(screen->picks, 0);
    // The good tile is tapped last to prove that taps do reach the grid, without which the 0 above
    // would say little.
    tapTile(picker, 2);
    EXPECT_EQ(screen->picks, 1);
}

TEST_F(ImagePickerTest, AnEmptyOrRefusedLibrarySaysSo) {
    auto picker = open(UIImagePickerControllerSourceTypePhotoLibrary);
    EXPECT_FALSE(gridOf(picker)->messageLabel()->isHidden());
    EXPECT_EQ(gridOf(picker)->messageLabel()->text(), ImagePickerLibraryController::kEmptyText);
    // Dismissed without animation, so the screen is free for the second picker with no time to
    // wait out.
    screen->dismissViewControllerAnimated(false);

    // With a picture in the library, an empty grid can now come from the refusal alone, and the
    // message must change with the reason.
    placePNG("a.png", 10, 10);
    setSetting(SettingsKey::photoLibraryAuthorization, ALAuthorizationStatusDenied);
    picker = open(UIImagePickerControllerSourceTypePhotoLibrary);
    EXPECT_TRUE(gridOf(picker)->pictures().empty());
    EXPECT_EQ(gridOf(picker)->messageLabel()->text(), ImagePickerLibraryController::kDeniedText);
}

TEST_F(ImagePickerTest, ThousandsOfPicturesListAtOnceAndOnlyTilesOnScreenAreDecoded) {
    std::string first = placePNG("IMG_00000.png", 30, 30, 1464000000);
    // One picture is encoded and the other 2999 names are hard links to it, which keeps the set-up
    // quick. The store is not told of them; the grid has to find them as files in the library's
    // folder.
    constexpr int kCount = 3000;
    for (int i = 1; i < kCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%05d.png", i);
        ASSERT_EQ(::link(first.c_str(), libraryPath(name).c_str()), 0);
    }
    auto picker = open(UIImagePickerControllerSourceTypePhotoLibrary);
    auto grid = gridOf(picker);
    ASSERT_EQ(grid->pictures().size(), static_cast<std::size_t>(kCount));
    auto collection = grid->collectionView();
    auto visible = collection->visibleCells();
    // The bounds need not match one screen size. At four tiles a row, 50 cells are about twelve
    // rows, while a grid that made a cell for each picture would reach 3000.
    EXPECT_LT(visible.size(), 50u);
    EXPECT_LT(collection->cellsMadeByFactories(), 60u);
    for (const auto& cell : visible)
        EXPECT_NE(std::static_pointer_cast<ImagePickerThumbnailCell>(cell)->imageView()->image(), nullptr);

    // Far down, the tiles that come on screen are decoded then.
    collection->setContentOffset(CGPointMake(0, collection->contentSize().height - collection->bounds().size.height));
    settle();
    auto last = tile(picker, kCount - 1);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(last->imageView()->image(), nullptr);
    // The same bound holds after the jump, so cells that left the screen are used again for the
    // new tiles.
    EXPECT_LT(collection->cellsMadeByFactories(), 60u);
}

TEST_F(ImagePickerTest, TheTestCameraTakesAPictureThatTheScreenSavesToTheAlbum) {
    auto camera = TestCamera::install(480, 640);
    auto picker = open(UIImagePickerControllerSourceTypeCamera);
    auto cameraScreen = std::dynamic_pointer_cast<ImagePickerCameraController>(picker->topViewController());
    ASSERT_NE(cameraScreen, nullptr);
    EXPECT_TRUE(picker->isNavigationBarHidden());
    EXPECT_FALSE(cameraScreen->shutterButton()->isHidden());
    finger.tap(cameraScreen->shutterButton());
    runUntilIdle();

    EXPECT_EQ(camera->picturesTaken(), 1);
    ASSERT_EQ(screen->picks, 1);
    EXPECT_EQ(screen->pickedSource, UIImagePickerControllerSourceTypeCamera);
    const ValueMap& info = *screen->pickedInfo;
    EXPECT_EQ(imageIn(info, UIImagePickerControllerOriginalImage)->cgImage()->height(), 640);
    auto edited = imageIn(info, UIImagePickerControllerEditedImage);
    ASSERT_NE(edited, nullptr);
    // From 480 x 640 the square keeps the full width and drops (640 - 480) / 2 = 80 rows at the
    // top and at the bottom, so its first pixel already has the centre's colour.
    EXPECT_EQ(edited->cgImage()->width(), 480);
    EXPECT_EQ(edited->cgImage()->height(), 480);
    EXPECT_TRUE(PixelNear(edited->cgImage()->pixelAt(0, 0), TestCamera::kCentre));
    // A picture just taken is no asset of the library yet, so there is no URL to refer to it;
    // metadata comes with it instead.
    EXPECT_EQ(info.count(UIImagePickerControllerReferenceURL), 0u);
    EXPECT_EQ(info.count(UIImagePickerControllerMediaMetadata), 1u);

    // What the app's screens do with a camera picture.
    UIImageWriteToSavedPhotosAlbum(edited, nullptr, "", Value());
    runUntilIdle();
    auto roll = cameraRoll();
    ASSERT_EQ(roll.size(), 1u);
    EXPECT_EQ(ImageCodec::decode(fileBytes(libraryPath(fileOf(roll[0]))))->width(), 480);
}

TEST_F(ImagePickerTest, WithoutCameraControlsTheCallerTakesThePicture) {
    TestCamera::install(100, 50);
    auto picker = screen->presentPicker(UIImagePickerControllerSourceTypeCamera, false);
    picker->setShowsCameraControls(false);
    advance(UIModalTransitionDuration);
    auto cameraScreen = std::dynamic_pointer_cast<ImagePickerCameraController>(picker->topViewController());
    ASSERT_NE(cameraScreen, nullptr);
    // The controls are hidden through the view that holds them. A button's own hidden flag does
    // not follow its superview's, so asking the button would not show it.
    EXPECT_TRUE(cameraScreen->shutterButton()->superview()->isHidden());
    picker->takePicture();
    // The pick is expected straight after takePicture, with no runUntilIdle in between.
    ASSERT_EQ(screen->picks, 1);
    EXPECT_EQ(imageIn(*screen->pickedInfo, UIImagePickerControllerOriginalImage)->cgImage()->width(), 100);

    // With no camera installed the shutter takes nothing.
    advance(UIModalTransitionDuration);
    // The camera goes before the second picker is presented, so that picker never has one; picks
    // must stay at the 1 from the first picture.
    ImagePickerCamera::install(nullptr);
    picker = screen->presentPicker(UIImagePickerControllerSourceTypeCamera, false);
    advance(UIModalTransitionDuration);
    picker->takePicture();
    EXPECT_EQ(screen->picks, 1);
}

}  // namespace
