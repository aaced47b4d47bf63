// A table of feed rows wired as owning lists wire them: controls carry
// their row's index path, taps reach the row at that path, a failure
// redraws that row, and favour and follow ask for sign-in first.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Common/Helpers/NSObject+prama.h"
#include "Common/PopView/ZUVPopTool.h"
#include "FeedRowTest.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Feed/ZUVFollowViedoTable.h"
#include "UI/Feed/ZUVViedoActionView.h"
#include "UI/Player/Foot/ZUVButtonView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "../Share/SharePanelTaps.h"
#include "UI/Share/ZUVShareView.h"

namespace {

// Puts three rows in a window, works them through their own buttons, then reads the records, the
// row's views and the requests that went out. A tap changes the record and the row at once while
// the reply arrives only with runUntilIdle(), so a test can look at the row both before and after
// a refusal. SetUp() fills and lays out the table before a row is asked for.
class FollowViedoTableTest : public FeedRowTest {
protected:
    void SetUp() override {
        // Runs first because the window used below is not made here.
        FeedRowTest::SetUp();
        videos = {makeVideo(11), makeVideo(12), makeVideo(13)};
        videos[2]->uid = kViewer;  // the viewer's own video
        table = ZUVFollowViedoTable::create();
        table->setBlockSelectVideo([this](const std::shared_ptr<ZUVViedoInfo>& shown) { selected = shown; });
        // Tall enough to have all three rows in view at once, so rowAt(2) finds a cell without
        // scrolling.
        table->tableView()->setFrame(CGRectMake(0, 0, 375, 2000));
        window->addSubview(table->tableView());
        table->setVideos(videos);
        window->layoutIfNeeded();
    }

    void TearDown() override {
        // The view leaves the window while the table still exists. The table, whose block points
        // back into this fixture, then goes before the base is torn down.
        table->tableView()->removeFromSuperview();
        table.reset();
        FeedRowTest::TearDown();
    }

    // Null for a row that has no cell at the moment, as can happen once the table is scrolled; the
    // reuse test checks for it.
    std::shared_ptr<ZUVFollowViedoCell> rowAt(int64_t index) const {
        return table->rowAt(NSIndexPath::indexPathForRow(index, 0));
    }

