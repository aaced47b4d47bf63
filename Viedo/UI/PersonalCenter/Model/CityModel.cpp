/*
 * Ties a city's JSON keys to its members through one static table, built on the first call and
 * shared by all instances.
 */
#include "UI/PersonalCenter/Model/CityModel.h"

#include "JsonFields.h"

const JsonFieldList& CityModel::jsonFields() const {
    static const JsonFieldList fields = JsonFields<CityModel>()
                                            .field("name", &CityModel::name)
                                            .field("code", &CityModel::code)
                                            .field("province_code", &CityModel::province_code);
    return fields;
}
