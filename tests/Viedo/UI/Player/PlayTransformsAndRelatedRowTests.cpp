// The play screen's reply transforms, registered by name, and its related
// videos row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Home/RecommendCellTest.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "DeviceFacts.h"
#include "Finger.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayRelatedRecommendCollectionCell.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

class PlayTransformsTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // The transforms are looked up by name, so they must be registered before a test asks for
        // one.
        registerResultTransforms();
    }

    // A successful reply's result with `data`, after the transform ran.
    static std::shared_ptr<ZUVResult> transformed(const std::string& name, const Json& data) {
        // Takes the path of a real reply: the envelope is kept on the result first, then the named
        // transform turns it into data. A name that finds no transform is passed over without an
        // error, and the result comes back as keepReply left it.
        auto result = ZUVResult::create();
        result->success = true;
        result->keepReply({{"errcode", 0}, {"data", data}});
        if (auto run = ZUVResultTransforms::transformNamed(name)) run(*result);
        return result;
    }

    template <class Record>
    static std::vector<std::shared_ptr<Record>> listOf(const ZUVResult& result) {
        // Gives one record for each entry in the same order, so sizes and indexes can be compared
        // directly with the transformed list.
        std::vector<std::shared_ptr<Record>> records;
        for (const Value& entry : result.data.list()) records.push_back(entry.objectAs<Record>());
        return records;
    }
};

// Each list mixes usable entries with others. Of three comments the string drops out and two
// remain; of four related entries the blocked 666 and the number 5 drop out, leaving 43 and 44. A
// negative price does not exclude a video.
TEST_F(PlayTransformsTest, TheVideoDetailsBuildOneVideoWithItsLists) {
    // The id has to be blocked before the transform runs, since the filtering happens while the
    // lists are built.
    ZUVDataManager::sharedDataManager()->addVideoBlackList(666);
    Json reply = Json::parse(R"({
        "vid": 42, "uid": 7, "price": 20, "playCount": 1200,
        "commentList": [{"cid": 1, "content": "好看"}, "junk", {"cid": 2, "content": "再来"}],
        "hotCommentList": [{"cid": 9, "content": "热评"}],
        "relatedVideos": [{"vid": 43}, {"vid": 666}, 5, {"vid": 44, "price": -5}]
    })");
    auto result = transformed("changeVideoDetailsData", reply);
    auto video = result->data.objectAs<ZUVViedoInfo>();
    ASSERT_TRUE(video);
    EXPECT_EQ(video->vid, 42);
    EXPECT_EQ(video->price, 20);
    ASSERT_EQ(video->commentList.size(), 2u);
    EXPECT_EQ(video->commentList[1]->content, "再来");
    ASSERT_EQ(video->hotCommentList.size(), 1u);
    ASSERT_EQ(video->relatedVideos.size(), 2u);  // the blocked video and the number are left out
    EXPECT_EQ(video->relatedVideos[1]->vid, 44);

    // Only an object is accepted at the top level. Even an array holding the valid reply gives
    // null data, not its first element.
    for (const Json& wrong : {Json::array({reply}), Json("text"), Json(nullptr), Json(3)})
        EXPECT_TRUE(transformed("changeVideoDetailsData", wrong)->data.isNull()) << wrong.dump();
}

