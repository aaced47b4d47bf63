/*
 * Describes a person as replies give it and keeps the signed-in user's record in one slot for the
 * whole process. The mapper fills a record through jsonFields, then didFillFromJson compares its
 * uid with the record in the slot and carries over limits the reply left out. setMyself replaces
 * the record in the slot, while refreshMyselfInfo changes that same record in place. The remaining
 * methods work out texts, images and the VIP level from the fields at the time of the call.
 */
#include "DataCenter/Model/ZUVPersonInfo.h"

#include <mutex>
#include <utility>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "JsonFields.h"
#include "JsonValue.h"
#include "NSMutableAttributedString.h"
#include "SingletonRegistry.h"
#include "UTF16.h"

namespace {

// The signed-in user's slot; requests read it from whatever thread builds them.
struct MyselfSlot {
    static std::shared_ptr<MyselfSlot> create() { return std::make_shared<MyselfSlot>(); }
    // Guards the pointer below, not the fields of the record it points to.
    std::mutex mutex;
    std::shared_ptr<ZUVPersonInfo> person;
};

constexpr uint32_t kRewardHighlightColor = 0xE6453C;
constexpr uint32_t kRewardCommonColor = 0x666666;
constexpr double kRewardFontSize = 12;

// `text` with everything from UTF-16 unit `from` on highlighted.
NSMutableAttributedStringPtr rewardPart(const std::string& text, std::size_t from) {
    // Positions are UTF-16 units, not bytes: "已打赏" is 3 units but 9 bytes in UTF-8. `from` must
    // not exceed the text's length, or the unsigned subtraction wraps around.
    NSRange highlighted = NSMakeRange(from, UTF16::length(text) - from);
    return NSMutableAttributedString_Extention::attributeString(text, MakeSystemFont(kRewardFontSize), highlighted,
                                                                kRewardHighlightColor, kRewardCommonColor);
}

}  // namespace

std::shared_ptr<ZUVPersonInfo> ZUVPersonInfo::getMyself() {
    auto slot = SingletonRegistry::shared<MyselfSlot>();
    // The pointer is copied under the lock, so the caller's record stays alive even if setMyself
    // replaces it a moment later.
    std::lock_guard lock(slot->mutex);
    return slot->person;
}

void ZUVPersonInfo::setMyself(std::shared_ptr<ZUVPersonInfo> person) {
    auto slot = SingletonRegistry::shared<MyselfSlot>();
    // Declared outside the block so that it is destroyed after the lock is released. If this is
    // the last reference, the record's destructor then runs without the mutex held, and code it
    // reaches could call getMyself without a deadlock.
    std::shared_ptr<ZUVPersonInfo> previous;
    {
        std::lock_guard lock(slot->mutex);
        previous = std::exchange(slot->person, std::move(person));
    }
    // The previous record is let go outside the lock.
}

const JsonFieldList& ZUVPersonInfo::jsonFields() const {
    // Built once, on the first call, and shared by all records. The keys must match the reply's
    // spelling exactly, capital first letter of "MaxVideoUploadNumPerDay" included;
    // didFillFromJson and refreshMyselfInfo look up some of the same keys by text, so a renamed
    // key has to change there too.
    static const JsonFieldList fields = JsonFields<ZUVPersonInfo>()
                                            .field("uid", &ZUVPersonInfo::uid)
                                            .field("head", &ZUVPersonInfo::head)
                                            .field("backImgUrl", &ZUVPersonInfo::backImgUrl)
                                            .field("nick", &ZUVPersonInfo::nick)
                                            .field("gender", &ZUVPersonInfo::gender)
                                            .field("vipFlag", &ZUVPersonInfo::vipFlag)
                                            .field("type", &ZUVPersonInfo::type)
                                            .field("sign", &ZUVPersonInfo::sign)
                                            .field("userRelation", &ZUVPersonInfo::userRelation)
                                            .field("favorCountAll", &ZUVPersonInfo::favorCountAll)
                                            .field("likeCountAll", &ZUVPersonInfo::likeCountAll)
                                            .field("playCountAll", &ZUVPersonInfo::playCountAll)
                                            .field("videoCount", &ZUVPersonInfo::videoCount)
                                            .field("favorCount", &ZUVPersonInfo::favorCount)
                                            .field("followCount", &ZUVPersonInfo::followCount)
                                            .field("fansCount", &ZUVPersonInfo::fansCount)
                                            .field("rewardPrice", &ZUVPersonInfo::rewardPrice)
                                            .field("winMoney", &ZUVPersonInfo::winMoney)
                                            .field("address", &ZUVPersonInfo::address)
                                            .field("linkMan", &ZUVPersonInfo::linkMan)
                                            .field("linkPhone", &ZUVPersonInfo::linkPhone)
                                            .field("phone", &ZUVPersonInfo::phone)
                                            .field("biAmount", &ZUVPersonInfo::biAmount)
                                            .field("goldCoinAmount", &ZUVPersonInfo::goldCoinAmount)
                                            .field("token", &ZUVPersonInfo::token)
                                            .field("des", &ZUVPersonInfo::des)
                                            .field("state", &ZUVPersonInfo::state)
                                            .field("growValue", &ZUVPersonInfo::growValue)
                                            .field("maxDownCount", &ZUVPersonInfo::maxDownCount)
                                            .field("MaxVideoUploadNumPerDay", &ZUVPersonInfo::MaxVideoUploadNumPerDay)
                                            .field("boundList", &ZUVPersonInfo::boundList)
                                            .field("wemediaFlag", &ZUVPersonInfo::wemediaFlag);
    return fields;
}

