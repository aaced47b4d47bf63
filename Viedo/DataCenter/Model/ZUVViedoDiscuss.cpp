/*
 * Turns one JSON comment into a record in two steps: the mapper fills the plain members through
 * the field table, then didFillFromJson adds what needs converting, the time and the comment
 * replied to. Level and badge are worked out from growValue at each call and not stored.
 */
#include "DataCenter/Model/ZUVViedoDiscuss.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "JsonFields.h"
#include "JsonValue.h"

std::shared_ptr<ZUVViedoDiscuss> ZUVViedoDiscuss::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVViedoDiscuss>(dictionary);
}

const JsonFieldList& ZUVViedoDiscuss::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVViedoDiscuss>()
                                            .field("cid", &ZUVViedoDiscuss::cid)
                                            .field("uid", &ZUVViedoDiscuss::uid)
                                            .field("nick", &ZUVViedoDiscuss::nick)
                                            .field("head", &ZUVViedoDiscuss::head)
                                            .field("content", &ZUVViedoDiscuss::content)
                                            .field("vipFlag", &ZUVViedoDiscuss::vipFlag)
                                            .field("type", &ZUVViedoDiscuss::type)
                                            .field("likeCount", &ZUVViedoDiscuss::likeCount)
                                            .field("likeFlag", &ZUVViedoDiscuss::likeFlag)
                                            .field("state", &ZUVViedoDiscuss::state)
                                            .field("growValue", &ZUVViedoDiscuss::growValue);
    return fields;
}

bool ZUVViedoDiscuss::didFillFromJson(const Json& object) {
    time = dateFromServerSeconds(JsonValue::member(object, "time"));
    // Cleared first, so that filling a record again from a reply without a parent does not keep
    // the old one.
    parentDiscuss = nullptr;
    const Json& parentInfo = JsonValue::member(object, "parentInfo");
    int64_t parentId = JsonValue::integerValue(JsonValue::member(object, "parentId"));
    int64_t parentUid = JsonValue::integerValue(JsonValue::member(parentInfo, "puid"));
    // The parent's id stands beside parentInfo, not inside it: parentId 5 with a puid of 9 gives a
    // parent with cid 5 and uid 9. If either is 0 or less, or parentInfo is no object, the comment
    // has no parent.
    if (parentId > 0 && parentInfo.is_object() && parentUid > 0) {
        // Filled by hand, as these keys have names of their own (pnick, pstate). The head, time
        // and growValue keep their defaults, and the parent gets no parent itself, so the chain is
        // one step deep.
        auto parent = create();
        parent->cid = parentId;
        parent->uid = parentUid;
        parent->content = JsonValue::stringValue(JsonValue::member(parentInfo, "pContent"));
        parent->nick = JsonValue::stringValue(JsonValue::member(parentInfo, "pnick"));
        parent->type = static_cast<uint64_t>(JsonValue::integerValue(JsonValue::member(parentInfo, "ptype")));
        parent->state = JsonValue::integerValue(JsonValue::member(parentInfo, "pstate"));
        parentDiscuss = std::move(parent);
    }
    return true;
}

bool ZUVViedoDiscuss::hasParentDiscuss() const { return parentDiscuss && parentDiscuss->cid > 0; }

ZUVVipLevelInfo ZUVViedoDiscuss::vipLevelInfo() const { return getUserVipLevel(growValue); }

UIImagePtr ZUVViedoDiscuss::imageUserVip() const { return imageUserVipLevel(vipLevelInfo().level); }

std::shared_ptr<ZUVPersonInfo> ZUVViedoDiscuss::changeToPersonInfo() const {
    // otherInfoUid leaves the growth value at 0, so it has to be added here for the person to
    // carry the commenter's level.
    auto person = ZUVPersonInfo::otherInfoUid(uid, head, nick);
    person->growValue = growValue;
    return person;
}
