// The gift list on the local server: ten gifts from 1 to 520 coins, one
// gift for each of the lottery's goods, naming it, and each gift's picture
// served as a PNG of the grid's size.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <set>
#include <vector>

#include "DevServerTest.h"
#include "GiftReplies.h"
#include "ImageCodec.h"

namespace {

using GiftRepliesTest = DevServerTest;

TEST_F(GiftRepliesTest, TheGiftListAndItsPictures) {
    auto call = callKey("GetGiftList");
    ASSERT_TRUE(call.result->success) << call.result->dataResponse().dump();
    const Json gifts = call.result->dataOriginal()["giftList"];
    ASSERT_TRUE(gifts.is_array());
    EXPECT_GE(gifts.size(), 10u) << "more than the panel's eight";
    std::set<int64_t> ids;
    int64_t cheapest = INT64_MAX, dearest = 0;
    std::map<int64_t, std::vector<int64_t>> giftsOfGoods;
    for (const Json& gift : gifts) {
        ids.insert(gift["giftid"].get<int64_t>());
        cheapest = std::min(cheapest, gift["price"].get<int64_t>());
        dearest = std::max(dearest, gift["price"].get<int64_t>());
        if (gift["goodsid"].get<int64_t>() != 0) {
            giftsOfGoods[gift["goodsid"].get<int64_t>()].push_back(gift["giftid"].get<int64_t>());
            EXPECT_EQ(gift["goodsDes"], "夺宝·蓝牙耳机") << "the lottery's goods by name";
        }
    }
    EXPECT_EQ(ids.size(), gifts.size());
    EXPECT_EQ(cheapest, 1);
    EXPECT_EQ(dearest, 520);
    // One gift a goods: the join page marks every gift of its goods, and the
    // copies are counted at the price of the one the server takes.
    ASSERT_FALSE(giftsOfGoods.empty());
    for (const auto& [goodsid, ids] : giftsOfGoods) {
        ASSERT_EQ(ids.size(), 1u) << "goods " << goodsid;
        EXPECT_EQ(GiftReplies::giftOfGoods(goodsid)->giftid, ids.front());
    }
    int64_t visibleDearest = 0;
    for (std::size_t i = 0; i < 8; ++i) visibleDearest = std::max(visibleDearest, gifts[i]["price"].get<int64_t>());
    EXPECT_EQ(visibleDearest, 520) << "the dearest gift is among the eight shown";

    httplib::Client client("127.0.0.1", server->port());
    const std::string url = gifts[0]["img"];
    ASSERT_EQ(url.rfind(server->webSiteBase() + "/media/gift/", 0), 0u);
    auto served = client.Get(url.substr(server->webSiteBase().size()).c_str());
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200);
    auto picture = ImageCodec::decode(std::vector<std::uint8_t>(served->body.begin(), served->body.end()));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), GiftReplies::GiftPictures::kWidth);
    EXPECT_EQ(picture->height(), GiftReplies::GiftPictures::kHeight);
    EXPECT_EQ(client.Get("/media/gift/999.png")->status, 404);
}

}  // namespace
