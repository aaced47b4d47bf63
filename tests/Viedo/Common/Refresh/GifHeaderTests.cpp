#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "RefreshListTest.h"

using namespace UIScrollView_ZUVRefresh;

namespace {

class ZUVRefreshGifHeaderTest : public RefreshListTest {
protected:
    std::shared_ptr<ZUVRefreshGifHeader> attachWithAllFrames() {
        images->writeNumbered("load_pull_", 24);
        images->writeNumbered("load_refresh_", 24);
        auto header = configRefreshGifHeaderTarget(*list, recorder, "loadNew");
        runUntilIdle();
        return header;
    }

    // The name of the frame on screen.
    static std::string shownFrame(const std::shared_ptr<ZUVRefreshGifHeader>& header) {
        auto image = header->imageViewGif()->displayedImage();
        return image ? image->name() : "";
    }
};

TEST_F(ZUVRefreshGifHeaderTest, FramesReadAheadAreTheOnesTheHeaderTakes) {
    images->writeNumbered("load_pull_", 10);
    images->writeNumbered("load_refresh_", 24);
    preloadRefreshGifFrames();
    runUntilIdle();
    // Read ahead, the files are not needed any more.
    for (const auto& folder : UIImage::namedImageFolders()) std::filesystem::remove_all(folder);
    auto header = configRefreshGifHeaderTarget(*list, recorder, "loadNew");
    runUntilIdle();
    const auto& pull = header->stateImages().at(RefreshStateIdle);
    ASSERT_EQ(pull.size(), 10u) << "only the frames that exist";
    EXPECT_EQ(header->stateImages().at(RefreshStateRefreshing).size(), 24u);
    EXPECT_EQ(pull[9]->name(), "load_pull_09");
    EXPECT_EQ(pull[9], UIImage::imageNamed("load_pull_09")) << "kept under its name, as read ahead";
    EXPECT_EQ(header->frame(), CGRectMake(0, -70, 375, 70));
}

TEST_F(ZUVRefreshGifHeaderTest, ThePullFramesFollowThePullAndTheRefreshFramesLoop) {
    auto header = attachWithAllFrames();
    EXPECT_EQ(header->frame(), CGRectMake(0, -70, 375, 70));
    EXPECT_EQ(header->stateImages().at(RefreshStateIdle).size(), 24u);
    EXPECT_EQ(header->stateImages().at(RefreshStatePulling), header->stateImages().at(RefreshStateIdle));
    EXPECT_DOUBLE_EQ(header->stateDurations().at(RefreshStatePulling), 1.0);
    EXPECT_DOUBLE_EQ(header->stateDurations().at(RefreshStateRefreshing), 0.8);
    EXPECT_EQ(header->typeDismiss, 0u);

    // The content follows half the finger past the top; the fraction is the pull over 70 pt.
    struct Step {
        double finger;
        std::string frame;
    };
    finger.down({200, 100});
    for (const Step& step : {Step{70, "load_pull_00"},      // fraction 0.5
                             Step{130.2, "load_pull_12"},   // 0.93: a pull of about 65 pt
                             Step{140, "load_pull_23"}}) {  // 1.0
        finger.moveTo({200, 100 + step.finger}, 0.2, 10);
        EXPECT_EQ(shownFrame(header), step.frame) << "finger moved " << step.finger;
    }
    EXPECT_EQ(header->state(), RefreshStateIdle);
    finger.moveTo({200, 260}, 0.2, 10);  // 80 pt: pulling, the frame stays
    EXPECT_EQ(header->state(), RefreshStatePulling);
    EXPECT_FALSE(header->imageViewGif()->isAnimating());
    EXPECT_EQ(shownFrame(header), "load_pull_23");

    finger.up();
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_TRUE(header->imageViewGif()->isAnimating());
    EXPECT_DOUBLE_EQ(header->imageViewGif()->animationDuration(), 0.8);
    advance(0.41);
    EXPECT_EQ(shownFrame(header), "load_refresh_12") << "24 frames in 0.8 s";
    advance(1);
    EXPECT_EQ(recorder->count("loadNew"), 1u);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -70);
    EXPECT_EQ(list->contentInset().top, 70);
}

TEST_F(ZUVRefreshGifHeaderTest, TheContainerCoversTheGapAndHidesWhenTheListScrollsUp) {
    auto header = attachWithAllFrames();
    finger.down({200, 100});
    finger.moveTo({200, 230}, 0.2, 10);  // 65 pt
    EXPECT_EQ(header->bottomView()->frame(), CGRectMake(0, 5, 375, 65)) << "exactly the visible gap";
    EXPECT_DOUBLE_EQ(header->bottomView()->alpha(), 1);
    EXPECT_EQ(header->imageViewGif()->frame(), CGRectMake(0, 20, 375, 50));
    EXPECT_EQ(header->imageViewScale()->frame(), CGRectMake(162.5, 70, 50, 667));
    EXPECT_EQ(header->labelDesc()->frame(), CGRectMake(0, 0, 375, 65));
    finger.moveTo({200, 30}, 0.2, 10);  // on up into the content
    EXPECT_GT(list->contentOffset().y, 0);
    EXPECT_DOUBLE_EQ(header->bottomView()->alpha(), 0);
    finger.up();
    advance(3);

    // Kept at least the header's height, and the frames start 10 pt earlier.
    header->appearWithMovePosition = true;
    list->setContentOffset({0, -40});
    EXPECT_EQ(header->bottomView()->frame(), CGRectMake(0, 0, 375, 70));
    list->setContentOffset({0, -90});
    EXPECT_EQ(header->bottomView()->frame(), CGRectMake(0, -20, 375, 90));
    header->setPullingPercent(0.86);
    EXPECT_EQ(shownFrame(header), "load_pull_12");
    header->setPullingPercent(0.7);
    EXPECT_EQ(shownFrame(header), "load_pull_00");
}

