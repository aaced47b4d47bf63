// The capture screen's live picture: the strip of 19 looks, the chain
// camera -> look [-> beauty] -> preview and the end it reports, the strip
// folding while segments exist, and the first look on every return.
#include "ColorLookFilter.h"
#include "PassThroughFilter.h"
#include "UI/Recording/ZUVFilterShowCaseCollectionViewCell.h"
#include "CaptureScreenTest.h"

namespace {

// Looks one step down the chain and compares by identity. A filter reached through another one
// does not count, so with camera -> look -> beauty -> preview, feeds(look, preview) is false. The
// tests use that to prove that an old direct link is gone as well as that a new one was made.
bool feeds(const std::shared_ptr<FrameOutput>& from, const std::shared_ptr<FrameInput>& to) {
    for (const auto& target : from->targets())
        if (target == to) return true;
    return false;
}

TEST_F(CaptureScreenTest, TheStripShowsNineteenLooksInOrderWithThePlainPictureFirst) {
    open();
    auto preview = capture->previewView();
    auto strip = preview->collectionView();
    ASSERT_EQ(strip->numberOfItemsInSection(0), 19);
    const std::vector<std::string> titles{"原始", "日出", "薄暮", "优格", "沙漏", "复古", "清凉", "黑白", "元气", "强烈",
                                          "候鸟", "日系", "白露", "典雅", "胶片", "唯美", "慵懒", "洛可可", "流年"};
    EXPECT_EQ(preview->filterTitle(), titles);
    EXPECT_EQ(preview->filterImages()[0], "Look00");
    EXPECT_EQ(preview->filterImages()[18], "Look18");
    // Cells exist once the strip has been laid out, so the lookup of row 0 needs this pass first.
    strip->layoutIfNeeded();
    auto first = std::dynamic_pointer_cast<ZUVFilterShowCaseCollectionViewCell>(strip->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "原始");
    EXPECT_TRUE(first->imageView()->image());
    EXPECT_EQ(first->frame().size, CGSizeMake(64, 77));
    EXPECT_TRUE(first->isSelected());
    // Row 0 is the plain picture, fed by the camera and feeding the preview.
    auto look = preview->selectedFilter();
    // The class of the filter tells the rows apart: row 0 is a PassThroughFilter, while the
    // coloured rows tried in these tests give a ColorLookFilter.
    ASSERT_TRUE(std::dynamic_pointer_cast<PassThroughFilter>(look));
    EXPECT_TRUE(feeds(capture->camera(), look));
    EXPECT_TRUE(feeds(look, preview->videoView()));
    advance(0.5);
    EXPECT_TRUE(preview->videoView()->displayedImage()) << "the picture shows";
}

TEST_F(CaptureScreenTest, ANewLookOrTheSameAgainRebuildsTheChainAndBeautyStaysAtItsEnd) {
    open();
    auto preview = capture->previewView();
    auto strip = preview->collectionView();
    auto beauty = capture->viewModel()->beautifyFilter();

    // Beauty goes on before the look changes, so the rebuild below has to carry it over to a look
    // that did not exist when the switch was made.
    finger.tap(capture->beutifyBtn());
    runUntilIdle();
    EXPECT_EQ(capture->selectedFilter(), beauty);
    // Calls the strip's delegate method directly, without a touch. Rows count from zero, so row 7
    // is the eighth title, "黑白", and its filter is named Look07.
    preview->didSelectItemAtIndexPath(strip, {0, 7});
    runUntilIdle();
    auto look = std::dynamic_pointer_cast<ColorLookFilter>(preview->selectedFilter());
    ASSERT_TRUE(look);
    EXPECT_EQ(look->className(), "Look07");
    EXPECT_EQ(capture->selectedFilter(), beauty) << "the delegate holds the beauty filter, fed by the new look";
    EXPECT_TRUE(feeds(look, beauty));
    EXPECT_TRUE(feeds(beauty, preview->videoView()));
    // With beauty on, the look must have no direct link to the preview, or the preview would
    // receive each picture twice, once without beauty.
    EXPECT_FALSE(feeds(look, preview->videoView()));
    // One target means the former look was unlinked from the camera. Had the rebuild just added
    // the new look, there would be two.
    EXPECT_EQ(capture->camera()->targets().size(), 1u);

    // Beauty off (once the first switch's HUD has gone), then a recording:
    // the recorder hangs on the look.
    advance(1.5);
    finger.tap(capture->beutifyBtn());
    ASSERT_FALSE(capture->beutifyBtn()->isSelected());
    advance(1.5);  // its HUD gone too
    tapShoot();
    // Switching beauty off keeps the look object that was already chosen and makes it the end of
    // the chain again. Only picking a row makes a new filter.
    EXPECT_EQ(capture->selectedFilter(), look);
    EXPECT_TRUE(feeds(look, preview->videoView()));
    EXPECT_FALSE(feeds(look, beauty));
    EXPECT_TRUE(feeds(look, capture->viewModel()->blendFilter())) << "the recorder hangs on the look";
    advance(1);
    tapShoot();
    runUntilIdle();

    // The same row again makes a new look filter.
    preview->didSelectItemAtIndexPath(strip, {0, 7});
    runUntilIdle();
    // The test still holds the old look, so its address cannot be reused and the inequality proves
    // that a new object was made.
    EXPECT_NE(preview->selectedFilter(), look);
    EXPECT_EQ(capture->selectedFilter(), preview->selectedFilter());
}

TEST_F(CaptureScreenTest, TheStripFoldsInHalfASecondWhileSegmentsExist) {
    open();
    auto preview = capture->previewView();
    auto strip = preview->collectionView();
    EXPECT_DOUBLE_EQ(strip->frame().size.height, 95);
    EXPECT_DOUBLE_EQ(preview->bgView()->frame().size.height, 95);
    tapShoot();
    advance(0.25);
    // The frame takes its final value as soon as an animation starts, so the height on the way is
    // read from the presentation layer. A quarter of a second is half of the fold, so it must lie
    // strictly between 0 and 95.
    const double midway = strip->layer()->presentationLayer()->bounds().size.height;
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 95);
    // 0.25 s and 0.3 s make 0.55 s, just past the half second of the fold.
    advance(0.3);
    EXPECT_DOUBLE_EQ(strip->frame().size.height, 0);
    EXPECT_DOUBLE_EQ(preview->bgView()->frame().size.height, 0);
    // A bottom edge at 375 with no height left means the strip folds down onto the lower edge of
    // the square picture.
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(strip->frame()), 375);
    tapShoot();
    // The first tap arms the button and the second deletes. The take has one segment, so this
    // empties it and the strip unfolds again.
    finger.tap(capture->deleteBtn());
    finger.tap(capture->deleteBtn());
    advance(0.6);
    EXPECT_DOUBLE_EQ(strip->frame().size.height, 95);
}

