#include "UI/Live/Model/ZUVLiveInfo.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "JsonFields.h"
#include "JsonValue.h"

std::shared_ptr<ZUVLiveInfo> ZUVLiveInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVLiveInfo>(dictionary);
}

const JsonFieldList& ZUVLiveInfo::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVLiveInfo>()
                                            .field("scid", &ZUVLiveInfo::scid)
                                            .field("memberid", &ZUVLiveInfo::memberid)
                                            .field("title", &ZUVLiveInfo::title)
                                            .field("address", &ZUVLiveInfo::address)
                                            .field("status", &ZUVLiveInfo::status)
                                            .field("playurl", &ZUVLiveInfo::playurl)
                                            .field("online", &ZUVLiveInfo::online)
                                            .field("nickname", &ZUVLiveInfo::nickname)
                                            .field("avatar", &ZUVLiveInfo::avatar)
                                            .field("isfocus", &ZUVLiveInfo::isfocus)
                                            .field("ytypename", &ZUVLiveInfo::ytypename)
                                            .field("ytypevt", &ZUVLiveInfo::ytypevt)
                                            .field("desc", &ZUVLiveInfo::desc)
                                            .field("imageCover", &ZUVLiveInfo::imageCover);
    return fields;
}

bool ZUVLiveInfo::didFillFromJson(const Json& object) {
    const Json& covers = JsonValue::member(object, "covers");
    for (const char* size : {"b", "m", "s"}) {
        if (covers.is_object() && covers.contains(size)) {
            imageCover = JsonValue::stringValue(covers.at(size));
            break;
        }
    }
    infoRoom = object;
    return true;
}

std::string ZUVLiveInfo::descShow() const {
    if (!NSNull_m::isNull(title)) return title;
    return NSNull_m::replaceNull(desc, "");
}
