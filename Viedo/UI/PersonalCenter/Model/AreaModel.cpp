/*
 * Fills an area from JSON through a table of keys and member pointers, built on the first call and
 * shared by all instances.
 */
#include "UI/PersonalCenter/Model/AreaModel.h"

#include "JsonFields.h"

const JsonFieldList& AreaModel::jsonFields() const {
    static const JsonFieldList fields = JsonFields<AreaModel>()
                                            .field("code", &AreaModel::code)
                                            .field("name", &AreaModel::name)
                                            .field("city_code", &AreaModel::city_code);
    return fields;
}
