// A list in a reply is cut to what its screen can use before a record is
// made of any item: every result transform, record parser and list reader
// that maps a list from a reply, given one of 100,000 items, keeps a page's
// worth (a carousel's handful) and fills no more records than it keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonRecordCount.h"
#include "QuavelTest.h"
#include "UI/Home/Model/ZUVBangItem.h"
#include "UI/Home/Model/ZUVHomePageModel.h"
#include "UI/Home/Model/ZUVHomeTopicModel.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailController.h"
#include "UI/Wallet/Model/ZUVRechargeListItem.h"

namespace {

using ZUVReplyList::kMostInCarousel;
using ZUVReplyList::kMostPerPage;
using Lengths = std::vector<std::size_t>;

// Must stay far above twice any kept length. A reader that maps every item and cuts afterwards
// returns the right length, and only the count of filled records, about 100,000 here, gives it
// away.
constexpr std::size_t kHugeList = 100000;

// 100,000 copies of `element`.
Json hugeListOf(const Json& element) {
    Json items = Json::array();
    for (std::size_t n = 0; n < kHugeList; ++n) items.push_back(element);
    return items;
}

// 100,000 items, each of which makes a record of every kind the readers
// below make (a roll item's type, a gift's id, a person's uid); no more
// fields, as each reader takes its own copy of the list.
const Json& hugeList() {
    // Built on the first call and then shared by reference, because making 100,000 objects for
    // each reader would be slow. Each inner pair starts with a string, which is why the braces
    // become an object and not an array of arrays.
    static const Json list = hugeListOf({{"type", 2}, {"uid", 1}, {"giftid", 1}});
    return list;
}

Json withData(Json data) { return {{"errcode", 0}, {"data", std::move(data)}}; }

// Runs the transform over the reply.
std::shared_ptr<ZUVResult> transformed(const std::string& transform, Json reply) {
    // The reply and the transform's name have to be in place before runTransform, which works from
    // both. The name must already be registered, which the fixture's SetUp sees to. Callers read
    // the outcome from the data of the returned result.
    auto result = ZUVResult::create();
    result->keepReply(std::move(reply));
    result->selectorAnalysis = transform;
    result->runTransform();
    return result;
}

// Anything that is not a list counts as length 0, so a transform that produced no list shows up as
// a wrong length in the comparison.
std::size_t listLength(const Value& value) { return value.isList() ? value.list().size() : 0; }


// One row of the table. For a transform, the name must be exactly the registered one, as the
// coverage test looks it up; for other readers it only labels a failure. The lengths that read
// returns are compared with kept element by element, so both must give the lists in the same
// order.
struct ListReader {
    std::string name;
    // Reads the huge list from where the reader looks for it; answers the
    // lengths of the lists it made.
    std::function<Lengths(const Json& items)> read;
    // The lengths it must keep.
    Lengths kept;
};

// A transform whose data becomes one list of what `reply` makes of the items.
ListReader listTransform(const std::string& transform, std::function<Json(const Json& items)> reply,
                         std::size_t most) {
    // Captures by value because the closure is stored in the table and runs after this function
    // has returned and its arguments are gone.
    auto read = [transform, reply](const Json& items) {
        return Lengths{listLength(transformed(transform, reply(items))->data)};
    };
    // The inner braces make a vector with the single element most. Parentheses would make a vector
    // of that many zeros instead.
    return {transform, read, {most}};
}

// For transforms whose data is the list itself, with no key around it.
Json asData(const Json& items) { return withData(items); }

// For transforms that look for the list under one key of data. The returned closure holds its own
// copy of the key, so a temporary can be passed in.
std::function<Json(const Json& items)> underKey(std::string key) {
    return [key](const Json& items) { return withData({{key, items}}); };
}

// Builds the whole table anew on each call. It holds only names, closures and expected lengths,
// and no reader runs until read is called, so the coverage test can ask for it just to collect the
// names. A new row needs the reply shape its reader expects: with the wrong key the reader finds
// no list and the row fails with length 0 or no lengths at all.
std::vector<ListReader> listReaders() {
    return {
        // The live page.
        listTransform("changeHotLiveVideoData",
                      [](const Json& items) {
                          // The list sits deeper here than in the other replies: data, then
                          // response, then a second data, then list.
                          return withData({{"response", {{"result", 1}, {"data", {{"list", items}}}}}});
                      },
                      kMostPerPage),
        listTransform("changeHotLiveRollPageData", asData, kMostInCarousel),
        listTransform("changeHotLiveFollowsData", underKey("list"), kMostPerPage),
        listTransform("changeGoldCoinExchangeList", underKey("list"), kMostPerPage),
        // Search.
        {"changeHomeSearchUidData",
         [](const Json& items) {
             // All three lists are huge in the same reply, so leaving any one of them uncut fails
             // the row, even when the other two are cut.
             auto result = transformed("changeHomeSearchUidData", withData({{"yzbUserInfoList", items},
                                                                            {"userInfoList", items},
                                                                            {"videoInfoList", items}}));
             auto found = result->data.objectAs<ZUVHomeSearch>();
             // If no record was made, the empty Lengths differs from the three expected entries.
             // That reports a failure under the reader's name, where going on would dereference
             // null and end the run.
             if (!found) return Lengths{};
             return Lengths{found->yzbUserInfoList.size(), found->userInfoList.size(), found->videoInfoList.size()};
         },
         {kMostPerPage, kMostPerPage, kMostPerPage}},
        listTransform("changeHomeSearchForVideoUidData", asData, kMostPerPage),
        listTransform("changeHomeSearchForUserUidData", asData, kMostPerPage),
        listTransform("changeHomeSearchForYzbLiveUserData", asData, kMostPerPage),
        // Rewards.
        listTransform("handleGetVidepRewardsResult", underKey("rewardList"), kMostPerPage),
        listTransform("handleUserRewardHistory", underKey("list"), kMostPerPage),
        {"ZUVGiftView::updatePrice",
         [](const Json& items) {
             auto panel = ZUVGiftView::create(CGRectMake(0, 0, 375, 236));
             // updatePrice is handed the object that holds giftList directly, without the errcode
             // and data envelope that the transforms get.
             panel->updatePrice({{"giftList", items}});
             return Lengths{panel->giftsArray().size()};
         },
         {kMostPerPage}},
        // The play screen.
        {"changeVideoDetailsData",
         [](const Json& items) {
             // Five lists go into one record. The predefined comments need a huge list of their
             // own because the shared items carry no predefinedComment field. With five pages
             // kept, the fill check below allows ten pages' worth of records plus one.
             auto result = transformed("changeVideoDetailsData",
                                       withData({{"vid", 1},
                                                 {"commentList", items},
                                                 {"hotCommentList", items},
                                                 {"relatedVideos", items},
                                                 {"predefinedComments", hugeListOf({{"predefinedComment", "好"}})},
                                                 {"labels", items}}));
             auto video = result->data.objectAs<ZUVViedoInfo>();
             if (!video) return Lengths{};
             return Lengths{video->commentList.size(), video->hotCommentList.size(), video->relatedVideos.size(),
                            video->preDefineDiscussList.size(), video->labels.size()};
         },
         {kMostPerPage, kMostPerPage, kMostPerPage, kMostPerPage, kMostPerPage}},
        listTransform("changeVideoDetailsMoreData", asData, kMostPerPage),
        listTransform("changeVideoRelsaseCommentData", asData, kMostPerPage),
        // The lottery.
        listTransform("handleAllDuobaoListdata", underKey("list"), kMostPerPage),
        {"handleUserDuobaoListData",
         [](const Json& items) {
             auto result = transformed("handleUserDuobaoListData", withData({{"curList", items}, {"hisList", items}}));
             const auto& lists = result->data.list();
             // The two lists are indexed only when there are exactly two. Any other number gives
             // an empty Lengths, which cannot equal the two expected entries.
             return lists.size() == 2 ? Lengths{listLength(lists[0]), listLength(lists[1])} : Lengths{};
         },
         {kMostPerPage, kMostPerPage}},
        listTransform("handleDuobaoHistoryList", underKey("list"), kMostPerPage),
        listTransform("handleUserWinList", underKey("list"), kMostPerPage),
        {"ZUVSnatchTreasureDetailController::winnersOfList",
         [](const Json& items) { return Lengths{ZUVSnatchTreasureDetailController::winnersOfList(items).size()}; },
         {kMostPerPage}},
        {"ZUVSelectRewardObjectController::rewardPeopleOfList",
         [](const Json& items) { return Lengths{ZUVSelectRewardObjectController::rewardPeopleOfList(items).size()}; },
         {kMostPerPage}},
        // The home tab and the lists tab.
        {"changeHomePageData",
         [](const Json& items) {
             // The only reply here that mixes both limits: RollList and TopicListWithRanking are
             // held to a carousel's handful, TodayRecommend and videoTypesAll to a page.
             auto result = transformed("changeHomePageData", withData({{"RollList", items},
                                                                       {"TopicListWithRanking", items},
                                                                       {"TodayRecommend", items},
                                                                       {"videoTypesAll", items}}));
             auto page = result->data.objectAs<ZUVHomePageModel>();
             if (!page) return Lengths{};
             // The order has to follow the row's expected lengths, the two carousel lists first
             // and the two page lists after them.
             return Lengths{page->RollList.size(), page->TopicListWithRanking.size(), page->TodayRecommend.size(),
                            page->videoTypesAll.size()};
         },
         {kMostInCarousel, kMostInCarousel, kMostPerPage, kMostPerPage}},
        {"changeHomeTopicInfoWithFirstPage",
         [](const Json& items) {
             auto result =
                 transformed("changeHomeTopicInfoWithFirstPage", withData({{"tid", 1}, {"vinfoList", items}}));
             auto topic = result->data.objectAs<ZUVHomeTopicModel>();
             return topic ? Lengths{topic->vinfoList.size()} : Lengths{};
         },
         {kMostPerPage}},
        listTransform("changeHomeSortListUidData", asData, kMostPerPage),
        listTransform("changeHomePageMoreVideoTypeList", asData, kMostPerPage),
        listTransform("changeDataHomePageForAdinfoRollListInTypes", underKey("infoList"), kMostPerPage),
        listTransform("changeRollVideoUrlBatchData", asData, kMostPerPage),
        listTransform("changeData_MoreVideosForType", underKey("vinfoList"), kMostPerPage),
        listTransform("changeHomeTodayRecommendData", asData, kMostPerPage),
        listTransform("changePageTopicVideoListData", asData, kMostPerPage),
        listTransform("changeSomeVideoSortPageVideoListData", asData, kMostPerPage),
        {"ZUVBangItem::itemsFromArray",
         [](const Json& items) { return Lengths{ZUVBangItem::itemsFromArray(items).size()}; },
         {kMostPerPage}},
        // The follow tab and people lists.
        listTransform("changeSelfAttenNextVideoListData", asData, kMostPerPage),
        listTransform("changeVideosForSomeOneUserListData", asData, kMostPerPage),
        listTransform("changeRecommendFollowListData", asData, kMostPerPage),
        listTransform("changeSomeOnePersonListUidData", asData, kMostPerPage),
        // The wallet's lists.
        listTransform("changeRechargeList", asData, kMostPerPage),
        {"ZUVRechargeListItem::itemFromJson",
         [](const Json& items) {
             // itemFromJson reads a single group and not a whole reply, so the huge list goes
             // under the group's mcList with no envelope around it.
             auto group = ZUVRechargeListItem::itemFromJson({{"type", 1}, {"mcList", items}});
             return group ? Lengths{group->mcList.size()} : Lengths{};
         },
         {kMostPerPage}},
        listTransform("changeRechargeRecordData", asData, kMostPerPage),
        // Ads mixed into pages.
        listTransform("changeAdInfoListFromData",
                      [](const Json& items) { return withData({{"adlist", {{"v", items}}}}); }, kMostPerPage),
        listTransform("getDataForAdinfo",
                      [](const Json& items) { return Json{{"errcode", 0}, {"adInfo", items}}; }, kMostPerPage),
        listTransform("getDataForAdinfo_fromData", underKey("adInfo"), kMostPerPage),
    };
}

class ReplyListCutTest : public QuavelTest {
protected:
    void SetUp() override {
        // The base set-up runs first, then the transforms are registered. Without registration the
        // transforms could not be found by name, and an empty list of registered names would let
        // the coverage test pass without checking anything.
        QuavelTest::SetUp();
        registerResultTransforms();
    }
};

TEST_F(ReplyListCutTest, LeadingIsTheFirstElementsOfAnArrayAndNothingOfAnythingElse) {
    const Json list = {1, 2, 3};
    const auto two = ZUVReplyList::leading(list, 2);
    // Stops the test here on a wrong size, since the next lines index into the result.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], 1);
    EXPECT_EQ(two[1], 2);
    // Asking for more than there is gives the three that exist, with no padding and no error.
    EXPECT_EQ(ZUVReplyList::leading(list, 10).size(), 3u);
    // The text has three characters and the object holds a real list, yet both give nothing, as
    // does null: only an array has leading elements.
    for (const Json& other : {Json(nullptr), Json("123"), Json{{"list", list}}})
        EXPECT_TRUE(ZUVReplyList::leading(other, 10).empty()) << other.dump();
}

TEST_F(ReplyListCutTest, EveryListFromAHugeReplyKeepsWhatItsScreenUsesAndMapsNoMore) {
    const Json& items = hugeList();
    for (const ListReader& reader : listReaders()) {
        // The counter belongs to the thread and keeps growing, so only the difference around read
        // counts. This holds as long as a reader maps its items on the calling thread; records
        // filled on another one would go unnoticed.
        const std::uint64_t filledBefore = JsonRecordCount::filledOnThisThread();
        const Lengths lengths = reader.read(items);
        const std::uint64_t filled = JsonRecordCount::filledOnThisThread() - filledBefore;
        EXPECT_EQ(lengths, reader.kept) << reader.name;
        // Sums over all the lists of the row, because the counter cannot tell which list a record
        // was made for. A row that keeps 20 items in total may fill at most 2 * 20 + 1 = 41
        // records.
        std::size_t kept = 0;
        for (std::size_t length : reader.kept) kept += length;
        // A record per item kept, and at most one more made of the same item
        // (an issue's winner beside its issue) and one of the whole reply.
        EXPECT_LE(filled, 2 * kept + 1) << reader.name;
    }
}

TEST_F(ReplyListCutTest, EveryRegisteredTransformThatMapsAListIsCovered) {
    // A transform added later that reads a list belongs in the table above;
    // these make one record that holds no list.
    const std::vector<std::string> withoutAList = {"changeSomeOneUserDetailData"};
    std::vector<std::string> covered;
    // Only the names are taken, so no reader runs in this test.
    for (const ListReader& reader : listReaders()) covered.push_back(reader.name);
    // Checks one direction only: each registered name must be in the table or among the
    // exceptions. Rows for class methods, such as ZUVBangItem::itemsFromArray, are not transforms
    // and need no match.
    for (const std::string& name : ZUVResultTransforms::registeredNames()) {
        const bool listed = std::find(covered.begin(), covered.end(), name) != covered.end() ||
                            std::find(withoutAList.begin(), withoutAList.end(), name) != withoutAList.end();
        // EXPECT lets the loop go on, so one run names every transform that still lacks a row.
        EXPECT_TRUE(listed) << name;
    }
}

}  // namespace
