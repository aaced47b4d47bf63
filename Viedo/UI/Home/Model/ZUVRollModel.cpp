/*
 * Turns one JSON object into a carousel or footer item. The shared mapper fills the members bound
 * to keys in jsonFields, then didFillFromJson judges the filled record: it refuses unknown types
 * and, for an ad, builds the nested ad from the same object.
 */
#include "UI/Home/Model/ZUVRollModel.h"

#include "App/Ads/ZUVAdInfo.h"
#include "JsonFields.h"

std::shared_ptr<ZUVRollModel> ZUVRollModel::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVRollModel>(dictionary);
}

const JsonFieldList& ZUVRollModel::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVRollModel>()
                                            .field("type", &ZUVRollModel::type)
                                            .field("imgUrl", &ZUVRollModel::imgUrl)
                                            .field("tid", &ZUVRollModel::tid)
                                            .field("name", &ZUVRollModel::name)
                                            .field("bangFlag", &ZUVRollModel::bangFlag)
                                            .field("vid", &ZUVRollModel::vid)
                                            .field("mp4Url", &ZUVRollModel::mp4Url)
                                            .field("adid", &ZUVRollModel::adid)
                                            .field("adurl", &ZUVRollModel::adurl)
                                            .field("desc", &ZUVRollModel::desc)
                                            .field("width", &ZUVRollModel::width)
                                            .field("height", &ZUVRollModel::height)
                                            .field("y", &ZUVRollModel::y)
                                            .field("memberid", &ZUVRollModel::memberid);
    return fields;
}

bool ZUVRollModel::didFillFromJson(const Json& object) {
    // Runs after the fields are filled, since it tests the mapped type. The default 0 fails the
    // lower bound and 5 the upper, so only 1 to 4 pass.
    if (type < ZUVRollTypeTopic || type > ZUVRollTypeLiveRoom) return false;
    // Cleared before the type test so that filling a record again as a non-ad leaves no earlier ad
    // on it.
    adInfo = nullptr;
    if (type == ZUVRollTypeAdWebPage) {
        adInfo = ZUVAdInfo::recordFromDictionary(object);
        // An ad that can't be built leaves adInfo null, yet the item itself is still accepted, so
        // readers must check the pointer.
        if (adInfo) adInfo->type = adInfo->adType;
    }
    return true;
}
