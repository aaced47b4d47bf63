#pragma once
// One tag of a video, filled by the mapper alone.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVVideoLabel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVVideoLabel> create() { return createObject<ZUVVideoLabel>(); }

    const JsonFieldList& jsonFields() const override;

    std::string label;
    uint32_t label_id = 0;
};
