// The gift panel: the cached list at once and the server's after it, the
// eight gifts that fit, preselection by goods id, a tap's choice, the
// balance text, the two buttons' events and the give button held while a
// reward is out; its cells' pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/ViedoRegistration.h"
#include "CGImage.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "Finger.h"
#include "ImageCodec.h"
#include "RequestStubs.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UI/Reward/ZUVGiftCollectionCell.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UIColor.h"
#include "UIKitTest.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// Start of every picture URL made by `giftJson`. SetUp stubs all requests with this prefix, so no
// picture is fetched from a real server.
constexpr const char* kPictureBase = "http://127.0.0.1:9/media/gift/";

// One gift as the server sends it. A `goodsid` of 0 means no goods, and the goods text is then
// empty.
Json giftJson(int64_t giftid, int64_t price, int64_t goodsid = 0) {
    return {{"giftid", giftid},
            {"name", "礼物" + std::to_string(giftid)},
            {"img", kPictureBase + std::to_string(giftid) + ".png"},
            {"price", price},
            {"goodsid", goodsid},
            {"goodsDes", goodsid ? "夺宝·耳机" : ""}};
}

// `count` gifts with ids from `firstId` upwards and prices from 1 upwards. Different first ids let
// a test tell the cached list from the server's: 100 and 101 against 1 to 10.
Json giftListData(int count, int64_t firstId = 1) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) list.push_back(giftJson(firstId + i, 1 + i));
    return {{"giftList", list}};
}

// Opens real panels in a window against stubbed replies. The reward manager that holds the cached
// list is shared, so a test puts the cache it depends on there before opening a panel.
class GiftViewTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        registerViedoClasses();
        registerResultTransforms();
        stubs = RequestStubs::shared();
        // A row is 8 pixels of 4 bytes. It is addressed through `bytesPerRow`, since the image may
        // pad its rows.
        auto picture = CGImage::createByWriting(8, 4, [](std::uint8_t* pixels, int bytesPerRow) {
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 8 * 4; ++column) pixels[row * bytesPerRow + column] = 0xC0;
        });
        const auto png = ImageCodec::encodePNG(*picture);
        stubs->stub(RequestStubs::urlStartsWith(kPictureBase),
                    StubbedReply::bytes(std::string(png.begin(), png.end()), "image/png"));
        // The server refuses the list unless a test answers it.
        stubs->stub(RequestStubs::pathIs("/qvapi/GetGiftList"), StubbedReply::json({{"errcode", -1}, {"data", nullptr}}));
        window = UIWindow::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Letting the window go also releases the panels still in it, before the base class ends.
        window.reset();
        UIKitTest::TearDown();
    }

    // The next gift list answers `data` after `delay` seconds.
    void answerGifts(const Json& data, double delay = 0) {
        StubbedReply reply = StubbedReply::json({{"errcode", 0}, {"data", data}});
        reply.delay = delay;
        stubs->stub(RequestStubs::pathIs("/qvapi/GetGiftList"), reply);
    }

    // Places the panel along the bottom of the screen, 236 points high. The layout pass makes the
    // first cells exist before the caller looks at them.
    std::shared_ptr<ZUVGiftView> openPanel() {
        const CGSize screen = UIScreen::mainScreen()->bounds().size;
        auto panel = ZUVGiftView::create(CGRectMake(0, screen.height - 236, screen.width, 236));
        window->addSubview(panel);
        window->layoutIfNeeded();
        return panel;
    }

    static std::vector<int64_t> giftIds(const std::shared_ptr<ZUVGiftView>& panel) {
        std::vector<int64_t> ids;
        for (const auto& gift : panel->giftsArray()) ids.push_back(gift->giftid);
        return ids;
    }

    // A collection view returns a cell only for items it has laid out and shows, hence the layout
    // pass first. The result is null for an item out of view or a cell of another class.
    static std::shared_ptr<ZUVGiftCollectionCell> cellAt(const std::shared_ptr<ZUVGiftView>& panel, int64_t item) {
        panel->collectionView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUVGiftCollectionCell>(
            panel->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0)));
    }

    // A null cell or one without a background counts as not selected.
    static bool isSelectedColour(const UICollectionViewCellPtr& cell) {
        return cell && cell->backgroundColor() &&
               cell->backgroundColor()->isEqual(*UIColor_Extend::colorWithRGBHex(ZUVGiftView::kSelectedColour));
    }

    std::shared_ptr<RequestStubs> stubs;
    std::shared_ptr<UIWindow> window;
};