// The ids 3 and 1 come back in that order, which shows that the reply's order is kept and not
// sorted. The null, the string and the blocked 666 between them leave no gaps.
TEST_F(PlayTransformsTest, TheListTransformsKeepOrderSkipWhatMapsToNothingAndRefuseObjects) {
    ZUVDataManager::sharedDataManager()->addVideoBlackList(666);
    auto videos = transformed("changeVideoDetailsMoreData",
                              Json::parse(R"([{"vid": 3}, null, {"vid": 666}, "x", {"vid": 1}])"));
    ASSERT_TRUE(videos->data.isList());
    auto videoList = listOf<ZUVViedoInfo>(*videos);
    ASSERT_EQ(videoList.size(), 2u);
    EXPECT_EQ(videoList[0]->vid, 3);
    EXPECT_EQ(videoList[1]->vid, 1);

    auto comments = transformed("changeVideoRelsaseCommentData",
                                Json::parse(R"([{"cid": 5, "content": "一"}, [1], {"cid": 6, "content": "二"}])"));
    ASSERT_TRUE(comments->data.isList());
    auto commentList = listOf<ZUVViedoDiscuss>(*comments);
    ASSERT_EQ(commentList.size(), 2u);
    EXPECT_EQ(commentList[0]->cid, 5);
    EXPECT_EQ(commentList[1]->content, "二");

    // An empty array and a wrong shape must stay distinguishable: the first gives an empty list,
    // the second gives null.
    for (const char* name : {"changeVideoDetailsMoreData", "changeVideoRelsaseCommentData"}) {
        SCOPED_TRACE(name);
        auto empty = transformed(name, Json::array());
        ASSERT_TRUE(empty->data.isList());
        EXPECT_TRUE(empty->data.list().empty());
        for (const Json& wrong : {Json::parse(R"({"vid": 1})"), Json("text"), Json(nullptr)})
            EXPECT_TRUE(transformed(name, wrong)->data.isNull()) << wrong.dump();
    }

    // A comment page of another shape clears what the result held.
    auto result = ZUVResult::create();
    // Run directly on a prepared result, because transformed() starts from a fresh one, where null
    // data could also mean that nothing was ever set. The old value "before" proves that the
    // transform clears it.
    result->setDataOriginal(Json::object());
    result->data = Value("before");
    ZUVResultTransforms::transformNamed("changeVideoRelsaseCommentData")(*result);
    EXPECT_TRUE(result->data.isNull());
}

class PlayRelatedRowTest : public RecommendCellTest {
protected:
    // The play count is the same for each video, so the cards' labels can all be checked against
    // one formatted number.
    static std::shared_ptr<ZUVViedoInfo> video(int64_t vid, int64_t price, const std::string& desc = "") {
        auto info = ZUVViedoInfo::create();
        info->vid = vid;
        info->price = price;
        info->des = desc;
        info->playCount = 12345;
        return info;
    }

    std::shared_ptr<ZUVPlayRelatedRecommendCell> showRow(const std::vector<std::shared_ptr<ZUVViedoInfo>>& infos) {
        // Made without a table view, filled with its videos and only then shown, in a frame of the
        // row's own computed height.
        auto row = ZUVBaseCell::cellFromTableView<ZUVPlayRelatedRecommendCell>(nullptr);
        row->setInfos(infos);
        show(row, CGRectMake(0, 0, 375, ZUVPlayRelatedRecommendCell::heightRelated()));
        return row;
    }

