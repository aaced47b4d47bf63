#include "UI/Live/Model/ZUVLiveRollPageInfo.h"

#include "JsonFields.h"

std::shared_ptr<ZUVLiveRollPageInfo> ZUVLiveRollPageInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVLiveRollPageInfo>(dictionary);
}

const JsonFieldList& ZUVLiveRollPageInfo::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVLiveRollPageInfo>()
                                            .field("type", &ZUVLiveRollPageInfo::type)
                                            .field("imgUrl", &ZUVLiveRollPageInfo::imgUrl)
                                            .field("tid", &ZUVLiveRollPageInfo::tid)
                                            .field("name", &ZUVLiveRollPageInfo::name)
                                            .field("bangFlag", &ZUVLiveRollPageInfo::bangFlag)
                                            .field("vid", &ZUVLiveRollPageInfo::vid)
                                            .field("mp4Url", &ZUVLiveRollPageInfo::mp4Url)
                                            .field("adid", &ZUVLiveRollPageInfo::adid)
                                            .field("adurl", &ZUVLiveRollPageInfo::adurl)
                                            .field("memberid", &ZUVLiveRollPageInfo::memberid);
    return fields;
}
