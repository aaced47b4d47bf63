#pragma once
// The person behind one reward of a video: who gave it, what (the gift id
// in `type`, its text and picture) and how many coins in all.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVRewardPersonInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVRewardPersonInfo> create() { return createObject<ZUVRewardPersonInfo>(); }

    const JsonFieldList& jsonFields() const override;

    int64_t uid = 0;
    std::string head;
    std::string nick;
    int64_t price = 0;
    int64_t type = 0;
    // 0 for a normal account; anything else marks a banned one.
    int64_t state = 0;
    std::string giftDes;
    std::string giftImg;
    // The viewer's own new entry: the strip pops it in once. Never sent.
    bool isNeedAnimation = false;
};