    // Null when there is no cell at that index or it is of another class, so callers assert it
    // before using it.
    std::shared_ptr<ZUVPlayRelatedRecommendCollectionCell> item(const std::shared_ptr<ZUVPlayRelatedRecommendCell>& row,
                                                                int64_t index) {
        return std::dynamic_pointer_cast<ZUVPlayRelatedRecommendCollectionCell>(
            row->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }
};

TEST_F(PlayRelatedRowTest, TheRowHeightFollowsTheScreenWidth) {
    for (double width : {320.0, 375.0, 414.0}) {
        useScreen(width, 667);
        // The side scales from 150 points on a 375 wide screen: 320 gives 128, and 414 gives
        // 165.6. The fixed parts, 30 and 52, do not scale, so the row is 210 high at 320 and 232
        // at 375.
        double side = width * 150 / 375;
        EXPECT_DOUBLE_EQ(ZUVPlayRelatedRecommendCell::itemWidth(), side) << width;
        EXPECT_DOUBLE_EQ(ZUVPlayRelatedRecommendCell::heightRelated(), side + 30 + 52) << width;
    }
}

TEST_F(PlayRelatedRowTest, CardsShowTheCoinBadgeForPaidAndBoughtVideosAndTapsReachTheBlock) {
    // One video for each kind of price: 0 is free and hides the badge, while 20 (paid) and -5
    // (bought) both show it.
    auto row = showRow({video(1, 0), video(2, 20), video(3, -5)});
    EXPECT_EQ(row->labelTitle()->text(), "相关推荐");
    ASSERT_EQ(row->collectionView()->numberOfItemsInSection(0), 3);
    std::vector<bool> badgeHidden;
    for (int64_t i = 0; i < 3; ++i) {
        auto card = item(row, i);
        ASSERT_TRUE(card) << i;
        badgeHidden.push_back(card->imageViewPivraBi()->isHidden());
        EXPECT_EQ(card->labelNumberPlay()->text(), ZUVCommonDefine::stringForPlayCountSimple(12345));
    }
    EXPECT_EQ(badgeHidden, (std::vector<bool>{true, false, false}));

    // The first card sits 10 points in, below the title; its cover is square.
    auto first = item(row, 0);
    // Converted to the row's content view, because the cover's own frame says nothing about where
    // its card sits in the strip.
    CGRect cover = first->imageViewVideo()->convertRectToView(first->imageViewVideo()->bounds(), row->contentView());
    double side = ZUVPlayRelatedRecommendCell::itemWidth();
    EXPECT_NEAR(cover.origin.x, 10, 0.01);
    EXPECT_NEAR(cover.origin.y, 30, 0.01);
    EXPECT_NEAR(cover.size.width, side, 0.01);
    EXPECT_NEAR(cover.size.height, side, 0.01);

    // Anything but a video leaves the card as it was.
    first->setInfo(ZUVViedoDiscuss::create());
    EXPECT_EQ(first->info()->vid, 1);

    // Collecting the ids checks the number of taps as well as the target: a block that never ran,
    // or ran twice, would not equal {2}.
    std::vector<int64_t> tapped;
    row->setBlockSelectVideo([&](const std::shared_ptr<ZUVViedoInfo>& info, NSIndexPath indexPath) {
        tapped.push_back(info->vid);
        // Item 1 is the card tapped below, so the index path has to agree with the video handed
        // over.
        EXPECT_EQ(indexPath.item(), 1);
    });
    Finger finger;
    finger.tap(item(row, 1));
    EXPECT_EQ(tapped, (std::vector<int64_t>{2}));
}

TEST_F(PlayRelatedRowTest, TheDescriptionTakesOneLineOrTwo) {
    // The expected heights are derived from the line height of a 12 point system font, not from
    // fixed numbers, so they follow the font's own metrics.
    auto font = MakeSystemFont(12);
    double line = font->lineHeight();
    // The first text is padded with spaces and a newline, which must be trimmed before measuring,
    // or the card would show more than the one character. The second, 200 letters without a break,
    // is far too long for two lines and so reaches the limit.
    auto row = showRow({video(1, 0, "  短  \n"), video(2, 0, std::string(200, 'w'))});
    auto shortCard = item(row, 0);
    auto longCard = item(row, 1);
    ASSERT_TRUE(shortCard && longCard);
    EXPECT_EQ(shortCard->labelDesc()->text(), "短");
    EXPECT_NEAR(shortCard->labelDesc()->frame().size.height, line, 0.01);
    // Two lines plus 3 points of spacing between them: a line height of 14 would give 31. The rest
    // of the text adds no height.
    EXPECT_NEAR(longCard->labelDesc()->frame().size.height, 2 * line + 3, 0.01);
    EXPECT_EQ(longCard->labelDesc()->numberOfLines(), 2);
}

TEST_F(PlayRelatedRowTest, AnEmptyListKeepsTheTitleOverAnEmptyStrip) {
    // No videos is valid input: the row is still built and laid out, and only the strip under the
    // title has nothing in it.
    auto row = showRow({});
    EXPECT_EQ(row->labelTitle()->text(), "相关推荐");
    EXPECT_FALSE(row->labelTitle()->isHidden());
    EXPECT_EQ(row->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(row->collectionView()->visibleCells().empty());
}

}  // namespace