TEST_F(GiftViewTest, ShowsTheCachedListAtOnceThenTheServersAndCachesIt) {
    auto manager = ZUVRewardInfoManager::shareInstance();
    manager->oldGiftData = giftListData(2, 100);
    // The delay keeps the reply back until the test moves the clock by a second, so the cached
    // list can be seen first.
    answerGifts(giftListData(10), 1);
    auto panel = openPanel();
    EXPECT_EQ(giftIds(panel), (std::vector<int64_t>{100, 101})) << "the cached list before the reply";

    advance(1);
    EXPECT_EQ(panel->giftsArray().size(), 10u);
    EXPECT_EQ(manager->oldGiftData, giftListData(10));
    panel->collectionView()->layoutIfNeeded();
    // Ten gifts are held, but only the first eight get cells.
    EXPECT_EQ(panel->collectionView()->visibleCells().size(), 8u) << "two rows of four, not scrollable";
    auto cell = cellAt(panel, 2);
    ASSERT_TRUE(cell);
    // The third gift, since prices start at 1 and rise by one.
    EXPECT_EQ(cell->giftPriceLabel()->text(), "3Pivra币");
    runUntilIdle();
    EXPECT_TRUE(panel->giftsArray()[2]->giftIcon) << "the loaded picture is kept on the gift";

    // A reply arriving once the panel is gone still becomes the cache.
    answerGifts(giftListData(3, 200), 1);
    std::weak_ptr<ZUVGiftView> gone = panel;
    auto second = openPanel();
    // The new panel starts from the ten gifts the first reply put into the cache, not from the two
    // set at the beginning.
    EXPECT_EQ(second->giftsArray().size(), 10u);
    second->removeFromSuperview();
    // A panel lives as long as the window or a local pointer holds it, so both owners have to go
    // before the weak pointer can be empty. The second panel's request is still out at this
    // moment, and its reply must reach the cache without a panel.
    panel->removeFromSuperview();
    panel.reset();
    second.reset();
    EXPECT_FALSE(gone.lock());
    advance(1);
    EXPECT_EQ(manager->oldGiftData, giftListData(3, 200));
}

TEST_F(GiftViewTest, BrokenListsAndGiftsLeaveWhatCouldBeRead) {
    auto manager = ZUVRewardInfoManager::shareInstance();
    manager->oldGiftData = giftListData(2, 100);
    answerGifts({{"giftList", "not a list"}});
    auto panel = openPanel();
    runUntilIdle();
    EXPECT_EQ(giftIds(panel), (std::vector<int64_t>{100, 101}));
    EXPECT_EQ(manager->oldGiftData, giftListData(2, 100)) << "a reply without a list keeps the cache";

    // Of the seven entries the one without an id, the one priced -5 and the plain string are
    // dropped. A price of 0 is allowed, so gift 3 stays.
    Json gifts = Json::array({giftJson(1, 5), {{"name", "无编号"}, {"price", 1}}, giftJson(2, -5),
                              giftJson(3, 0), "not a gift", giftJson(4, 5)});
    gifts.push_back(giftJson(5, 1));
    // Far beyond the largest 64-bit integer, about 9.2e18. The gift is kept, and its price must
    // not turn negative or zero in the conversion.
    gifts.back()["price"] = 1e30;
    gifts.back()["img"] = "file:///etc/passwd";
    // Handed straight to the panel, past the network, so the result can be read at once.
    panel->updatePrice({{"giftList", gifts}});
    EXPECT_EQ(giftIds(panel), (std::vector<int64_t>{1, 3, 4, 5})) << "no id or a negative price: left out";
    EXPECT_GT(panel->giftsArray().back()->price, 0);
    auto cell = cellAt(panel, 3);
    ASSERT_TRUE(cell);
    runUntilIdle();
    EXPECT_FALSE(panel->giftsArray().back()->giftIcon) << "only web pictures are loaded";
    // The missing icon alone could also mean a load that failed. This makes sure that no request
    // with a file scheme was made in the first place.
    for (const auto& request : stubs->requests()) EXPECT_NE(request.url.scheme(), "file");

    // Nothing, an array and an object whose list is null: none has a list to read, so the gifts
    // already shown stay.
    for (const Json& data : {Json(nullptr), Json::array(), Json{{"giftList", nullptr}}}) panel->updatePrice(data);
    EXPECT_EQ(giftIds(panel), (std::vector<int64_t>{1, 3, 4, 5}));
}

