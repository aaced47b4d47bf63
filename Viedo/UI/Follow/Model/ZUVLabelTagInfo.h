#pragma once
// One coloured tag of a suggested person. The server picks each tag's
// colour as a 24-bit RGB number; the client has no colour table of its
// own. A colour that is not such a number (negative, above 0xFFFFFF, not a
// number) shows as black, as a tag without one does.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "UIColor.h"

class ZUVLabelTagInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVLabelTagInfo> create() { return createObject<ZUVLabelTagInfo>(); }
    // Null for anything but an object.
    static std::shared_ptr<ZUVLabelTagInfo> recordFromDictionary(const Json& dictionary);

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    std::string label;
    uint64_t color = 0;
    // The opaque colour of `color`, made when the tag is read.
    UIColorPtr labelColorShow;
};
