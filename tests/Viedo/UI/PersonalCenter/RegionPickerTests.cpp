// The region lists as the build writes them, and the three-wheel picker:
// the texts it hands over (municipalities without their province, the
// exact municipality test), the wheels that reset behind a turned one,
// exactly one block called once, and lists that are empty, malformed or
// lack a city's areas.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../Account/LoginServiceTestFixture.h"
#include "NSBundle.h"
#include "UI/PersonalCenter/Model/ZUVAddressManager.h"
#include "UI/PersonalCenter/Model/ZUVDeliveryAddress.h"
#include "UI/PersonalCenter/Views/ZUVAddressSelectView.h"
#include "UILabel.h"
#include "UIScreen.h"

namespace {

// Fills the shared region lists, puts the picker on the fixture's window and reads back what it
// shows and hands over. The lists come first, from loadLists or written straight into the manager,
// and showPicker follows, returning once the picker has slid in. From then on turn stands for a
// person's hand on a wheel. The picker's two blocks write into a Handed by reference, so that
// record must outlive the picker. The address text at the end needs no window and runs without the
// fixture.
class RegionPickerTest : public LoginServiceTestFixture {
protected:
    // Each commit is kept as a pair, display text first and stored text second. Keeping a list
    // rather than the last pair makes a block called twice visible.
    struct Handed {
        std::vector<std::pair<std::string, std::string>> commits;
        int cancels = 0;
    };

    // The block may only run from the main queue, so the flag must still be false right after the
    // call and true once the queue is drained. The block refers to a local flag, which is why the
    // queue has to run before this returns.
    std::shared_ptr<ZUVAddressManager> loadLists() {
        auto manager = ZUVAddressManager::shareInstanceManager();
        bool finished = false;
        manager->prepareAddressDataFinish([&] { finished = true; });
        EXPECT_FALSE(finished) << "handed over on the main queue, later";
        runUntilIdle();
        EXPECT_TRUE(finished);
        return manager;
    }

    // The picker starts just below the bottom edge of the screen, and the advance carries it
    // through its slide, so tests see it at rest.
    std::shared_ptr<ZUVAddressSelectView> showPicker(Handed& handed) {
        const CGSize screen = UIScreen::mainScreen()->bounds().size;
        auto picker = ZUVAddressSelectView::create(CGRectMake(0, screen.height, screen.width, 280));
        picker->showWithCommitBlock(
            [&handed](const std::string& display, const std::string& stored) {
                handed.commits.emplace_back(display, stored);
            },
            [&handed] { ++handed.cancels; });
        window->layoutIfNeeded();
        advance(0.31);
        return picker;
    }

    // A person turning a wheel to a row.
    static void turn(const std::shared_ptr<ZUVAddressSelectView>& picker, int64_t component, int64_t row) {
        // In UIKit a selection made in code does not reach the delegate, so the wheel is moved
        // first and the picker told afterwards, with the row already in place.
        picker->pickView()->selectRow(row, component, false);
        picker->didSelectRow(picker->pickView(), row, component);
    }

