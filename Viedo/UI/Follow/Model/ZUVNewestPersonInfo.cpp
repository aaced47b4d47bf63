/*
 * Fills a suggested person from the server's reply and moves the follow relation forward and back
 * around a follow request. Plain fields come through the field list, and didFillFromJson then adds
 * the videos and tags.
 */
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonFields.h"
#include "JsonValue.h"
#include "UI/Follow/Model/ZUVLabelTagInfo.h"

std::shared_ptr<ZUVNewestPersonInfo> ZUVNewestPersonInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVNewestPersonInfo>(dictionary);
}

const JsonFieldList& ZUVNewestPersonInfo::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVNewestPersonInfo>()
                                            .field("uid", &ZUVNewestPersonInfo::uid)
                                            .field("head", &ZUVNewestPersonInfo::head)
                                            .field("nick", &ZUVNewestPersonInfo::nick)
                                            .field("vipFlag", &ZUVNewestPersonInfo::vipFlag)
                                            .field("type", &ZUVNewestPersonInfo::type)
                                            .field("userRelation", &ZUVNewestPersonInfo::userRelation)
                                            .field("des", &ZUVNewestPersonInfo::des);
    return fields;
}

bool ZUVNewestPersonInfo::didFillFromJson(const Json& object) {
    using ZUVReplyList::kMostPerPage;
    videoList = ZUVReplyList::records<ZUVViedoInfo>(JsonValue::member(object, "videoList"), kMostPerPage);
    // Relies on nick having been read by the field list already.
    for (const auto& video : videoList) video->userNick = nick;
    labelList = ZUVReplyList::records<ZUVLabelTagInfo>(JsonValue::member(object, "labelList"), kMostPerPage);
    return true;
}

// Changes only the person's followed half, so a follower (2) becomes mutual (3) and a second call
// changes nothing.
void ZUVNewestPersonInfo::relationAfterFollow() {
    if (userRelation == 0)
        userRelation = 1;
    else if (userRelation == 2)
        userRelation = 3;
}

// Undoes a follow exactly only when that follow changed the value: a relation already at 1 stays 1
// in relationAfterFollow but drops to 0 here.
void ZUVNewestPersonInfo::relationAfterFollowRollback() {
    if (userRelation == 1)
        userRelation = 0;
    else if (userRelation == 3)
        userRelation = 2;
}
