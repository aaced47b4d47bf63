// The charge records: the reply transform, the relative time of a record
// on the virtual clock, the pages the list asks for, and its placeholders.
#include <gtest/gtest.h>

#include "Common/Base/ZUVHolderView.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "TestDates.h"
#include "UI/Wallet/Model/ChargeRecordModel.h"
#include "UI/Wallet/Views/ZUVChargeRecordCell.h"
#include "UI/Wallet/ZUVChargeRecordController.h"
#include "UIImage.h"
#include "URLError.h"
#include "WalletPageTest.h"

namespace {

// Opens the record page on the stack of the wallet fixture and answers its list requests with
// made-up pages.
class ChargeRecordsTest : public WalletPageTest {
protected:
    // Ids run on from firstId: records(20, 1) holds 1 to 20 and records(5, 21) continues with 21
    // to 25, so two pages don't overlap. A count of 0 gives a successful reply with an empty list.
    static Json records(int64_t count, int64_t firstId) {
        Json list = Json::array();
        for (int64_t index = 0; index < count; ++index)
            list.push_back({{"rcid", firstId + index}, {"payType", 3}, {"addedCoins", 60}, {"time", 1466000000}});
        return {{"errcode", 0}, {"data", list}};
    }
    void answerRecords(const Json& reply) { answer("GetRechageHistroy", StubbedReply::json(reply)); }

    std::shared_ptr<ZUVChargeRecordController> open() {
        auto page = ZUVChargeRecordController::create();
        return push(page);
    }

