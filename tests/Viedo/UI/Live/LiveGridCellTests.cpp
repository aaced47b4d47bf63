// The live grid's cell: its sizes on a 375-point screen, heights measured
// once per room, the badge by status, and following with its in-flight
// guard, its rollback and a reply that comes after the cell moved on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Views/ZUVCollectionLiveCell.h"
#include "UIScreen.h"
#include "URLError.h"

namespace {

// The id comes back as "myuid" in the follow request's body, so the viewer who was signed in can
// be told from the anchor being followed.
constexpr int64_t kGridViewer = 4242;

// Signs a viewer in on a 375-point screen before a test starts, since the cell's follow request
// carries that viewer's id and token. Rooms are built from JSON entries as the server would send
// them, and the answers come from stubs whose delay a test can set.
class LiveGridCellTest : public LoginServiceTestFixture {
protected:
    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        // heightCellForItem takes no width, so the screen has to be set before anything is
        // measured. The cover of 178.5 expected below is half of what 18 points of spacing leave:
        // (375 - 18) / 2.
        UIScreen::mainScreen()->setBounds(CGRectMake(0, 0, 375, 667));
        ZUVLoginToken::setLoginToken("tok-4242", kGridViewer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        auto myself = ZUVPersonInfo::create();
        myself->uid = kGridViewer;
        ZUVPersonInfo::setMyself(myself);
    }

    static std::shared_ptr<ZUVLiveInfo> room(const Json& entry) { return ZUVLiveInfo::recordFromDictionary(entry); }

    // Picks the recorded requests by path and parses their bodies with exceptions off. A request
    // without a body counts as JSON null and a malformed one as a discarded value, so it still
    // adds to the number of requests.
    std::vector<Json> bodiesTo(const std::string& key) const {
        std::vector<Json> bodies;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key)
                bodies.push_back(Json::parse(request.body.readAll().value_or("null"), nullptr, false));
        return bodies;
    }

    // Measured with the helper and a 12-point font instead of written as a number, so the expected
    // heights follow the metrics of whatever font the platform gives.
    static double lineHeight() { return NSString_Extension::sizeWithFont("直播", MakeSystemFont(12)).height; }
};

TEST_F(LiveGridCellTest, ASquareCoverAndAtMostTwoLinesOfDescriptionMeasuredOnce) {
    auto shortOne = room({{"title", "晚间手工"}, {"memberid", 880001}});
    auto longOne = room({{"title", "一起做手工吧，今晚有新的作品，欢迎大家来看看，还有很多很多别的，三行也放不下"},
                         {"memberid", 880002}});
    const double oneLine = ZUVCollectionLiveCell::heightCellForItem(shortOne);
    const double twoLines = ZUVCollectionLiveCell::heightCellForItem(longOne);
    // heightCellForItem leaves its measurements on the record, which is why they can be read here
    // after the two calls.
    EXPECT_DOUBLE_EQ(shortOne->heightRealForImage, 178.5);
    EXPECT_DOUBLE_EQ(shortOne->heightRealForDesc, lineHeight() + 0.5);
    // Two lines of text with 2 points between them, plus the same 0.5 that a single line gets. The
    // title is long enough for a third line, so this is the cap.
    EXPECT_DOUBLE_EQ(longOne->heightRealForDesc, 2 * lineHeight() + 2 + 0.5);
    // The fixed parts add up to 216.5 (178.5 + 20 + 8 + 10); the description's height is the one
    // part that differs between these two rooms.
    EXPECT_DOUBLE_EQ(oneLine, 178.5 + 20 + 8 + shortOne->heightRealForDesc + 10);
    // The fixed parts and the 0.5 cancel out, leaving the second line and the gap above it.
    EXPECT_DOUBLE_EQ(twoLines - oneLine, lineHeight() + 2);

    // Kept on the record: later text changes nothing.
    shortOne->title = longOne->title;
    EXPECT_DOUBLE_EQ(ZUVCollectionLiveCell::heightCellForItem(shortOne), oneLine);

    // The frame is as tall as the height just computed for the long room, so the layout checks
    // show that measuring and laying out agree.
    auto cell = ZUVCollectionLiveCell::create(CGRectMake(0, 0, 178.5, twoLines));
    cell->setItem(longOne);
    cell->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(cell->imageView()->frame().size.height, 178.5);
    EXPECT_DOUBLE_EQ(cell->labelDesc()->frame().size.width, 158.5) << "wrapped 10 in from each side";
    EXPECT_DOUBLE_EQ(cell->labelDesc()->frame().size.height, longOne->heightRealForDesc);
    // The icon starts at 168.5 and so overlaps the bottom 10 points of the cover, while the number
    // label starts right where the cover ends.
    EXPECT_DOUBLE_EQ(cell->imageViewIcon()->frame().origin.y, 178.5 - 10);
    EXPECT_DOUBLE_EQ(cell->labelNumber()->frame().origin.y, 178.5);
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->labelNumber()->frame()), 178.5 - 5);
    // The number's icon ends exactly where the label begins. The label's right edge is fixed at
    // 173.5, so a wider number pushes the icon to the left.
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(cell->imageViewNumberIcon()->frame()), cell->labelNumber()->frame().origin.x);
}

