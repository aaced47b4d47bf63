#include "UI/Notify/ZUVNotifyModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "DataCenter/Helpers/NSDate+Utilities.h"
#include "JsonFields.h"
#include "NSDate.h"
#include "NSDateComponents.h"
#include "NSDateFormatter.h"
#include "NSLocale.h"
#include "NSTimeZone.h"

namespace {

// A server time as a date the calendar can work with: no number counts as
// 1970, and times are held between the calendar's far ends.
NSDate notifyDate(double seconds) {
    if (std::isnan(seconds)) seconds = 0;
    seconds = std::clamp(seconds, NSDate::distantPast().timeIntervalSince1970(),
                         NSDate::distantFuture().timeIntervalSince1970());
    return NSDate::dateWithTimeIntervalSince1970(seconds);
}

std::string notifyFormatted(NSDate date, const char* pattern) {
    auto formatter = NSDateFormatter::create();
    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    formatter->setTimeZone(NSTimeZone::defaultTimeZone());
    formatter->setDateFormat(pattern);
    return formatter->stringFromDate(date);
}

std::string notifyCount(const char* format, int64_t count) {
    char text[48];
    std::snprintf(text, sizeof text, format, static_cast<long long>(count));
    return text;
}

}  // namespace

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

std::string ZUVNotifyModel::notifyTime() const {
    using namespace NSDate_Utilities;
    NSDate date = notifyDate(notify_time);
    // The year test comes first: yesterday in last year shows the full date.
    if (!isThisYear(date)) return notifyFormatted(date, "yyyy-MM-dd HH:mm");
    if (isYesterday(date)) return std::string("昨天 ") + notifyFormatted(date, "HH:mm");
    if (isToday(date)) {
        NSDateComponents elapsed = componentsWithOffsetFromDate(NSDate::now(), date);
        int64_t hours = elapsed.hour == NSDateComponentUndefined ? 0 : elapsed.hour;
        int64_t minutes = elapsed.minute == NSDateComponentUndefined ? 0 : elapsed.minute;
        if (hours >= 1) return notifyCount("%lld小时前", hours);
        if (minutes >= 1) return notifyCount("%lld分钟前", minutes);
        return "刚刚";
    }
    return notifyFormatted(date, "MM-dd HH:mm");
}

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
