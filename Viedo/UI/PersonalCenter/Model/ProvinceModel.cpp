/*
 * Ties a province's JSON keys to its members and, after a fill, turns the raw `cities` into city
 * records.
 */
#include "UI/PersonalCenter/Model/ProvinceModel.h"

#include "JsonFields.h"

const JsonFieldList& ProvinceModel::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ProvinceModel>()
                                            .field("name", &ProvinceModel::name)
                                            .field("code", &ProvinceModel::code)
                                            .field("cities", &ProvinceModel::cities);
    return fields;
}

// Needs `cities` filled already; the records built from it replace any earlier ones.
bool ProvinceModel::didFillFromJson(const Json&) {
    citiesArr = JsonRecord::recordsFromJsonArray<CityModel>(cities);
    return true;
}