    // A missing name is recorded as a failure but does not stop the test, which goes on with index
    // 0; the lists must therefore be loaded and not empty.
    static int64_t provinceIndex(const std::string& name) {
        const auto& provinces = ZUVAddressManager::shareInstanceManager()->provinceArray;
        for (size_t i = 0; i < provinces.size(); ++i)
            if (provinces[i]->name == name) return static_cast<int64_t>(i);
        ADD_FAILURE() << name;
        return 0;
    }

    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the path is returned. A file of the same name is overwritten.
    std::string writeFile(const std::string& name, const std::string& text) {
        const std::string path = sandboxHome() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(RegionPickerTest, TheListsBeginWithBeijingAndEveryCityHasItsAreas) {
    auto manager = loadLists();
    ASSERT_EQ(manager->provinceArray.size(), 31u) << "the province-level divisions of the mainland";
    const auto& beijing = *manager->provinceArray.front();
    EXPECT_EQ(beijing.name, "北京");
    EXPECT_EQ(beijing.code, "110000");
    ASSERT_EQ(beijing.citiesArr.size(), 1u);
    EXPECT_EQ(beijing.citiesArr[0]->name, "北京市");
    EXPECT_EQ(beijing.citiesArr[0]->province_code, "110000");
    auto area = manager->areaAt(beijing.citiesArr[0], 0);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->name, "东城区");
    // The area points back to its city by code, the same code under which the city's areas are
    // looked up.
    EXPECT_EQ(area->city_code, beijing.citiesArr[0]->code);

    // Walks the whole list, so a gap in the data is reported with the province and city that lack
    // it.
    for (const auto& province : manager->provinceArray) {
        EXPECT_FALSE(province->citiesArr.empty()) << province->name;
        for (const auto& city : province->citiesArr)
            EXPECT_FALSE(manager->areasOfCity(*city).empty()) << province->name << city->name;
    }
    const auto& zhejiang = *manager->provinceArray[static_cast<size_t>(provinceIndex("浙江省"))];
    EXPECT_EQ(zhejiang.citiesArr.front()->name, "杭州市");
}

TEST_F(RegionPickerTest, AnUntouchedCommitHandsOverBeijingDongchengAndCloses) {
    loadLists();
    Handed handed;
    auto picker = showPicker(handed);
    EXPECT_EQ(picker->superview(), window);
    ASSERT_TRUE(picker->shadeView());
    EXPECT_DOUBLE_EQ(picker->shadeView()->alpha(), ZUVAddressSelectView::kShadeAlpha);
    EXPECT_DOUBLE_EQ(picker->frame().origin.y, UIScreen::mainScreen()->bounds().size.height - 280);
    EXPECT_EQ(picker->pickView()->numberOfComponents(), 3);
    // The row comes first and the component second: this is the top row of the third wheel, the
    // areas of the first city.
    auto firstRow = std::dynamic_pointer_cast<UILabel>(picker->pickView()->viewForRow(0, 2));
    ASSERT_TRUE(firstRow);
    EXPECT_EQ(firstRow->text(), "东城区");

    // Only the first of the three calls may count. The later two arrive while the picker is still
    // sliding out, when a second tap is still possible.
    picker->buttonCommit();
    picker->buttonCommit();
    picker->buttonCancel();
    // The province 北京 is left out of both texts, since the city 北京市 already says it; the stored
    // text differs from the display only by its comma.
    EXPECT_EQ(handed.commits, (std::vector<std::pair<std::string, std::string>>{{"北京市东城区", "北京市,东城区"}}));
    EXPECT_EQ(handed.cancels, 0);
    EXPECT_EQ(picker->superview(), window) << "on screen while it slides away";
    advance(0.31);
    EXPECT_FALSE(picker->superview());
    EXPECT_FALSE(picker->shadeView()->superview());
}

TEST_F(RegionPickerTest, CancelCallsOnlyTheCancelBlock) {
    loadLists();
    Handed handed;
    auto picker = showPicker(handed);
    // A wheel is turned first, so there is a real choice that cancelling has to throw away.
    turn(picker, 0, provinceIndex("浙江省"));
    picker->buttonCancel();
    picker->buttonCommit();
    advance(0.31);
    EXPECT_TRUE(handed.commits.empty());
    EXPECT_EQ(handed.cancels, 1);
    EXPECT_FALSE(picker->superview());
}

TEST_F(RegionPickerTest, MunicipalitiesLeaveTheirProvinceOutAndTurnedWheelsResetTheOnesBehind) {
    auto manager = loadLists();
    Handed handed;
    auto picker = showPicker(handed);

    const int64_t shanghai = provinceIndex("上海");
    turn(picker, 0, shanghai);
    // Row 1 rather than 0, so the text proves that the turned area is read and not the default
    // one.
    turn(picker, 2, 1);
    const auto city = manager->provinceArray[static_cast<size_t>(shanghai)]->citiesArr[0];
    const std::string area = manager->areaAt(city, 1)->name;
    EXPECT_EQ(picker->selectAddress(), "上海市" + area);
    EXPECT_EQ(picker->sepAddress(), "上海市," + area);

    // A later city and area of a province, then another province: its first city and area.
    const int64_t zhejiang = provinceIndex("浙江省");
    // Rows 2 and 3 are both away from the start, so the resets checked after the next province are
    // real changes.
    turn(picker, 0, zhejiang);
    turn(picker, 1, 2);
    turn(picker, 2, 3);
    const auto province = manager->provinceArray[static_cast<size_t>(zhejiang)];
    EXPECT_EQ(picker->sepAddress(), province->name + "," + province->citiesArr[2]->name + "," +
                                        manager->areaAt(province->citiesArr[2], 3)->name);
    turn(picker, 0, zhejiang + 1);
    EXPECT_EQ(picker->selectCityIndex(), 0);
    EXPECT_EQ(picker->selectAreaIndex(), 0);
    // The picker keeps its own indexes beside the wheels' rows. Both must go back to 0, or the
    // wheel would show one place while another was handed over.
    EXPECT_EQ(picker->pickView()->selectedRowInComponent(1), 0);
    EXPECT_EQ(picker->pickView()->selectedRowInComponent(2), 0);
    const auto anhui = manager->provinceArray[static_cast<size_t>(zhejiang + 1)];
    const std::string anhuiFirst =
        anhui->name + "," + anhui->citiesArr[0]->name + "," + manager->areaAt(anhui->citiesArr[0], 0)->name;

    // The city wheel brings the area wheel back to its first row.
    turn(picker, 1, 1);
    turn(picker, 2, 2);
    turn(picker, 1, 0);
    EXPECT_EQ(picker->selectAreaIndex(), 0);
    EXPECT_EQ(picker->pickView()->selectedRowInComponent(2), 0);
    picker->buttonCommit();
    ASSERT_EQ(handed.commits.size(), 1u);
    EXPECT_EQ(handed.commits[0].second, anhuiFirst);
    // The added comma gives read an empty street, so all three names land in the region: "a,b,c,"
    // becomes {a, b, c} and "". Joining them must give the same display text as the picker's.
    EXPECT_EQ(handed.commits[0].first, ZUVDeliveryAddress::regionDisplay(ZUVDeliveryAddress::read(anhuiFirst + ",").region));
}

TEST_F(RegionPickerTest, TheMunicipalityTestIsExactAndACityWithoutAreasGivesNothing) {
    auto manager = ZUVAddressManager::shareInstanceManager();
    // The name begins like a municipality's but is not equal to one, so the province has to stay
    // in the text. The lists are written straight into the manager, without loading.
    manager->provinceArray = JsonRecord::recordsFromJsonArray<ProvinceModel>(Json::parse(R"([
        {"name": "北京X", "code": "1", "cities": [{"name": "甲市", "code": 7, "province_code": "1"},
                                                 {"name": "乙市", "code": "8", "province_code": "1"}]}])"));
    // Only code 7 has areas here, so 乙市 with code 8 is the city that has none.
    manager->areaDic = Json::parse(R"({"7": [{"code": "71", "name": "丙区", "city_code": "7"}]})");
    Handed handed;
    auto picker = showPicker(handed);
    EXPECT_EQ(picker->sepAddress(), "北京X,甲市,丙区") << "a city code given as a number keys its areas as text";
    turn(picker, 1, 1);
    EXPECT_EQ(picker->pickView()->numberOfRowsInComponent(2), 0);
    // With no area to read, both texts are empty as a whole; the province and city are not handed
    // over alone.
    EXPECT_EQ(picker->selectAddress(), "");
    EXPECT_EQ(picker->sepAddress(), "");
    // The third wheel has no rows at this point, so row 5 lies outside it and must be ignored
    // instead of read.
    turn(picker, 2, 5);
    EXPECT_EQ(picker->sepAddress(), "") << "a row past the end reads nothing";
    picker->buttonCommit();
    // The commit block is still called once, with two empty texts, so a caller has to expect them.
    EXPECT_EQ(handed.commits, (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
}

TEST_F(RegionPickerTest, MissingOrMalformedListsReadAsEmptyAndThePickerShowsNothing) {
    // From here the lists are looked up in the sandbox, which holds neither file on the first
    // load.
    NSBundle::mainBundle()->setResourcePath(sandboxHome());
    auto manager = loadLists();
    EXPECT_TRUE(manager->provinceArray.empty());
    EXPECT_TRUE(manager->areaDic.empty());

    // The province list breaks off inside a dictionary, while the area list parses well but has an
    // array as its root.
    writeFile("province.plist", "<?xml version=\"1.0\"?><plist><array><dict><key>name</key>");
    writeFile("area.plist", "<?xml version=\"1.0\"?><plist><array/></plist>");
    manager = loadLists();
    EXPECT_TRUE(manager->provinceArray.empty());
    // An empty array would also count as empty, so the type is tested too: areas are looked up by
    // key and need an object.
    EXPECT_TRUE(manager->areaDic.is_object() && manager->areaDic.empty()) << "an area list that is no dictionary";

    Handed handed;
    auto picker = showPicker(handed);
    for (int64_t component = 0; component < 3; ++component)
        EXPECT_EQ(picker->pickView()->numberOfRowsInComponent(component), 0);
    picker->buttonCommit();
    EXPECT_EQ(handed.commits, (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
}

// The last comma divides region from street, and without a comma the whole text is street. A comma
// inside a street therefore moves its first part into the region: "北京市,东城区,X号,2层" reads X号 as a
// third region name and 2层 as the street. The full-width comma does not divide anything.
TEST(DeliveryAddressText, ReadsEveryCommaAndWritesBackWhatItRead) {
    const struct {
        std::string stored;
        std::vector<std::string> region;
        std::string street;
    } cases[] = {
        {"浙江省,杭州市,西湖区,文三路1号", {"浙江省", "杭州市", "西湖区"}, "文三路1号"},
        {"北京市,东城区,X", {"北京市", "东城区"}, "X"},
        {"北京市,东城区,X号,2层", {"北京市", "东城区", "X号"}, "2层"},
        {"只有街道，全角逗号", {}, "只有街道，全角逗号"},
        {"", {}, ""},
        {",,", {"", ""}, ""},
    };
    for (const auto& test : cases) {
        const auto parts = ZUVDeliveryAddress::read(test.stored);
        EXPECT_EQ(parts.region, test.region) << test.stored;
        EXPECT_EQ(parts.street, test.street) << test.stored;
        // Joining region and street again must give the stored text exactly, empty names included:
        // ",," is {"", ""} and an empty street. Texts without a region are left out of this round
        // trip.
        if (!parts.region.empty()) {
            EXPECT_EQ(ZUVDeliveryAddress::stored(ZUVDeliveryAddress::regionStored(parts.region), parts.street),
                      test.stored);
        }
    }
    EXPECT_EQ(ZUVDeliveryAddress::display("浙江省,杭州市,西湖区,文三路1号"), "浙江省杭州市西湖区文三路1号");
    // 10000 commas make 10001 empty parts, of which the last is the street and the other 10000 are
    // the region.
    const std::string commas(10000, ',');
    EXPECT_EQ(ZUVDeliveryAddress::read(commas).region.size(), 10000u);
    EXPECT_EQ(ZUVDeliveryAddress::display(commas), "");
}

}  // namespace
