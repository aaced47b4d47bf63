#pragma once
// One video category offered by the interest onboarding, from one element
// of the "GetVideoTypes" reply, with the user's tick.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVCustomVtTypes : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVCustomVtTypes> create() { return createObject<ZUVCustomVtTypes>(); }
    // The mapper; null for anything but an object.
    static std::shared_ptr<ZUVCustomVtTypes> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;

    int64_t vtid = 0;
    std::string name;
    std::string imgUrl;     // the category's icon
    bool selected = false;  // ticked on the page; never read from the reply
};