TEST_F(LiveGridCellTest, TheBadgeSaysLiveOnlyForStatusTenAndFollowsTheFollowedFlag) {
    struct Case {
        Json status;
        const char* text;
        uint32_t colour;
    };
    auto cell = ZUVCollectionLiveCell::create(CGRectMake(0, 0, 178.5, 240));
    EXPECT_TRUE(cell->labelLiveHasFollow()->isHidden()) << "a new cell starts as not followed";
    // Status 10 counts as live whether it comes as a number or as text. Another number, or text
    // that is no number, falls back to the replay badge.
    for (const Case& c : {Case{10, "直播", 0xE6453C}, Case{"10", "直播", 0xE6453C}, Case{11, "回放", 0x272729},
                          Case{0, "回放", 0x272729}, Case{"on air", "回放", 0x272729}}) {
        // The followed flag is tied to the replay colour, so one reused cell goes from not
        // followed to followed between the second and third case. A badge left over from the room
        // before would show up here.
        cell->setItem(room({{"memberid", "880001"}, {"status", c.status}, {"isfocus", c.colour == 0x272729}}));
        EXPECT_EQ(cell->labelLive()->text(), c.text) << c.status.dump();
        EXPECT_EQ(UIColor_Extend::hex(*cell->labelLive()->backgroundColor()), c.colour);
        const bool followed = c.colour == 0x272729;
        EXPECT_EQ(cell->labelLiveHasFollow()->isHidden(), !followed);
        EXPECT_EQ(cell->labelLiveFollow()->isHidden(), followed);
        EXPECT_EQ(cell->imageViewLiveFollow()->isHidden(), followed);
        EXPECT_FALSE(cell->bgViewLiveFollow()->isHidden());
    }

    // Anything but a room leaves the cell as it was.
    auto shown = cell->item();
    // Neither null nor a record of another type may replace the room, so the cell must check the
    // type before it takes an item.
    cell->setItem(nullptr);
    cell->setItem(ZUVLiveFollowsInfo::create());
    EXPECT_EQ(cell->item(), shown);

    // An anchor id the server could not be asked about gives no badge to tap.
    for (const Json& memberid : {Json(1.5), Json(-880001), Json("123456789012345678901234567890"), Json("abc")}) {
        // The ids are a fraction, a negative number, one with 30 digits that overflows 64 bits,
        // and plain letters. None of them gives a positive integer to send.
        cell->setItem(room({{"memberid", memberid}, {"status", 10}}));
        EXPECT_TRUE(cell->bgViewLiveFollow()->isHidden()) << memberid.dump();
        EXPECT_TRUE(cell->buttonFollow()->isHidden());
        // Calling the method directly goes round the hidden button, so the id has to be checked
        // here too. The flag must stay false because no reply would come to settle it.
        cell->changeFollowStatus(nullptr);
        EXPECT_FALSE(cell->item()->isfocus);
    }
    // Pending work is run first, otherwise a request still waiting to be sent would be missed by
    // the check for none.
    runUntilIdle();
    EXPECT_TRUE(bodiesTo("YzbFollowUser").empty());
}