TEST_F(ZUVRefreshGifHeaderTest, EndingShowsTheTextFadesItAndOnlyThenLetsTheHeaderGo) {
    auto header = attachWithAllFrames();
    beginHeaderRefresh(*list);
    advance(1);
    header->endRefreshingText("更新内容失败");
    EXPECT_EQ(header->labelDesc()->text(), "更新内容失败");
    EXPECT_DOUBLE_EQ(header->labelDesc()->alpha(), 1);
    advance(0.19);
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    EXPECT_DOUBLE_EQ(header->labelDesc()->alpha(), 1);
    advance(0.02);
    EXPECT_DOUBLE_EQ(header->labelDesc()->alpha(), 0) << "fading";
    EXPECT_EQ(header->state(), RefreshStateRefreshing) << "not before the fade is over";
    EXPECT_EQ(list->contentInset().top, 70);
    advance(0.2);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_EQ(list->contentInset().top, 0);
    advance(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);

    // A null text shows nothing; the system's stop ends the same way.
    beginHeaderRefresh(*list);
    advance(1);
    header->endRefreshingText(std::nullopt);
    EXPECT_EQ(header->labelDesc()->text(), "");
    advance(0.5);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    beginHeaderRefresh(*list);
    advance(1);
    stopRefreshHeader(*list);
    advance(0.3);
    EXPECT_EQ(header->state(), RefreshStateRefreshing);
    advance(0.2);
    EXPECT_EQ(header->state(), RefreshStateIdle);

    // The quick end: idle at once after the delay, the text a moment later.
    header->typeDismiss = 1;
    beginHeaderRefresh(*list);
    advance(1);
    header->endRefreshingText("网络有问题");
    advance(0.21);
    EXPECT_EQ(header->state(), RefreshStateIdle);
    EXPECT_DOUBLE_EQ(header->labelDesc()->alpha(), 1);
    advance(0.35);
    EXPECT_DOUBLE_EQ(header->labelDesc()->alpha(), 0);
}

TEST_F(ZUVRefreshGifHeaderTest, TakenOffWhileRefreshingItGivesTheListItsInsetBackAtOnce) {
    auto header = attachWithAllFrames();
    beginHeaderRefresh(*list);
    advance(1);
    ASSERT_EQ(list->contentInset().top, 70);
    removeHeaderRefresh(*list);  // its end waits for the result text
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(list->contentInset().top, 0);
    advance(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0) << "the content slid back up";
    EXPECT_EQ(header->state(), RefreshStateIdle) << "the delayed end ran on the detached header";
    EXPECT_EQ(list->contentInset().top, 0);
}

TEST_F(ZUVRefreshGifHeaderTest, OnlyTheFramesThatExistAreUsedAndATallFirstFrameMakesATallHeader) {
    images->writeNumbered("load_pull_", 10);
    auto header = configRefreshGifHeaderTargetTitle(*list, recorder, "loadNew", "刷新成功");
    EXPECT_EQ(header->stateImages().at(RefreshStateIdle).size(), 10u);
    EXPECT_EQ(header->stateImages().at(RefreshStateIdle).back()->name(), "load_pull_09");
    EXPECT_EQ(header->stateImages().count(RefreshStateRefreshing), 0u) << "no refresh frames: nothing stored";
    EXPECT_EQ(header->labelDesc()->text(), "刷新成功");

    // A refresh without frames leaves the frame view alone.
    header->setPullingPercent(1.0);
    beginHeaderRefresh(*list);
    EXPECT_FALSE(header->imageViewGif()->isAnimating());
    EXPECT_EQ(shownFrame(header), "load_pull_09");

    std::vector<UIImagePtr> tall(40, UIImage::imageFilledWithColor(UIColor::redColor(), {20, 90}));
    header->setImagesForState(tall, RefreshStateRefreshing);
    EXPECT_DOUBLE_EQ(header->bounds().size.height, 90);
    EXPECT_DOUBLE_EQ(header->stateDurations().at(RefreshStateRefreshing), 4.0) << "0.1 s a frame";
    header->setImagesDuration({}, 2, RefreshStatePulling);
    EXPECT_EQ(header->stateImages().at(RefreshStatePulling).size(), 10u) << "no images change nothing";

    header->setColorBg(UIColor::blueColor());
    EXPECT_TRUE(header->backgroundColor()->isEqual(*UIColor::blueColor()));
    EXPECT_TRUE(header->imageViewGif()->backgroundColor()->isEqual(*UIColor::blueColor()));
}

}  // namespace
