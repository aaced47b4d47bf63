/*
 * Ties the rewarder's members to the keys of a reply entry; isNeedAnimation has no key, so it
 * stays false unless code sets it.
 */
#include "UI/Reward/Model/ZUVRewardPersonInfo.h"

#include "JsonFields.h"

const JsonFieldList& ZUVRewardPersonInfo::jsonFields() const {
    // One table serves all instances, since it holds pointers to members and not addresses inside
    // an object. A new reply field needs a line here too.
    static const JsonFieldList fields = JsonFields<ZUVRewardPersonInfo>()
                                            .field("uid", &ZUVRewardPersonInfo::uid)
                                            .field("head", &ZUVRewardPersonInfo::head)
                                            .field("nick", &ZUVRewardPersonInfo::nick)
                                            .field("price", &ZUVRewardPersonInfo::price)
                                            .field("type", &ZUVRewardPersonInfo::type)
                                            .field("state", &ZUVRewardPersonInfo::state)
                                            .field("giftDes", &ZUVRewardPersonInfo::giftDes)
                                            .field("giftImg", &ZUVRewardPersonInfo::giftImg);
    return fields;
}
