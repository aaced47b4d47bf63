#pragma once
// The record of a user: the signed-in user ("myself") and every other user
// the screens show. Myself is held in memory for the run only, replaced by
// every login and configuration reply, and read by request building (its
// uid goes out as "myuid") on whatever thread builds a request.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"
#include "NSAttributedString.h"
#include "UIImage.h"

class ZUVPersonInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVPersonInfo> create() { return createObject<ZUVPersonInfo>(); }

    // The signed-in user; null when nobody is known. Any thread.
    static std::shared_ptr<ZUVPersonInfo> getMyself();
    static void setMyself(std::shared_ptr<ZUVPersonInfo> person);

    // The mapper, then: a record of the signed-in user keeps myself's
    // download and upload limits and we-media mark where the reply leaves
    // them out. Null for anything but an object.
    static std::shared_ptr<ZUVPersonInfo> recordFromDictionary(const Json& dictionary);
    // A record with only these three set, to open that user's centre.
    static std::shared_ptr<ZUVPersonInfo> otherInfoUid(int64_t uid, const std::string& head, const std::string& nick);
    // The one way a reply changes myself's balances, growth value and daily
    // limits: each of "biAmount", "goldCoinAmount" (the live partner's gold
    // coins), "growValue", "maxDownCount" and "MaxVideoUploadNumPerDay"
    // present in the reply (a null reads as 0).
    // Nothing happens when nobody is signed in. Main thread.
    static void refreshMyselfInfo(const Json& dictionary);

    // userRelation 1 (followed) or 3 (mutual).
    bool followFlag() const;
    // "男", "女" or "未选择".
    std::string sex() const;
    // "gender_male", "gender_female" or null.
    UIImagePtr genderImage() const;
    // "已打赏<rewardPrice>Pivra币" and "  中奖<winMoney>元", the amounts with
    // their units highlighted; made anew on every call.
    NSAttributedStringPtr rewardWinText() const;
    ZUVVipLevelInfo vipLevelInfo() const;
    // The badge of the level; null at level 0.
    UIImagePtr imageUserVip() const;

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    int64_t uid = 0;
    std::string head;
    std::string backImgUrl;
    std::string nick;
    int64_t gender = 0;  // 1 male, 2 female
    bool vipFlag = false;
    uint64_t type = 0;  // login platform of the account, 7 for a visitor
    std::string sign;
    int32_t userRelation = 0;
    int64_t favorCountAll = 0;
    int64_t likeCountAll = 0;
    int64_t playCountAll = 0;
    int64_t videoCount = 0;
    int64_t favorCount = 0;
    int64_t followCount = 0;
    int64_t fansCount = 0;
    int64_t rewardPrice = 0;
    int64_t winMoney = 0;
    std::string address;
    std::string linkMan;
    std::string linkPhone;
    std::string phone;
    int64_t biAmount = 0;
    int64_t goldCoinAmount = 0;
    std::string token;
    std::string des;
    int64_t state = 0;  // -2 may not comment, -3 may not publish
    int32_t growValue = 0;
    int64_t maxDownCount = 0;
    int64_t MaxVideoUploadNumPerDay = 0;
    // Accounts of other platforms bound to this one, by "phone", "qq",
    // "weixin" and "weibo".
    Json boundList;
    int64_t wemediaFlag = 0;

    // Screen state, never parsed.
    bool selectChoose = false;
    bool followBecauseOneClick = false;
    bool followIng = false;
};
