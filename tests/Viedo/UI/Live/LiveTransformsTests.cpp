// The live replies' four transforms, as the API table names them, over
// replies of every shape: rooms from the partner's reply as text or object,
// the carousel, the followed anchors and the gold-coin exchange items.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "QuavelTest.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Model/ZUVResult+Live.h"
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"

namespace {

// Each case wraps its data in a successful reply, runs one transform looked up by name and then
// reads what the transform left in the result's data. A list, even an empty one, means the reply
// was understood; null means its shape was refused.
class LiveTransformsTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // Registration comes before the lookups by name that transformed makes.
        ZUVResult_Live::registerLiveResultTransforms();
    }
    // The transform works in place on the result, so keepReply has to run first to give it
    // something to read. Errcode 0 is fixed here, which leaves the shape of data as the one thing
    // that varies between calls.
    static std::shared_ptr<ZUVResult> transformed(const std::string& transform, const Json& data) {
        auto result = ZUVResult::create();
        result->keepReply({{"errcode", 0}, {"data", data}});
        ZUVResultTransforms::transformNamed(transform)(*result);
        return result;
    }
    // Unwraps the result's list in order. Callers use it where a list is expected; the null
    // outcomes are checked on the data itself.
    template <class Record>
    static std::vector<std::shared_ptr<Record>> records(const std::shared_ptr<ZUVResult>& result) {
        std::vector<std::shared_ptr<Record>> list;
        for (const Value& value : result->data.list()) list.push_back(value.objectAs<Record>());
        return list;
    }
    // The two rooms differ on purpose: memberid is text in the first and a number in the second,
    // status is the number 10 and then the text "11", and the second room has no covers.
    static Json partnerReply() {
        return Json::parse(R"({"result": 1, "data": {"list": [
            {"scid": 7001, "memberid": "880001", "status": 10, "nickname": "小鹿",
             "covers": {"m": "http://img.test/m.jpg", "s": "http://img.test/s.jpg"}},
            {"scid": 7002, "memberid": 880002, "status": "11", "title": "回看"}
        ]}})");
    }
};

TEST_F(LiveTransformsTest, RoomsComeAlikeFromThePartnersReplyAsTextOrObject) {
    // The second pass uses dump() to send the same reply as one JSON string, so the transform has
    // to parse it before it can find the list.
    for (const Json& response : {partnerReply(), Json(partnerReply().dump())}) {
        auto result = transformed("changeHotLiveVideoData", {{"response", response}});
        ASSERT_TRUE(result->data.isList()) << response.dump();
        auto rooms = records<ZUVLiveInfo>(result);
        ASSERT_EQ(rooms.size(), 2u);
        EXPECT_EQ(rooms[0]->memberid, "880001");
        EXPECT_EQ(rooms[0]->imageCover, "http://img.test/m.jpg");
        EXPECT_EQ(rooms[0]->status, ZUVLiveStatusOnAir);
        EXPECT_EQ(rooms[1]->status, ZUVLiveStatusReplay);
        // The title is read from the kept entry, which shows that infoRoom is filled on this path
        // as well.
        EXPECT_EQ(rooms[1]->infoRoom["title"], "回看");
    }
    // A result of "1" as text also counts as success. A successful reply without a list means no
    // rooms, hence an empty list and not the null of the refused shapes.
    auto empty = transformed("changeHotLiveVideoData", {{"response", {{"result", "1"}, {"data", Json::object()}}}});
    ASSERT_TRUE(empty->data.isList());
    EXPECT_TRUE(empty->data.list().empty());
}

TEST_F(LiveTransformsTest, APartnerReplyOfAnyOtherShapeGivesNoRooms) {
    // Ten thousand nested arrays, 20,000 characters of well-formed JSON, must end in null like the
    // other shapes and not exhaust the stack.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // The first case carries a usable list but has result 0, so the flag alone must refuse it. The
    // others break the shape at different depths: cut-off text, text that parses to an array, a
    // reply wrapped in an array, a string where data should be an object, a null response, and
    // outer data that is itself an array or a string.
    for (const Json& data : {
             Json{{"response", {{"result", 0}, {"data", {{"list", Json::array({{{"scid", 1}}})}}}}}},
             Json{{"response", "{\"result\": 1, \"data\": "}},
             Json{{"response", deep}},
             Json{{"response", Json::array({partnerReply()})}},
             Json{{"response", "[1, 2]"}},
             Json{{"response", {{"result", 1}, {"data", "list"}}}},
             Json{{"response", nullptr}},
             Json::array({{{"response", partnerReply()}}}),
             Json("response"),
         }) {
        // The dump is cut to 80 characters because the nested case would otherwise flood the
        // failure message.
        EXPECT_TRUE(transformed("changeHotLiveVideoData", data)->data.isNull()) << data.dump().substr(0, 80);
    }
}

