/*
 * Reads the region property lists off the main thread and answers lookups by wheel index. A load
 * fills a RegionLists of its own on the global queue, and one block on the main queue then moves
 * it into the members, so main-thread readers never meet half of a load. Lookups go from province
 * to city to area, and a null from one step gives null in the next.
 */
#include "UI/PersonalCenter/Model/ZUVAddressManager.h"

#include "DispatchQueue.h"
#include "NSBundle.h"
#include "PropertyList.h"
#include "SingletonRegistry.h"

namespace {

Json resource(const char* name) {
    const std::string path = NSBundle::mainBundle()->pathForResource(name, "plist");
    if (path.empty()) return nullptr;
    // An unreadable file gives null just as a missing one does, and prepareData turns both into
    // empty lists.
    return PropertyList::readFile(path).value_or(nullptr);
}

}  // namespace

std::shared_ptr<ZUVAddressManager> ZUVAddressManager::shareInstanceManager() {
    return SingletonRegistry::shared<ZUVAddressManager>();
}

ZUVAddressManager::RegionLists ZUVAddressManager::prepareData() {
    RegionLists lists;
    Json areas = resource("area");
    if (areas.is_object()) lists.areas = std::move(areas);
    lists.provinces = JsonRecord::recordsFromJsonArray<ProvinceModel>(resource("province"));
    return lists;
}

void ZUVAddressManager::prepareAddressDataFinish(std::function<void()> finish) {
    // Weak, so a running load doesn't keep the manager alive; `finish` runs even when the manager
    // has gone.
    std::weak_ptr<ZUVAddressManager> weak = std::static_pointer_cast<ZUVAddressManager>(shared_from_this());
    auto lists = std::make_shared<RegionLists>();
    dispatchToGlobalThenMain([lists] { *lists = prepareData(); },
                             [weak, lists, finish = std::move(finish)] {
                                 if (auto manager = weak.lock()) {
                                     manager->provinceArray = std::move(lists->provinces);
                                     manager->areaDic = std::move(lists->areas);
                                 }
                                 if (finish) finish();
                             });
}

// The result refers into areaDic and holds only until the next load replaces it. `none` is static
// so that the fallback outlives the call too.
const Json& ZUVAddressManager::areasOfCity(const CityModel& city) const {
    static const Json none = Json::array();
    const auto found = areaDic.find(city.code);
    return found != areaDic.end() && found->is_array() ? *found : none;
}

std::shared_ptr<ProvinceModel> ZUVAddressManager::provinceAt(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(provinceArray.size())) return nullptr;
    return provinceArray[static_cast<std::size_t>(index)];
}

std::shared_ptr<CityModel> ZUVAddressManager::cityAt(const std::shared_ptr<ProvinceModel>& province, int64_t index) {
    if (!province || index < 0 || index >= static_cast<int64_t>(province->citiesArr.size())) return nullptr;
    return province->citiesArr[static_cast<std::size_t>(index)];
}

// Makes a new record on each call, so asking twice for one row gives two objects.
std::shared_ptr<AreaModel> ZUVAddressManager::areaAt(const std::shared_ptr<CityModel>& city, int64_t index) const {
    if (!city) return nullptr;
    const Json& areas = areasOfCity(*city);
    if (index < 0 || index >= static_cast<int64_t>(areas.size())) return nullptr;
    return JsonRecord::recordFromJson<AreaModel>(areas[static_cast<std::size_t>(index)]);
}
