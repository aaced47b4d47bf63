#pragma once
// One person in a snatch-treasure issue: the winner of a draw, a ranked
// tipper, a join record, or the person a snatch page is about. Filled from
// a reply object by the names of its fields; `state`, `openTime` and
// `joinTime` are worked out on every read, never taken from the reply.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "DataCenter/Model/ZUVPersonInfo.h"

class ZUVPrizeWinner : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVPrizeWinner> create() { return createObject<ZUVPrizeWinner>(); }
    static std::shared_ptr<ZUVPrizeWinner> recordFromDictionary(const Json& dictionary);
    // The person's uid, nickname and avatar, every other field at its
    // default; null for a null person.
    static std::shared_ptr<ZUVPrizeWinner> objectWithPersonInfo(const std::shared_ptr<ZUVPersonInfo>& person);
    const JsonFieldList& jsonFields() const override;

    // Whether this person is the signed-in user.
    bool state() const;
    // The draw time (`endTime`) as "yyyy-MM-dd HH:mm:ss" in the device's
    // time zone and locale.
    std::string openTime() const;
    // The join time (`time`) the same way, in the "en_US" locale.
    std::string joinTime() const;

    int64_t issue = 0;
    std::string nick;
    std::string head;
    int64_t uid = 0;
    int64_t joinCnt = 0;  // copies held; in the contribution list, copies tipped
    int64_t luckyNumber = 0;
    std::string sscIssue;  // the public draw that decides the lucky number
    std::string sscCode;
    int64_t time = 0;     // joined, seconds since 1970
    int64_t endTime = 0;  // the draw, seconds since 1970
    int64_t rewardCnt = 0;
};
