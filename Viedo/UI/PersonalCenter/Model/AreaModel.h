#pragma once
// An area (district or county) of a city in the region lists, made when a
// wheel shows it.
#include <memory>
#include <string>

#include "JsonRecord.h"
#include "NSObject.h"

class AreaModel : public NSObject, public JsonRecord {
public:
    static std::shared_ptr<AreaModel> create() { return createObject<AreaModel>(); }
    const JsonFieldList& jsonFields() const override;

    std::string code;
    std::string name;
    std::string city_code;
};
