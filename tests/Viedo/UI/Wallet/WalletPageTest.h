/*
 * Builds a repeatable wallet session for the tests and reads back what the screens did with it.
 * SetUp stores settings, user, token and stubbed replies first and puts the controllers in the
 * window last, so a page opened afterwards finds its data in place. A test can call payBits or
 * answerProducts before push, which then drives layout, the run loop and the clock. The query and
 * event helpers read recorded requests afterwards, and levelUp searches the window.
 */
#pragma once
// The fixture of the recharge pages: a signed-in user (VIP 2), the store
// stand-in selling three coin products, "GetRechargeRankList" answering
// them (30, 6 and 12 yuan) and the order and verification answered so a
// purchase of the 30-yuan product credits 300 coins and lifts the user to
// VIP 3. Pages are pushed over a root screen of the app's navigation
// controller in the key window.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "App/ZUVBaseNavigationController.h"
#include "Common/Base/ZUVBaseViewController.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSFileManager.h"
#include "SKStoreScript.h"
#include "StoreSettings.h"
#include "UI/Wallet/Views/ZUVVIPLevelUpView.h"

class WalletPageTest : public LoginServiceTestFixture {
protected:
    static constexpr int64_t kBuyer = 41;
    // Growth within level 2: the VIP line test expects 1100 more coins from here to level 3, a
    // step that the 1900 answered by the verification has passed.
    static constexpr int32_t kVip2Growth = 700;

    void SetUp() override {
        LoginServiceTestFixture::SetUp();
        std::string catalogue = sandboxHome() + "/store-products.json";
        // A failed ASSERT leaves SetUp at once; googletest then skips the test body but still runs
        // TearDown, which therefore must not rely on root or navigation.
        ASSERT_TRUE(NSFileManager::writeAtomically(catalogue, std::string(R"({"products": [
            {"productIdentifier": "coins.60", "price": 6, "currency": "CNY", "coins": 60},
            {"productIdentifier": "coins.120", "price": 12, "currency": "CNY", "coins": 120},
            {"productIdentifier": "coins.300", "price": 30, "currency": "CNY", "coins": 300}]})")));
        setSetting(SettingsKey::storeCatalogue, catalogue);
        setSetting(SettingsKey::storeReceiptKey, "wallet-test-key");
        setSetting(SettingsKey::storeAutoConfirm, true);
        auto me = ZUVPersonInfo::create();
        me->uid = kBuyer;
        me->biAmount = 10;
        me->growValue = kVip2Growth;
        ZUVPersonInfo::setMyself(me);
        ZUVLoginToken::setLoginToken("tok-41", kBuyer);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
        payBits("001");
        answerProducts(productsReply());
        answer("GetRechageHistroy", StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
        answer("GetSignedOrderInfo", StubbedReply::json({{"errcode", 0}, {"data", {{"out_trade_no", "order-1"}}}}));
        // The balance agrees with the user above: 10 coins held plus 300 added gives 310.
        answer("VerifyPayReceiptOfIAP",
               StubbedReply::json({{"errcode", 0},
                                   {"data",
                                    {{"result", 0},
                                     {"addCoins", 300},
                                     {"rechargeMoney", 30},
                                     {"biAmount", 310},
                                     {"growValue", 1900}}}}));
        root = ZUVBaseViewController::create();
        navigation = ZUVBaseNavigationController::createWithRootViewController(root);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
    }

    void TearDown() override {
        // The pop-up is a direct subview of the window, not part of a page, so popping pages would
        // not take it away.
        for (const auto& view : window->subviews())
            if (std::dynamic_pointer_cast<ZUVVIPLevelUpView>(view)) view->removeFromSuperview();
        LoginServiceTestFixture::TearDown();
    }

    static void payBits(const std::string& bits) {
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"payBits", bits}});
    }

    static Json productsReply() {
        // One group whose mcList runs 30, 6, 12 while the catalogue runs 6, 12, 30, so the reply's
        // order can be told from the store's. productIdentifier ties the two together: coins.300
        // costs 30 and carries 300 coins in both.
        return {{"errcode", 0},
                {"data",
                 {{{"type", 3},
                   {"mcList",
                    {{{"money", 30}, {"biAmount", 300}, {"productIdentifier", "coins.300"}},
                     {{"money", 6}, {"biAmount", 60}, {"productIdentifier", "coins.60"}},
                     {{"money", 12}, {"biAmount", 120}, {"productIdentifier", "coins.120"}}}}}}}};
    }
    void answerProducts(const Json& reply) { answer("GetRechargeRankList", StubbedReply::json(reply)); }

    template <class Page>
    std::shared_ptr<Page> push(const std::shared_ptr<Page>& page) {
        navigation->pushViewController(page, false);
        window->layoutIfNeeded();
        runUntilIdle();
        // Moves the clock on so short delays can end; the second layout then picks up what the
        // replies changed in the views.
        advance(1);
        window->layoutIfNeeded();
        return page;
    }

    // The decoded queries of the GET requests sent for `key`, oldest first.
    std::vector<QueryPairs> queriesSentTo(const std::string& key) const {
        std::vector<QueryPairs> queries;
        for (const auto& request : stubs->requests())
            if (request.url.path() == "/qvapi/" + key) queries.push_back(queryPairs(request.url.query()));
        return queries;
    }

    // Gives null when no pop-up is up. The result shares ownership, so call again to see whether
    // the view is still shown instead of keeping an old pointer.
    std::shared_ptr<ZUVVIPLevelUpView> levelUp() const {
        for (const auto& view : window->subviews())
            if (auto shown = std::dynamic_pointer_cast<ZUVVIPLevelUpView>(view)) return shown;
        return nullptr;
    }

    // The first analytics record of `code` at `position`: value, route and
    // custom dimensions.
    struct Event {
        std::string value, route;
        Json dimensions;
    };
    std::optional<Event> event(const std::string& code, const std::string& position) {
        // Lets queued work finish first, so a record still on its way is not taken for a missing
        // one.
        runUntilIdle();
        for (const auto& query : statisticsQueries())
            if (queryValue(query, "e") == code && queryValue(query, "pos") == position)
                return Event{queryValue(query, "v"), queryValue(query, "route"),
                             hasKey(query, "custom_dim") ? Json::parse(queryValue(query, "custom_dim")) : Json()};
        return std::nullopt;
    }

    std::shared_ptr<ZUVBaseViewController> root;
    std::shared_ptr<ZUVBaseNavigationController> navigation;
};
