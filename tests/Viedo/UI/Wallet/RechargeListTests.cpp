// The coin products of the server's list, their preselection and the pay
// ways, and the recharge outcome event.
#include <gtest/gtest.h>

#include "App/ViedoRegistration.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "QuavelTest.h"
#include "UI/Wallet/Model/ZUVCoinBanlaceControllerModel.h"

namespace {

// The server's list goes through two stages here. The named transform turns raw JSON into groups
// of products, and the model then drops products without an id, sorts by price, selects one for
// the given lack and builds the pay ways. The pay ways also depend on payBits from the shared
// version info, so a test sets that before it hands the groups to the model.
class RechargeListTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        // The transform is looked up by its name, so it has to be registered before transformed is
        // called.
        registerResultTransforms();
    }

    // Data that is no list after the transform gives an empty vector, the same as a list without
    // groups.
    static std::vector<std::shared_ptr<ZUVRechargeListItem>> transformed(const Json& data) {
        auto result = ZUVResult::create();
        result->setDataOriginal(data);
        ZUVResultTransforms::transformNamed("changeRechargeList")(*result);
        std::vector<std::shared_ptr<ZUVRechargeListItem>> groups;
        if (!result->data.isList()) return groups;
        for (const auto& element : result->data.list())
            groups.push_back(std::dynamic_pointer_cast<ZUVRechargeListItem>(element.object()));
        return groups;
    }

    // The prices stand out of order, 6, 30 and 12, so that sorting shows. Of the five products,
    // the one with a blank id and the one with none must go, leaving three.
    static Json appStoreGroup() {
        return Json::array({{{"type", 3},
                             {"mcList",
                              {{{"money", 6}, {"biAmount", 60}, {"productIdentifier", "coins.60"}},
                               {{"money", 30}, {"biAmount", 300}, {"productIdentifier", "coins.300"}},
                               {{"money", 12}, {"biAmount", 120}, {"productIdentifier", "coins.120"}},
                               {{"money", 1}, {"biAmount", 10}, {"productIdentifier", " "}},
                               {{"money", 2}, {"biAmount", 20}}}}}});
    }

    // The chosen product's coins.
    static int64_t chosen(const ZUVCoinBanlaceControllerModel& model) {
        // Starts at -1 for no selection and turns to -2 at a second one, so an expected coin count
        // also proves that exactly one product is selected.
        int64_t coins = -1;
        for (const auto& product : model.infoProducts.at(3))
            if (product->isSelectedInfo) coins = coins == -1 ? product->biAmount : -2;
        return coins;
    }
};

TEST_F(RechargeListTest, TheCheapestProductCoveringTheLackIsChosenElseTheDearest) {
    ZUVDataManager::sharedDataManager()->setVersionInfo({{"payBits", "001"}});
    auto model = ZUVCoinBanlaceControllerModel::create();
    // With 60, 120 and 300 coins on offer, a lack of 100 takes 120, 500 is beyond them all and
    // takes 300, and 0 or -5 is covered by the cheapest. The model is reused, so each call must
    // replace the former products and selection.
    for (auto [need, coins] : std::vector<std::pair<int64_t, int64_t>>{{100, 120}, {500, 300}, {0, 60}, {-5, 60}}) {
        model->requestProductListData(transformed(appStoreGroup()), need);
        ASSERT_EQ(model->infoProducts.at(3).size(), 3u) << "products without an id are left out";
        EXPECT_EQ(model->infoProducts.at(3)[1]->money, 12) << "cheapest first";
        EXPECT_EQ(chosen(*model), coins) << need;
    }
    ASSERT_EQ(model->payWaysData.size(), 1u);
    EXPECT_EQ(model->payWaysData[0]->paywayIcon, "apple_pay");
    EXPECT_EQ(model->payWaysData[0]->payWayTitle, "Apple充值");
    EXPECT_EQ(model->infoPayWaySelected, model->payWaysData[0]);
    EXPECT_TRUE(model->infoPayWaySelected->isSelectPayWay);
}

TEST_F(RechargeListTest, PayBitsDecideThePayWaysAndOtherPayTypesGiveNone) {
    auto model = ZUVCoinBanlaceControllerModel::create();
    // The products stay whatever the bits say; only the pay way goes. Compared with 001 above, 110
    // has the third digit off, and null stands for a reply without usable bits.
    for (const Json& bits : {Json("110"), Json(nullptr)}) {
        ZUVDataManager::sharedDataManager()->setVersionInfo({{"payBits", bits}});
        model->requestProductListData(transformed(appStoreGroup()), 0);
        EXPECT_EQ(model->infoProducts.size(), 1u);
        EXPECT_TRUE(model->payWaysData.empty()) << bits;
    }
    // With every bit on, the empty result can only come from the types 1 and 7. It also shows that
    // the products of the loop above were cleared.
    ZUVDataManager::sharedDataManager()->setVersionInfo({{"payBits", "111"}});
    Json others = {{{"type", 1}, {"mcList", {{{"money", 6}, {"biAmount", 60}, {"productIdentifier", "a"}}}}},
                   {{"type", 7}, {"mcList", {{{"money", 6}, {"biAmount", 60}, {"productIdentifier", "b"}}}}}};
    model->requestProductListData(transformed(others), 0);
    EXPECT_TRUE(model->infoProducts.empty());
    EXPECT_TRUE(model->payWaysData.empty());
}

TEST_F(RechargeListTest, TheTransformSurvivesRepliesOfAnyShape) {
    EXPECT_TRUE(transformed(Json::object()).empty());
    // The number and the null are dropped and both objects stay. A product list that is text reads
    // as empty, and a type sent as text reads as the number 3.
    auto groups = transformed(Json::array({7, nullptr, {{"type", 3}, {"mcList", "x"}}, {{"type", "3"}}}));
    ASSERT_EQ(groups.size(), 2u) << "elements that are no object are left out";
    EXPECT_TRUE(groups[0]->mcList.empty());
    EXPECT_EQ(groups[1]->type, 3);

    // All prices are equal and the coins count up from 0, so a lack of 99 has to select the
    // hundredth entry, which must still lie within the page's limit.
    Json many = Json::array();
    for (int i = 0; i < 10000; ++i)
        many.push_back({{"money", "6"}, {"biAmount", i}, {"productIdentifier", "p" + std::to_string(i)}});
    ZUVDataManager::sharedDataManager()->setVersionInfo({{"payBits", "001"}});
    auto model = ZUVCoinBanlaceControllerModel::create();
    model->requestProductListData(transformed(Json::array({{{"type", 3}, {"mcList", many}}})), 99);
    ASSERT_EQ(model->infoProducts.at(3).size(), ZUVReplyList::kMostPerPage) << "a page's worth of products";
    EXPECT_EQ(model->infoProducts.at(3)[0]->money, 6) << "a price as text reads as its number";
    EXPECT_EQ(chosen(*model), 99);
}

}  // namespace