TEST_F(LiveGridCellTest, AFollowShowsAtOnceWaitsForItsReplyAndKeepsTheServersAnswer) {
    auto cell = ZUVCollectionLiveCell::create(CGRectMake(0, 0, 178.5, 240));
    // The room has a null "desc" and no avatar. Both are expected as empty strings in the request,
    // not as null or a missing key.
    auto shown = room({{"memberid", "880001"}, {"status", 10}, {"nickname", "小鹿"}, {"desc", nullptr}});
    cell->setItem(shown);
    StubbedReply later = StubbedReply::json({{"errcode", 0}, {"data", Json::object()}});
    // The delay keeps the first request open while the second tap is made; the clock then moves 2
    // seconds to get past it.
    later.delay = 1;
    answer("YzbFollowUser", later);
    int redraws = 0;
    cell->changeFollowStatus([&] { ++redraws; });
    EXPECT_TRUE(shown->isfocus);
    EXPECT_TRUE(shown->followIng);
    EXPECT_FALSE(cell->labelLiveHasFollow()->isHidden()) << "the new state shows before the answer";
    // While followIng is set, a tap changes nothing and sends nothing. It shows a toast that names
    // the request already running.
    cell->changeFollowStatus([&] { ++redraws; });
    EXPECT_EQ(toast(), "关注中...");
    advance(2);

    auto bodies = bodiesTo("YzbFollowUser");
    ASSERT_EQ(bodies.size(), 1u) << "one request for two taps";
    // The room was given its id as text, but the request carries a number.
    EXPECT_EQ(bodies[0]["memberid"], 880001);
    EXPECT_EQ(bodies[0]["myuid"], kGridViewer);
    EXPECT_EQ(bodies[0]["token"], "tok-4242");
    EXPECT_EQ(bodies[0]["nickname"], "小鹿");
    EXPECT_EQ(bodies[0]["avatar"], "");
    EXPECT_EQ(bodies[0]["desc"], "");
    EXPECT_TRUE(shown->isfocus);
    EXPECT_FALSE(shown->followIng);
    // A confirmed follow needs no redraw, because the cell has shown the new state since the tap.
    // The block is kept for a rollback.
    EXPECT_EQ(redraws, 0);
    EXPECT_EQ(toast(), "已关注");

    // Unfollowing while a refusal is on its way: the second tap names the unfollow.
    StubbedReply refused = StubbedReply::json({{"errcode", -1}, {"errmsg", "no"}});
    refused.delay = 1;
    answer("YzbUnFollowUser", refused);
    // The page's block redraws the cell from the record.
    auto redraw = [&] {
        ++redraws;
        cell->resetStatusShowForFollow();
    };
    // The room is followed by now, so the same call sends an unfollow: the direction comes from
    // the record's flag at the time of the tap.
    cell->changeFollowStatus(redraw);
    EXPECT_FALSE(shown->isfocus);
    EXPECT_FALSE(cell->labelLiveFollow()->isHidden());
    cell->changeFollowStatus(redraw);
    EXPECT_EQ(toast(), "取消关注中...");
    advance(2);
    EXPECT_EQ(bodiesTo("YzbUnFollowUser").size(), 1u);
    EXPECT_TRUE(shown->isfocus) << "restored";
    EXPECT_FALSE(shown->followIng);
    // The one call comes from the rollback. The tap turned away while the request ran does not run
    // its block, neither at once nor later.
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(cell->labelLiveHasFollow()->isHidden());
    EXPECT_EQ(toast(), "取消关注失败");
}

// The request belongs to the room it was sent for, not to the cell. The room's flags are restored
// even if the cell shows another room or no longer exists, otherwise followIng would stay set and
// block later taps.
TEST_F(LiveGridCellTest, AReplyEndsTheRequestOfItsOwnRoomWhenTheCellMovedOnOrWent) {
    auto cell = ZUVCollectionLiveCell::create(CGRectMake(0, 0, 178.5, 240));
    auto first = room({{"memberid", "880001"}, {"status", 10}});
    auto second = room({{"memberid", "880002"}, {"status", 11}, {"isfocus", 1}});
    answer("YzbFollowUser", StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    cell->setItem(first);
    int redraws = 0;
    cell->changeFollowStatus([&] { ++redraws; });
    cell->setItem(second);  // reused before the answer
    runUntilIdle();
    EXPECT_FALSE(first->isfocus);
    EXPECT_FALSE(first->followIng);
    // The second room was followed from the start. Had the rollback used the cell's current item,
    // it would have changed this room instead of the first.
    EXPECT_TRUE(second->isfocus);
    EXPECT_EQ(redraws, 1) << "the owner redraws whichever cell shows the room now";
    EXPECT_EQ(toast(), "关注失败");

    StubbedReply later = StubbedReply::failure(URLErrorKind::NotConnectedToInternet);
    later.delay = 1;
    answer("YzbUnFollowUser", later);
    cell->changeFollowStatus([&] { ++redraws; });
    EXPECT_FALSE(second->isfocus);
    // Drops the test's reference while the unfollow is still waiting, so the reply has to reach
    // the record without the cell.
    cell.reset();  // gone with its page
    advance(2);
    EXPECT_TRUE(second->isfocus);
    EXPECT_FALSE(second->followIng);
    // Still 1: with the cell gone the block is not run, yet the record is restored and the toast
    // is shown.
    EXPECT_EQ(redraws, 1);
    EXPECT_EQ(toast(), "取消关注失败");
}

}  // namespace
