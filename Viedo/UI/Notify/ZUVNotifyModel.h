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

class ZUVNotifyModel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVNotifyModel> create() { return createObject<ZUVNotifyModel>(); }
    const JsonFieldList& jsonFields() const override;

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
};
