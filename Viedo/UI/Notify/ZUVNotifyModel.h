#pragma once
// One notification: a like (kind 1), a comment (kind 2) or an official
// notice (kind 3). Made from a list reply by the mapper, from a row of the
// notification tables, or locally (the welcome notice). The kind is the
// client's own, set from the page or table the notice belongs to; the
// reply's keys never set it.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

enum ZUVNotifyKind : int32_t {
    ZUVNotifyKindLike = 1,
    ZUVNotifyKindComment = 2,
    ZUVNotifyKindOfficial = 3,
};

// What happened, per kind.
enum ZUVNotifySubtype : int64_t {
    ZUVNotifySubtypeLikedComment = 1,  // newest time asked as "ltmComment"
    ZUVNotifySubtypeLikedVideo = 2,    // newest time asked as "lastTime1"
    ZUVNotifySubtypeWelcome = 3,       // the locally made welcome notice
    ZUVNotifySubtypeWebPage = 5,
    ZUVNotifySubtypeCommentOnVideo = 6,
    ZUVNotifySubtypeCommentReply = 7,
    ZUVNotifySubtypeUser = 8,
    ZUVNotifySubtypeVideo = 9,
    ZUVNotifySubtypeTopic = 10,
};

// What a tap on the notice's row opens; the list pages carry it out.
struct ZUVNotifyTapTarget {
    enum class Kind {
        None,
        Video,          // the play screen of `id`
        VideoGoneToast, // kToastVideoGone, nothing opens
        WebPage,        // the in-app web page `title` loading `address`
        UserCentre,     // that user's centre (`id`)
        Topic,          // the topic page of `id`
    };
    Kind kind = Kind::None;
    int64_t id = 0;
    std::string address;
    std::string title;
};

class ZUVNotifyModel : public ZUVBaseModel {
public:
    static constexpr const char* kToastVideoGone = "该视频已不存在!";

    static std::shared_ptr<ZUVNotifyModel> create() { return createObject<ZUVNotifyModel>(); }
    const JsonFieldList& jsonFields() const override;

    // The relative time of notify_time against the device clock on the
    // local calendar: "刚刚", "%d分钟前", "%d小时前" today, "昨天 HH:mm",
    // "MM-dd HH:mm" this year, else "yyyy-MM-dd HH:mm". Computed on every
    // read; a time that is no number shows 1970's first day, one beyond
    // the calendar's ends the nearer end.
    std::string notifyTime() const;

    // The official web page's address with the reader's id and the
    // advertising identifier added to its query ("?" or "&" as `url`
    // already has a query or not).
    std::string officialPageAddress(int64_t myuid, const std::string& advertisingId) const;
    // What a tap opens, by kind and subtype; `myuid` and `advertisingId`
    // only go into a web page's address.
    ZUVNotifyTapTarget tapTarget(int64_t myuid, const std::string& advertisingId) const;

    int64_t notify_id = 0;  // 0 for the locally made welcome notice
    int32_t notify_type = 0;
    int64_t notify_subtype = 0;
    double notify_time = 0;  // seconds since 1970, server clock
    int64_t uid = 0;
    std::string head;  // likes and comments only
    std::string nick;  // likes and comments only
    std::string title;
    std::string content;
    std::string notify_icon;
    int64_t cid = 0;
    int64_t vid = 0;
    int64_t tid = 0;  // official notices of a topic
    std::string url;

    // The row's display cache: filled by the row view, never sent or stored.
    double nickH = 0;
    double nickW = 0;  // the nickname's width plus 0.5
    double titleW = 0;
    double notifyTimeH = 0;
    std::string contentShow;  // content with nulls as "" and emoji decoded, made once
    double heightForContent = 0;
    double heightForContentFourLine = 0;
    double heightOfCell = 0;
    bool isOpenContent = false;  // the content is shown in full
};
