#pragma once
// One comment on a video, with the comment it answers when it is a reply.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "NSDate.h"

class ZUVPersonInfo;

class ZUVViedoDiscuss : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVViedoDiscuss> create() { return createObject<ZUVViedoDiscuss>(); }
    static constexpr uint64_t kVisitorType = 7;

    // The mapper, then the comment's time and its parent comment. Null for
    // anything but an object.
    static std::shared_ptr<ZUVViedoDiscuss> recordFromDictionary(const Json& dictionary);

    // A parent comment with an id above 0.
    bool hasParentDiscuss() const;
    ZUVVipLevelInfo vipLevelInfo() const;
    UIImagePtr imageUserVip() const;
    // The commenter as a person record (uid, nick, head, growth value).
    std::shared_ptr<ZUVPersonInfo> changeToPersonInfo() const;
    // The comment's text.
    const std::string& description() const { return content; }

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    int64_t cid = 0;
    int64_t uid = 0;
    std::string nick;
    std::string head;
    std::string content;
    std::optional<NSDate> time;
    bool vipFlag = false;
    uint64_t type = 0;  // kVisitorType: a visitor's comment, with no centre to open
    int64_t likeCount = 0;
    bool likeFlag = false;
    int64_t state = 0;  // -1: deleted
    int32_t growValue = 0;
    // Built from "parentId" and "parentInfo", never from a key of its own.
    std::shared_ptr<ZUVViedoDiscuss> parentDiscuss;

    // Screen state: a like request is in flight.
    bool likeIng = false;
};