TEST_F(CaptureScreenTest, EveryReturnStartsOnThePlainPicture) {
    open();
    auto preview = capture->previewView();
    preview->didSelectItemAtIndexPath(preview->collectionView(), {0, 5});
    runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ColorLookFilter>(capture->selectedFilter()));
    // Another screen over it and back again.
    auto over = UIViewController::create();
    navigation->pushViewController(over, false);
    runUntilIdle();
    navigation->popViewControllerAnimated(false);
    runUntilIdle();
    EXPECT_TRUE(std::dynamic_pointer_cast<PassThroughFilter>(capture->selectedFilter()));
    // The strip's selection must go back together with the chain, or the marked cell would name a
    // look that is no longer shown.
    EXPECT_EQ(preview->collectionView()->indexPathsForSelectedItems().front().item(), 0);
}

TEST_F(CaptureScreenTest, ABeautySwitchBeforeAnyLookOnlyLinksTheBeautyFilter) {
    // Model and preview are built by hand, with no screen and no camera, so nothing has chosen a
    // first look when beauty is switched.
    auto model = ZUVCaptureVideoViewModel::create();
    auto preview = ZVUCaptureViewPreview::create();
    preview->viewModel = model;
    preview->toggleBeautify(true);
    runUntilIdle();
    EXPECT_TRUE(model->openBeautify());
    EXPECT_EQ(preview->chainEnd(), model->beautifyFilter());
    EXPECT_TRUE(feeds(model->beautifyFilter(), preview->videoView()));
    preview->toggleBeautify(false);
    runUntilIdle();
    // With beauty off and no look chosen, the chain has no end to record from, and null says so.
    EXPECT_EQ(preview->chainEnd(), nullptr);
    // A look without a camera links the look to the picture.
    preview->selectTheDafaultFilter();
    runUntilIdle();
    EXPECT_TRUE(feeds(preview->selectedFilter(), preview->videoView()));
}

}  // namespace