    std::vector<std::shared_ptr<ZUVViedoInfo>> videos;
    std::shared_ptr<ZUVFollowViedoTable> table;
    std::shared_ptr<ZUVViedoInfo> selected;
};

TEST_F(FollowViedoTableTest, RowsShowTheirVideosAtTheHeightTheyNeed) {
    ASSERT_TRUE(rowAt(2));
    for (int64_t i = 0; i < 3; ++i) EXPECT_EQ(rowAt(i)->item(), videos[static_cast<std::size_t>(i)]);
    const double cover = 375.0 * 9 / 16;
    // Without description text a row is its fixed part plus a 16:9 cover. At width 375 the cover
    // is 210.9375 high, so row 1 starts at kFixedHeight + 210.9375.
    double emptyDescription = ZUVFollowViedoCell::kFixedHeight + cover;
    EXPECT_DOUBLE_EQ(table->contentHeight(), 3 * emptyDescription);
    EXPECT_DOUBLE_EQ(rowAt(1)->frame().origin.y, emptyDescription);
    // Follow buttons by the viewer: none on the viewer's own video.
    EXPECT_FALSE(rowAt(0)->infoPersonView()->buttonFollow()->isHidden());
    EXPECT_TRUE(rowAt(2)->infoPersonView()->buttonFollow()->isHidden());
    EXPECT_TRUE(rowAt(2)->infoPersonView()->buttonCareCancle()->isHidden());
}

TEST_F(FollowViedoTableTest, TapsReachTheRowOfTheirIndexPath) {
    rowAt(1)->buttonPlay()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(selected, videos[1]);

    answer("LikeVideo", kRefused);
    // The same button is read before and after the refusal: the count goes from 0 to 1 with the
    // tap and back to 0 with the reply. The redraw therefore has to refill the views already on
    // screen.
    auto love = rowAt(1)->viewActions()->buttonNumberLove();
    love->buttonClick()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(videos[1]->likeFlag);
    EXPECT_EQ(love->label()->text(), "1");
    runUntilIdle();
    // The failure redraws that row from its record: the count, not the word.
    EXPECT_FALSE(videos[1]->likeFlag);
    EXPECT_EQ(love->label()->text(), "0");
    EXPECT_FALSE(videos[0]->likeIng || videos[0]->likeFlag);
    EXPECT_EQ(sentTo("LikeVideo").size(), 1u);
    EXPECT_NE(sentTo("LikeVideo")[0].query.find("vid=12"), std::string::npos);

    // No panel may be open beforehand, or the one found below could not be put down to this tap.
    ASSERT_FALSE(SharePanelTaps::shownPanel());
    rowAt(0)->viewActions()->buttonShare()->buttonClick()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(SharePanelTaps::shownPanel());
    EXPECT_EQ(SharePanelTaps::shownPanel()->arrayEvents(), std::vector<ZUVShareType>{ZUVShareTypeCopyLink});
}

TEST_F(FollowViedoTableTest, FavourAndFollowAskForSignInFirstThenRedrawTheirRowOnFailure) {
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    auto strip = rowAt(0)->infoPersonView();
    strip->buttonFollow()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    strip->viewCollection()->clickView();
    runUntilIdle();
    EXPECT_TRUE(sentTo("FollowUser").empty());
    EXPECT_TRUE(sentTo("VideoFavor").empty());
    EXPECT_EQ(videos[0]->userRelation, 0);
    EXPECT_FALSE(videos[0]->favorFlag);
    bool cardShown = false;
    // The container can be null when nothing has been popped up; cardShown then stays false and
    // the check below fails without a crash.
    if (auto container = ZUVPopTool::shareInstance()->containerView())
        for (const auto& view : container->subviews())
            cardShown = cardShown || std::dynamic_pointer_cast<ZUVLoginRegisterView>(view) != nullptr;
    EXPECT_TRUE(cardShown);
    ZUVPopTool::shareInstance()->dismissWithBlock(nullptr);
    advance(1);

    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    answer("FollowUser", kRefused);
    answer("VideoFavor", kRefused);
    strip->buttonFollow()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    strip->viewCollection()->clickView();
    // Read before the refusals arrive: both controls already show the new state, and the checks
    // after runUntilIdle() see it taken back.
    EXPECT_FALSE(strip->buttonCareCancle()->isHidden());
    EXPECT_TRUE(strip->viewCollection()->videoCollectionEnabled());
    runUntilIdle();
    // One request each although both controls were tapped twice: the taps made while signed out
    // were dropped, not kept and sent after sign-in.
    EXPECT_EQ(sentTo("FollowUser").size(), 1u);
    EXPECT_EQ(sentTo("VideoFavor").size(), 1u);
    EXPECT_FALSE(strip->buttonFollow()->isHidden());
    EXPECT_TRUE(strip->buttonCareCancle()->isHidden());
    EXPECT_FALSE(strip->viewCollection()->videoCollectionEnabled());
}

TEST_F(FollowViedoTableTest, ControlsCarryTheirRowsIndexPath) {
    auto row = rowAt(2);
    Value parameter = NSObject_prama::parameter(*row->viewActions()->rewardButton());
    ASSERT_TRUE(parameter.isJson());
    EXPECT_EQ(parameter.json(), Json({{"section", 0}, {"row", 2}}));
    EXPECT_EQ(NSObject_prama::parameter(*row->infoPersonView()->viewCollection()).json(),
              Json({{"section", 0}, {"row", 2}}));
}

TEST_F(FollowViedoTableTest, ReusedRowsKeepThePlayCountAtItsTextsWidthBesideTheToggle) {
    for (std::size_t i = 0; i < videos.size(); ++i) videos[i]->playCount = 86700 - static_cast<int64_t>(i) * 1000;
    table->tableView()->setFrame(CGRectMake(0, 0, 375, 667));
    table->setVideos(videos);
    // Scrolled away and back, each row is laid out again in a reused cell.
    for (double offset : {0.0, 500.0, 0.0, 900.0, 0.0}) {
        table->tableView()->setContentOffset(CGPointMake(0, offset));
        window->layoutIfNeeded();
        window->layoutIfNeeded();
        for (int64_t index = 0; index < 3; ++index) {
            auto row = rowAt(index);
            if (!row) continue;
            auto strip = row->infoPersonView();
            CGRect count = strip->labelNumberPlay()->frame();
            EXPECT_DOUBLE_EQ(count.size.width, strip->labelNumberPlay()->intrinsicContentSize().width)
                << "at " << offset << ", row " << index;
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(count), strip->viewCollection()->frame().origin.x);
            // From left to right the strip holds the time, a gap of 10, the count and the toggle,
            // with no gap between the last two. A count of the wrong width would break this chain.
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(strip->labelTime()->frame()), count.origin.x - 10);
        }
    }
}

}  // namespace
