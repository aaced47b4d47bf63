// The followed-anchors strip: how many avatars fit, where the row sits on a
// 375- and a 320-point screen, and the ring by live status.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuavelTest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Views/ZUVLiveHeaderFollowView.h"
#include "UIImage.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// Tests here change the main screen's width, which is shared by the whole process, so TearDown
// puts back 375 points for the tests that follow.
class LiveHeaderFollowViewTest : public QuavelTest {
protected:
    void TearDown() override {
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        QuavelTest::TearDown();
    }

    // Ids count up from 880001 in list order, so avatars kept by the strip can be compared with
    // those given.
    static std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> anchors(const std::vector<int32_t>& statuses) {
        std::vector<std::shared_ptr<ZUVLiveFollowsInfo>> list;
        for (std::size_t index = 0; index < statuses.size(); ++index) {
            auto anchor = ZUVLiveFollowsInfo::create();
            anchor->memberid = std::to_string(880001 + index);
            anchor->statusLive = statuses[index];
            list.push_back(anchor);
        }
        return list;
    }

    // The strip as the live header shows it, on a screen `width` wide.
    std::shared_ptr<ZUVLiveHeaderFollowView> strip(double width) {
        // The screen is set before the strip is created, so that any size the strip takes from it
        // fits the window. The window is kept in a member because it holds the strip in the view
        // tree after this method returns.
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, width, 667));
        window = UIWindow::create(CGRectMake(0, 0, width, 667));
        auto view = ZUVLiveHeaderFollowView::create(CGRectMake(0, 0, width, 65));
        window->addSubview(view);
        return view;
    }

    static std::vector<std::shared_ptr<UICollectionViewLiveFollowCell>> shownCells(
        const std::shared_ptr<ZUVLiveHeaderFollowView>& view) {
        // The strip is laid out first, as that gives the row its frame, and then the row itself.
        // As in UIKit, a cell can be fetched only once it has been laid out.
        view->layoutIfNeeded();
        view->collectionView()->layoutIfNeeded();
        std::vector<std::shared_ptr<UICollectionViewLiveFollowCell>> cells;
        for (int64_t item = 0; item < view->collectionView()->numberOfItemsInSection(0); ++item)
            cells.push_back(std::dynamic_pointer_cast<UICollectionViewLiveFollowCell>(
                view->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0))));
        return cells;
    }

    // An empty string stands for no image, so a failed comparison prints a name instead of reading
    // through a null pointer.
    static std::string imageName(const std::shared_ptr<UIImageView>& view) {
        return view->image() ? view->image()->name() : "";
    }

    std::shared_ptr<UIWindow> window;
};

TEST_F(LiveHeaderFollowViewTest, TheRowEndsBeforeTheArrowWithAsManyAvatarsAsFit) {
    struct Case {
        double screen;
        std::size_t given;
        std::size_t shown;
        double width;
        double left;
    };
    // Avatars are 46 wide with 10 between them, so n of them take 56n - 10: five give 270 and four
    // give 214. The row ends 21 points before the screen's right edge: 84 + 270 = 354 on 375, and
    // 85 + 214 = 299 on 320. With no anchors the row has no width and sits at 354.
    for (const Case& c : {Case{375, 7, 5, 270, 84}, Case{320, 7, 4, 214, 85}, Case{320, 3, 3, 158, 141},
                          Case{375, 1, 1, 46, 308}, Case{375, 0, 0, 0, 354}}) {
        auto view = strip(c.screen);
        auto given = anchors(std::vector<int32_t>(c.given, 10));
        view->setArrayFollowerInfos(given);
        // Stops the case if the count is wrong, because the loop below indexes the strip's list up
        // to the expected number.
        ASSERT_EQ(view->arrayFollowerInfos().size(), c.shown) << c.screen << " " << c.given;
        for (std::size_t index = 0; index < c.shown; ++index)
            EXPECT_EQ(view->arrayFollowerInfos()[index], given[index]) << "the first ones, in order";
        const CGRect row = view->collectionView()->frame();
        EXPECT_DOUBLE_EQ(row.size.width, c.width) << c.screen << " " << c.given;
        EXPECT_DOUBLE_EQ(row.origin.x, c.left);
        // The 46-point row is centred in the 65-point strip: (65 - 46) / 2 = 9.5.
        EXPECT_DOUBLE_EQ(row.origin.y, 9.5);
        EXPECT_DOUBLE_EQ(row.size.height, 46);
        auto cells = shownCells(view);
        EXPECT_EQ(cells.size(), c.shown);
        // The distance between neighbours needs two cells, and the last two cases have one and
        // none.
        if (c.shown > 1) {
            EXPECT_DOUBLE_EQ(cells[1]->frame().origin.x - cells[0]->frame().origin.x, 56);
        }
    }
}

TEST_F(LiveHeaderFollowViewTest, AnAvatarIsRingedOnAirAndInReplayOnly) {
    auto view = strip(375);
    // Status 10 gets the live ring and 11 the replay ring, while 0 and 12 get none. Four avatars
    // fit on this screen, so no case is cut off.
    view->setArrayFollowerInfos(anchors({10, 11, 0, 12}));
    auto cells = shownCells(view);
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_FALSE(cells[0]->imageViewCorner()->isHidden());
    EXPECT_EQ(imageName(cells[0]->imageViewCorner()), "icon_live_corner");
    EXPECT_FALSE(cells[1]->imageViewCorner()->isHidden());
    EXPECT_EQ(imageName(cells[1]->imageViewCorner()), "icon_liveback_corner");
    EXPECT_TRUE(cells[2]->imageViewCorner()->isHidden());
    EXPECT_TRUE(cells[3]->imageViewCorner()->isHidden());
    EXPECT_EQ(imageName(cells[2]->imageView()), "placeholder_viedo") << "no avatar address";

    // The caption, the arrow and the row stay clear of each other.
    view->layoutIfNeeded();
    EXPECT_EQ(view->labelCaption()->text(), "关注");
    // The caption has to end by 190, while the row of four starts at 140 + 214 - 214 = 140 at the
    // earliest.
    EXPECT_LE(CGRectGetMaxX(view->labelCaption()->frame()), 375 - 185);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(view->imageViewArrow()->frame()), 375 - 6);
    // The row may touch the arrow but not run under it. The arrow's right edge is fixed at 369.
    EXPECT_LE(CGRectGetMaxX(view->collectionView()->frame()), view->imageViewArrow()->frame().origin.x);
}

}  // namespace
