#include "UI/Notify/ZUVNotifyModel.h"

#include <string>

#include "DataCenter/Helpers/ZUVRelativeTime.h"
#include "JsonFields.h"

const JsonFieldList& ZUVNotifyModel::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVNotifyModel>()
                                            .field("notify_id", &ZUVNotifyModel::notify_id)
                                            .field("notify_subtype", &ZUVNotifyModel::notify_subtype)
                                            .field("notify_time", &ZUVNotifyModel::notify_time)
                                            .field("uid", &ZUVNotifyModel::uid)
                                            .field("head", &ZUVNotifyModel::head)
                                            .field("nick", &ZUVNotifyModel::nick)
                                            .field("title", &ZUVNotifyModel::title)
                                            .field("content", &ZUVNotifyModel::content)
                                            .field("notify_icon", &ZUVNotifyModel::notify_icon)
                                            .field("cid", &ZUVNotifyModel::cid)
                                            .field("vid", &ZUVNotifyModel::vid)
                                            .field("tid", &ZUVNotifyModel::tid)
                                            .field("url", &ZUVNotifyModel::url);
    return fields;
}

std::string ZUVNotifyModel::notifyTime() const { return ZUVRelativeTime::textSince1970(notify_time); }

std::string ZUVNotifyModel::officialPageAddress(int64_t myuid, const std::string& advertisingId) const {
    const char* joint = url.find('?') == std::string::npos ? "?" : "&";
    return url + joint + "myuid=" + std::to_string(myuid) + "&did=" + advertisingId;
}

ZUVNotifyTapTarget ZUVNotifyModel::tapTarget(int64_t myuid, const std::string& advertisingId) const {
    using Kind = ZUVNotifyTapTarget::Kind;
    auto opens = [](Kind kind, int64_t id) {
        ZUVNotifyTapTarget target;
        target.kind = kind;
        target.id = id;
        return target;
    };
    if (notify_type == ZUVNotifyKindLike || notify_type == ZUVNotifyKindComment) {
        return vid > 0 ? opens(Kind::Video, vid) : opens(Kind::VideoGoneToast, 0);
    }
    if (notify_type != ZUVNotifyKindOfficial) return {};
    switch (notify_subtype) {
        case ZUVNotifySubtypeWebPage: {
            if (url.empty()) return {};
            ZUVNotifyTapTarget page = opens(Kind::WebPage, 0);
            page.address = officialPageAddress(myuid, advertisingId);
            page.title = title;
            return page;
        }
        case ZUVNotifySubtypeUser: return uid > 0 ? opens(Kind::UserCentre, uid) : ZUVNotifyTapTarget();
        case ZUVNotifySubtypeVideo: return vid > 0 ? opens(Kind::Video, vid) : ZUVNotifyTapTarget();
        case ZUVNotifySubtypeTopic: return tid > 0 ? opens(Kind::Topic, tid) : ZUVNotifyTapTarget();
        default: return {};
    }
}
