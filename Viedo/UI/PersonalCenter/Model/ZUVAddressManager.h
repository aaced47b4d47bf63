#pragma once
// The region lists of the delivery address, from the bundle's property
// lists "province" (provinces with their cities) and "area" (a city's
// code text -> its areas). The address form loads them anew each time it
// opens; the picker reads them on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Json.h"
#include "NSObject.h"
#include "UI/PersonalCenter/Model/AreaModel.h"
#include "UI/PersonalCenter/Model/ProvinceModel.h"

class ZUVAddressManager : public NSObject {
public:
    struct RegionLists {
        std::vector<std::shared_ptr<ProvinceModel>> provinces;
        // An object; empty when the resource is missing or not a dictionary.
        Json areas = Json::object();
    };

    static std::shared_ptr<ZUVAddressManager> create() { return createObject<ZUVAddressManager>(); }
    static std::shared_ptr<ZUVAddressManager> shareInstanceManager();

    // Reads both resources (any thread). A missing or malformed resource
    // gives an empty list.
    static RegionLists prepareData();
    // Loads the lists on the global queue, hands them over complete on the
    // main queue, then calls `finish` there (when set).
    void prepareAddressDataFinish(std::function<void()> finish);

    std::vector<std::shared_ptr<ProvinceModel>> provinceArray;
    Json areaDic = Json::object();

    // The areas listed under a city (empty for a city without an entry).
    const Json& areasOfCity(const CityModel& city) const;
    // Null past either end of the list (or for a null province or city).
    std::shared_ptr<ProvinceModel> provinceAt(int64_t index) const;
    static std::shared_ptr<CityModel> cityAt(const std::shared_ptr<ProvinceModel>& province, int64_t index);
    std::shared_ptr<AreaModel> areaAt(const std::shared_ptr<CityModel>& city, int64_t index) const;
};
