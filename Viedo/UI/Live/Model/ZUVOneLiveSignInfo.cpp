/*
 * Turns the partner's signed user data from JSON into a record and passes a newly signed one to
 * the shared data manager, which holds it from then on.
 */
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"

#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonFields.h"
#include "JsonValue.h"

std::shared_ptr<ZUVOneLiveSignInfo> ZUVOneLiveSignInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVOneLiveSignInfo>(dictionary);
}

void ZUVOneLiveSignInfo::resetYzbUserInfoWithsignedInfoDic(const Json& signedInfo) {
    // A missing sign and a null one both read as null here, so either leaves the held record in
    // place.
    if (JsonValue::member(signedInfo, "sign").is_null()) return;
    ZUVDataManager::sharedDataManager()->setOneLiveSignInfo(recordFromDictionary(signedInfo));
}

const JsonFieldList& ZUVOneLiveSignInfo::jsonFields() const {
    // Built at the first call and shared by all records, since it holds member pointers and no
    // values.
    static const JsonFieldList fields = JsonFields<ZUVOneLiveSignInfo>()
                                            .field("xuid", &ZUVOneLiveSignInfo::xuid)
                                            .field("xavatar", &ZUVOneLiveSignInfo::xavatar)
                                            .field("sex", &ZUVOneLiveSignInfo::sex)
                                            .field("birthday", &ZUVOneLiveSignInfo::birthday)
                                            .field("nickname", &ZUVOneLiveSignInfo::nickname)
                                            .field("sign", &ZUVOneLiveSignInfo::sign);
    return fields;
}