    // Asks the page for the cell directly, so the row need not be on screen. The result is null if
    // the cell is of another class.
    static std::shared_ptr<ZUVChargeRecordCell> row(const std::shared_ptr<ZUVChargeRecordController>& page,
                                                    int64_t index) {
        return std::dynamic_pointer_cast<ZUVChargeRecordCell>(
            page->cellForRowAtIndexPath(page->tableView(), NSIndexPath::indexPathForRow(index, 0)));
    }
};

TEST_F(ChargeRecordsTest, TheTransformKeepsTheRecordsAndDropsTheRest) {
    auto result = ZUVResult::create();
    // Four entries go in and two come out: null and the bare string are no records, while numbers
    // sent as text, such as "120", are still read as numbers.
    result->setDataOriginal(Json::parse(
        R"([{"rcid":1,"payType":1,"addedCoins":60,"time":1466000000},{"rcid":"2","addedCoins":"120"},null,"x"])"));
    ZUVResultTransforms::transformNamed("changeRechargeRecordData")(*result);
    ASSERT_TRUE(result->data.isList());
    ASSERT_EQ(result->data.list().size(), 2u);
    auto second = std::dynamic_pointer_cast<ChargeRecordModel>(result->data.list()[1].object());
    EXPECT_EQ(second->rcid, 2);
    EXPECT_EQ(second->addedCoins, 120);
    auto first = std::dynamic_pointer_cast<ChargeRecordModel>(result->data.list()[0].object());
    EXPECT_EQ(first->payTitle(), "苹果支付") << "whatever its pay type";
    EXPECT_EQ(first->payIconName(), "apple_pay");

    // The same result object is used again, so this also shows that the list from the first run
    // does not survive a reply of the wrong shape.
    result->setDataOriginal(Json::object());
    ZUVResultTransforms::transformNamed("changeRechargeRecordData")(*result);
    EXPECT_FALSE(result->data.isList());
}

TEST_F(ChargeRecordsTest, TheTimeReadsRelativeToTheDeviceClock) {
    // The fixture's device time zone is Asia/Shanghai, as dateAt's default.
    const double now = dateAt(2016, 6, 15, 18, 0, 0).timeIntervalSince1970();
    // The clock has to be set before recordTime is asked, because the text depends on the distance
    // between the record and now.
    setWallDate(now);
    struct Case {
        double time;
        const char* text;
    };
    // Hours are cut, not rounded: 2 hours 10 minutes reads as 2 hours. Less than a minute ago and
    // 5 minutes ahead both read as just now. 14:05 on the day before is 27 hours 55 minutes back
    // and gets the word for yesterday; older dates show month and day, with the year added when it
    // is not the current one.
    for (Case c : {Case{now - 30 * 60, "30分钟前"}, Case{now - (2 * 3600 + 600), "2小时前"}, Case{now - 40, "刚刚"},
                   Case{now + 300, "刚刚"}, Case{dateAt(2016, 6, 14, 14, 5, 0).timeIntervalSince1970(), "昨天 14:05"},
                   Case{dateAt(2016, 3, 15, 9, 0, 0).timeIntervalSince1970(), "03-15 09:00"},
                   Case{dateAt(2015, 12, 31, 23, 0, 0).timeIntervalSince1970(), "2015-12-31 23:00"}}) {
        auto record = ChargeRecordModel::create();
        record->time = c.time;
        EXPECT_EQ(record->recordTime(), c.text);
    }
}

TEST_F(ChargeRecordsTest, ItPagesByTwentyAndAnEmptyLaterPageEndsTheList) {
    // The reply has to be in place before the page opens, since opening it sends the first
    // request.
    answerRecords(records(20, 1));
    auto page = open();
    auto sent = queriesSentTo("GetRechageHistroy");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(queryValue(sent[0], "uid"), std::to_string(kBuyer));
    EXPECT_EQ(queryValue(sent[0], "from"), "0");
    EXPECT_EQ(queryValue(sent[0], "cnt"), "20");
    EXPECT_EQ(queryValue(sent[0], "token"), "tok-41");
    EXPECT_EQ(page->title(), "充值记录");
    // This stops the test before the first row is read if the page did not fill.
    ASSERT_EQ(page->tableView()->numberOfRowsInSection(0), 20);
    auto first = row(page, 0);
    EXPECT_EQ(first->payTitleLabel()->text(), "苹果支付");
    EXPECT_EQ(first->pivrabiRecordLabel()->text(), "+60Pivra币");
    EXPECT_EQ(first->payIcon()->image(), UIImage::imageNamed("apple_pay"));
    EXPECT_FALSE(page->tableView()->tableFooterView());

    // A short page of five follows the full one. It is appended, so 20 + 5 = 25 rows are expected,
    // and the request starts from 20.
    answerRecords(records(5, 21));
    page->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(queryValue(queriesSentTo("GetRechageHistroy").back(), "from"), "20");
    EXPECT_EQ(page->dataArray.size(), 25u);

    // An empty page is a normal answer, not an error: the 25 rows stay and no placeholder replaces
    // them.
    answerRecords(records(0, 0));
    page->refreshFooter();
    runUntilIdle();
    EXPECT_EQ(page->dataArray.size(), 25u);

    // A refresh that comes back empty keeps the rows shown.
    page->refreshHeader();
    runUntilIdle();
    EXPECT_EQ(page->dataArray.size(), 25u);
    EXPECT_FALSE(page->tableView()->tableFooterView());
}

TEST_F(ChargeRecordsTest, AnEmptyListShowsNoRecordAfterARefusalAndTheRetryAfterAFailure) {
    // A refusal still is an answer from the server, so the page shows the "no record" view; the
    // timeout further down brings the view with the retry button instead.
    answerRecords({{"errcode", -7}});
    auto page = open();
    EXPECT_EQ(page->tableView()->tableFooterView(), page->holderViewNoRecord());
    EXPECT_EQ(page->holderViewNoRecord()->imageView->image(), UIImage::imageNamed("no_charge_record"));

    answer("GetRechageHistroy", StubbedReply::failure(URLErrorKind::TimedOut));
    auto failed = open();
    ASSERT_EQ(failed->tableView()->tableFooterView(), failed->holderViewNetFailed());
    // The good reply must be set before the button's block is called, because the block sends the
    // request again with whatever answer is then in force.
    answerRecords(records(3, 1));
    failed->holderViewNetFailed()->blockButtonEvent();
    runUntilIdle();
    advance(1);
    EXPECT_EQ(failed->dataArray.size(), 3u);
    EXPECT_FALSE(failed->tableView()->tableFooterView());
}

TEST_F(ChargeRecordsTest, TenThousandRecordsAndOddValuesShowAPageWithoutTrouble) {
    Json list = Json::array();
    // Odd values are mixed by index: multiples of 3 get coins that are no number, odd rows a time
    // far outside the range of dates, even rows a null time. Row 0 therefore has both bad coins
    // and a null time.
    for (int index = 0; index < 10000; ++index)
        list.push_back({{"rcid", std::to_string(index)}, {"addedCoins", index % 3 ? Json(index) : Json("x")},
                        {"time", index % 2 ? Json(9.9e300) : Json(nullptr)}});
    answerRecords({{"errcode", 0}, {"data", list}});
    auto page = open();
    // The cut also bounds the row read next: the last valid index is kMostPerPage - 1, and a
    // shorter list would make that read meaningless.
    ASSERT_EQ(page->dataArray.size(), ZUVReplyList::kMostPerPage) << "the reply is cut to a page";
    EXPECT_FALSE(row(page, ZUVReplyList::kMostPerPage - 1)->timeLabel()->text().empty());
    EXPECT_FALSE(row(page, 0)->timeLabel()->text().empty());
}

}  // namespace
