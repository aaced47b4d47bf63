#pragma once
// A city of the region lists; its code's text is the key of its areas.
#include <memory>
#include <string>

#include "JsonRecord.h"
#include "NSObject.h"

class CityModel : public NSObject, public JsonRecord {
public:
    static std::shared_ptr<CityModel> create() { return createObject<CityModel>(); }
    const JsonFieldList& jsonFields() const override;

    std::string name;
    // A text or a number in the list; kept as text.
    std::string code;
    std::string province_code;
};
