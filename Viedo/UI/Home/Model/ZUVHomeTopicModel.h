#pragma once
// A topic: its id and name. Openers make one holding only the id; the
// topic page loads the rest.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVHomeTopicModel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVHomeTopicModel> create() { return createObject<ZUVHomeTopicModel>(); }

    int64_t tid = 0;
    std::string name;
};
