#include "UI/Live/Model/ZUVLiveFollowsInfo.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "JsonFields.h"
#include "JsonParsing.h"
#include "JsonValue.h"

std::shared_ptr<ZUVLiveFollowsInfo> ZUVLiveFollowsInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVLiveFollowsInfo>(dictionary);
}

const JsonFieldList& ZUVLiveFollowsInfo::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVLiveFollowsInfo>()
                                            .field("memberid", &ZUVLiveFollowsInfo::memberid)
                                            .field("avatar", &ZUVLiveFollowsInfo::avatar)
                                            .field("nickname", &ZUVLiveFollowsInfo::nickname)
                                            .field("desc", &ZUVLiveFollowsInfo::desc)
                                            .field("liveData", &ZUVLiveFollowsInfo::liveData)
                                            .field("isfocus", &ZUVLiveFollowsInfo::isfocus)
                                            .field("time", &ZUVLiveFollowsInfo::time)
                                            .field("statusLive", &ZUVLiveFollowsInfo::statusLive);
    return fields;
}

bool ZUVLiveFollowsInfo::didFillFromJson(const Json& object) {
    const Json& raw = JsonValue::member(object, "liveData");
    Json parsed;
    const Json* state = nullptr;
    if (raw.is_string()) {
        const std::string& text = raw.get_ref<const std::string&>();
        if (text.size() <= kMaximumLiveDataBytes) parsed = JsonParsing::parse(text);
        // Text that is not JSON reads as a state without a status.
        if (parsed.is_discarded()) parsed = Json();
        state = &parsed;
    } else if (raw.is_object()) {
        liveData = raw.dump(-1, ' ', false, Json::error_handler_t::replace);
        state = &raw;
    } else {
        return true;
    }
    statusLive = static_cast<int32_t>(JsonValue::integerValue(JsonValue::member(*state, "status")));
    if (NSNull_m::isNull(avatar)) avatar = JsonValue::stringValue(JsonValue::member(*state, "avatar"));
    if (NSNull_m::isNull(nickname)) nickname = JsonValue::stringValue(JsonValue::member(*state, "nickname"));
    return true;
}