TEST_F(GiftViewTest, PreselectsTheGoodsGiftButNeverOfTheFirstTwo) {
    auto manager = ZUVRewardInfoManager::shareInstance();
    Json list = Json::array();
    // Ids run from 10 to 15, and goods 7 belongs to the items 0, 1 and 3. The first two are passed
    // over, so item 3 with id 13 is the one to be chosen.
    for (int64_t i = 0; i < 6; ++i) list.push_back(giftJson(10 + i, 5, i == 0 || i == 1 || i == 3 ? 7 : 0));
    manager->oldGiftData = {{"giftList", list}};
    auto panel = openPanel();
    EXPECT_FALSE(panel->selectedGift);
    panel->setGoodsId(7);
    panel->setIsNeedDefaultSelect(true);
    // The goods id and the flag take effect when the cells are built again, so the reload and the
    // layout have to follow the two setters.
    panel->collectionView()->reloadData();
    panel->collectionView()->layoutIfNeeded();
    ASSERT_TRUE(panel->selectedGift);
    EXPECT_EQ(panel->selectedGift->giftid, 13);
    EXPECT_TRUE(isSelectedColour(cellAt(panel, 3)));
    EXPECT_FALSE(isSelectedColour(cellAt(panel, 0)));
    EXPECT_FALSE(isSelectedColour(cellAt(panel, 1)));

    // A tap chooses; a fresh list keeps the choice, though its cell turns white.
    panel->setIsNeedDefaultSelect(false);
    Finger().tap(cellAt(panel, 4));
    EXPECT_EQ(panel->selectedGift->giftid, 14);
    EXPECT_TRUE(isSelectedColour(cellAt(panel, 4)));
    EXPECT_FALSE(isSelectedColour(cellAt(panel, 3)));
    panel->updatePrice({{"giftList", list}});
    panel->collectionView()->layoutIfNeeded();
    EXPECT_EQ(panel->selectedGift->giftid, 14);
    EXPECT_FALSE(isSelectedColour(cellAt(panel, 4)));
}

TEST_F(GiftViewTest, TheBalanceAndTheButtonsEvents) {
    auto myself = ZUVPersonInfo::create();
    myself->uid = 501;
    myself->biAmount = 10;
    // Set before the panel opens, because the panel takes its first balance from the current user.
    ZUVPersonInfo::setMyself(myself);
    auto panel = openPanel();
    EXPECT_EQ(panel->banlanceLabel()->text(), "10");
    struct Case {
        int64_t amount;
        const char* text;
    };
    // A negative amount is shown as 0 but kept as it was given. 1 << 40 doesn't fit in 32 bits, so
    // it would show a balance cut short on the way to the label, and its 13 digits also test the
    // layout below.
    for (Case c : {Case{-5, "0"}, Case{0, "0"}, Case{1LL << 40, "1099511627776"}}) {
        panel->setUserBiAmmount(c.amount);
        EXPECT_EQ(panel->banlanceLabel()->text(), c.text);
        EXPECT_EQ(panel->userBiAmmount(), c.amount);
    }
    window->layoutIfNeeded();
    EXPECT_GE(panel->plusBanlaceBtn()->frame().origin.x, CGRectGetMaxX(panel->banlanceLabel()->frame()))
        << "the recharge button after the whole balance";

    Finger().tap(panel->giveGiftBtn());  // no block yet: nothing
    std::vector<int64_t> events;
    // The recharge button reports 1 and the give button 0. The block refers to the local `events`,
    // so no tap may come after this test's scope.
    panel->setGiftViewEvent([&](int64_t type) { events.push_back(type); });
    Finger().tap(panel->plusBanlaceBtn());
    Finger().tap(panel->giveGiftBtn());
    panel->setRewardInFlight(true);
    Finger().tap(panel->giveGiftBtn());
    Finger().tap(panel->plusBanlaceBtn());
    panel->setRewardInFlight(false);
    Finger().tap(panel->giveGiftBtn());
    // Five taps give four events. The third one, on the give button while a reward is out, is
    // swallowed, whereas the recharge button works throughout.
    EXPECT_EQ(events, (std::vector<int64_t>{1, 0, 1, 0})) << "the give tap while a reward is out reports nothing";
}

TEST_F(GiftViewTest, TheGoodsLineHidesWithTheSnatchEntries) {
    ZUVRewardInfoManager::shareInstance()->oldGiftData = {{"giftList", {giftJson(1, 1, 7)}}};
    // The setting goes in before the panel opens, because the cells are laid out while it opens.
    // The second panel is opened after the change for the same reason.
    ZUVDataManager::sharedDataManager()->setVersionInfo({{"hideDuobaoBtn", 1}});
    auto hidden = openPanel();
    ASSERT_TRUE(cellAt(hidden, 0));
    EXPECT_TRUE(cellAt(hidden, 0)->goodsLabel()->isHidden());
    ZUVDataManager::sharedDataManager()->setVersionInfo({{"hideDuobaoBtn", 0}});
    auto shown = openPanel();
    EXPECT_FALSE(cellAt(shown, 0)->goodsLabel()->isHidden());
    EXPECT_EQ(cellAt(shown, 0)->goodsLabel()->text(), "夺宝·耳机");
}

}  // namespace