// Four entries go in and three records come out. The string is dropped without leaving a gap, so
// items[1] is the third entry. Its type "3" is text and must still match the enum value.
TEST_F(LiveTransformsTest, TheCarouselKeepsTheItemsThatMakeRecords) {
    auto result = transformed("changeHotLiveRollPageData", Json::parse(R"([
        {"type": 1, "tid": 12, "name": "手工", "imgUrl": "http://img.test/t.jpg"},
        "not an item",
        {"type": "3", "adid": 5, "adurl": "http://127.0.0.1/web/ad.html"},
        {"type": 4, "memberid": 880001}
    ])"));
    auto items = records<ZUVLiveRollPageInfo>(result);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->type, ZUVRollTypeTopic);
    EXPECT_EQ(items[0]->tid, 12);
    EXPECT_EQ(items[1]->type, ZUVRollTypeAdWebPage);
    EXPECT_EQ(items[1]->adurl, "http://127.0.0.1/web/ad.html");
    EXPECT_EQ(items[2]->memberid, "880001");

    // Any other shape clears what the result held.
    auto other = ZUVResult::create();
    // The result starts with a list already in data, so the null at the end proves that the
    // transform cleared it. The reply holds an object where the carousel expects an array at the
    // top.
    other->keepReply({{"errcode", 0}, {"data", {{"list", Json::array()}}}});
    other->data = Value(Value::List{});
    ZUVResult_Live::changeHotLiveRollPageData(*other);
    EXPECT_TRUE(other->data.isNull());
}

// The first anchor says isfocus 0 and the others leave it out, yet being in this list makes them
// followed. The live state is read from JSON text or from an object, and unparsable text leaves it
// at 0 without losing the anchor. An empty nickname is filled from the live data, and the bare 7
// is dropped.
TEST_F(LiveTransformsTest, EveryFollowedAnchorIsFollowedAndTakesItsLiveState) {
    auto result = transformed("changeHotLiveFollowsData", Json::parse(R"({"list": [
        {"memberid": "880001", "isfocus": 0, "nickname": "小鹿", "liveData": "{\"status\": 10}"},
        {"memberid": "880002", "nickname": "", "liveData": {"status": "11", "nickname": "阿杰"}},
        {"memberid": "880003", "liveData": "{not json"},
        7
    ]})"));
    auto anchors = records<ZUVLiveFollowsInfo>(result);
    ASSERT_EQ(anchors.size(), 3u);
    for (const auto& anchor : anchors) EXPECT_TRUE(anchor->isfocus) << anchor->memberid;
    EXPECT_EQ(anchors[0]->statusLive, 10);
    EXPECT_EQ(anchors[1]->statusLive, 11);
    EXPECT_EQ(anchors[1]->nickname, "阿杰");
    EXPECT_EQ(anchors[2]->statusLive, 0);

    // The top-level array is refused here, unlike in the carousel, because the anchors must sit
    // under "list".
    for (const Json& data : {Json::array(), Json{{"list", "none"}}, Json(nullptr)})
        EXPECT_TRUE(transformed("changeHotLiveFollowsData", data)->data.isNull()) << data.dump();
}

// A negative value in either field drops the item: the first entry fails on biAmount, the last on
// yzbcoin. Selection follows the filtering, so the 100 item becomes the first and is selected
// despite its flag of 0, while the 600 item loses the flag of 1 it came with.
TEST_F(LiveTransformsTest, TheFirstExchangeItemIsSelectedAndNegativeOnesAreLeftOut) {
    auto result = transformed("changeGoldCoinExchangeList", Json::parse(R"({"list": [
        {"yzbcoin": 10, "biAmount": -5},
        {"yzbcoin": 100, "biAmount": 10, "isSelectedInfo": 0},
        {"yzbcoin": "600", "biAmount": 60, "isSelectedInfo": 1},
        {"yzbcoin": -1, "biAmount": 60}
    ]})"));
    auto items = records<ZUVRevadudCoinTradeInfo>(result);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->yzbcoin, 100);
    EXPECT_TRUE(items[0]->isSelectedInfo);
    EXPECT_FALSE(items[1]->isSelectedInfo);
    EXPECT_EQ(items[1]->yzbcoin, 600);

    // An empty list stays a list, but a single object under "list" is refused and gives null.
    auto empty = transformed("changeGoldCoinExchangeList", {{"list", Json::array()}});
    ASSERT_TRUE(empty->data.isList());
    EXPECT_TRUE(empty->data.list().empty());
    EXPECT_TRUE(transformed("changeGoldCoinExchangeList", {{"list", {{"yzbcoin", 1}}}})->data.isNull());
}

}  // namespace
