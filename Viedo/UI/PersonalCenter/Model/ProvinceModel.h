#pragma once
// A province of the region lists with its cities, as read and as records.
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "JsonRecord.h"
#include "NSObject.h"
#include "UI/PersonalCenter/Model/CityModel.h"

class ProvinceModel : public NSObject, public JsonRecord {
public:
    static std::shared_ptr<ProvinceModel> create() { return createObject<ProvinceModel>(); }
    const JsonFieldList& jsonFields() const override;
    // Builds citiesArr from cities, in order.
    bool didFillFromJson(const Json& object) override;

    std::string name;
    std::string code;
    // The city dictionaries as read.
    Json cities;
    std::vector<std::shared_ptr<CityModel>> citiesArr;
};