// Runs after the mapper, so the uid and the other fields already hold the reply's values. Both
// paths return true: nothing found here rejects a record.
bool ZUVPersonInfo::didFillFromJson(const Json& object) {
    // A list of bound accounts is only ever read as a dictionary.
    if (!boundList.is_object()) boundList = Json();
    // With nobody in the slot, or another person's uid, the record stays as mapped. Otherwise a
    // reply without "maxDownCount" takes over the slot record's value, say 5, so the new record
    // can replace the old one through setMyself without losing the limit.
    auto myself = getMyself();
    if (!myself || myself->uid != uid) return true;
    // A reply about the signed-in user that leaves the limits out must not
    // reset them; a key that is present (even null) is the reply's word.
    if (!object.contains("maxDownCount")) maxDownCount = myself->maxDownCount;
    if (!object.contains("MaxVideoUploadNumPerDay")) MaxVideoUploadNumPerDay = myself->MaxVideoUploadNumPerDay;
    if (!object.contains("wemediaFlag")) wemediaFlag = myself->wemediaFlag;
    return true;
}

std::shared_ptr<ZUVPersonInfo> ZUVPersonInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVPersonInfo>(dictionary);
}

std::shared_ptr<ZUVPersonInfo> ZUVPersonInfo::otherInfoUid(int64_t uid, const std::string& head,
                                                           const std::string& nick) {
    // Only these three fields are set. No reply is parsed on this path, so the limits are not
    // carried over from the signed-in user even when the uid is the same.
    auto person = create();
    person->uid = uid;
    person->head = head;
    person->nick = nick;
    return person;
}

// Updates the slot's record in place, so whoever already holds that pointer sees the new values.
// Does nothing when nobody is in the slot or the argument is no JSON object.
void ZUVPersonInfo::refreshMyselfInfo(const Json& dictionary) {
    auto myself = getMyself();
    if (!myself || !dictionary.is_object()) return;
    // For each of the five keys, a missing one leaves the field alone, while a present one
    // overwrites it with whatever integerValue makes of the value, null included.
    if (auto it = dictionary.find("biAmount"); it != dictionary.end()) myself->biAmount = JsonValue::integerValue(*it);
    if (auto it = dictionary.find("goldCoinAmount"); it != dictionary.end())
        myself->goldCoinAmount = JsonValue::integerValue(*it);
    if (auto it = dictionary.find("growValue"); it != dictionary.end())
        myself->growValue = static_cast<int32_t>(JsonValue::integerValue(*it));
    if (auto it = dictionary.find("maxDownCount"); it != dictionary.end())
        myself->maxDownCount = static_cast<int32_t>(JsonValue::integerValue(*it));
    if (auto it = dictionary.find("MaxVideoUploadNumPerDay"); it != dictionary.end())
        myself->MaxVideoUploadNumPerDay = static_cast<int32_t>(JsonValue::integerValue(*it));
}

// Only the values 1 and 3 count as following; 0 and 2, for example, give false.
bool ZUVPersonInfo::followFlag() const { return userRelation == 1 || userRelation == 3; }

std::string ZUVPersonInfo::sex() const {
    if (gender == 1) return "男";
    if (gender == 2) return "女";
    return "未选择";
}

// Uses the same codes as sex(), but any other value gives no image where sex() gives a text.
UIImagePtr ZUVPersonInfo::genderImage() const {
    if (gender == 1) return UIImage::imageNamed("gender_male");
    if (gender == 2) return UIImage::imageNamed("gender_female");
    return nullptr;
}

NSAttributedStringPtr ZUVPersonInfo::rewardWinText() const {
    // The 3 skips the three units of "已打赏", so a rewardPrice of 50 highlights "50Pivra币". The 4 in
    // the next call skips two spaces and "中奖", so a winMoney of 8 highlights "8元". Changing either
    // leading text means changing its number.
    auto text = rewardPart("已打赏" + std::to_string(rewardPrice) + "Pivra币", 3);
    text->appendAttributedString(*rewardPart("  中奖" + std::to_string(winMoney) + "元", 4));
    return text;
}

// Worked out afresh on each call, so a growValue changed by refreshMyselfInfo counts at once.
ZUVVipLevelInfo ZUVPersonInfo::vipLevelInfo() const { return getUserVipLevel(growValue); }

// A growValue of 700 is level 2 and gives "icon_VIP2"; at 0 or below the level is 0 and there is
// no badge, so callers must accept null.
UIImagePtr ZUVPersonInfo::imageUserVip() const { return imageUserVipLevel(vipLevelInfo().level); }
