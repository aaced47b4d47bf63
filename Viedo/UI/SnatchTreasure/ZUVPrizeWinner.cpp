/*
 * Fills winner records from reply objects or from a known person, and derives the values that are
 * not stored. A reply goes through recordFromDictionary, which relies on the field table in
 * jsonFields; objectWithPersonInfo skips that table and copies three fields. The texts and the
 * own-user flag are worked out from the stored fields when asked for.
 */
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

#include "JsonFields.h"
#include "UI/SnatchTreasure/ZUVSnatchTimeText.h"

std::shared_ptr<ZUVPrizeWinner> ZUVPrizeWinner::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVPrizeWinner>(dictionary);
}

std::shared_ptr<ZUVPrizeWinner> ZUVPrizeWinner::objectWithPersonInfo(const std::shared_ptr<ZUVPersonInfo>& person) {
    if (!person) return nullptr;
    auto winner = create();
    winner->uid = person->uid;
    winner->nick = person->nick;
    winner->head = person->head;
    return winner;
}

// The table is built on the first call and shared by all records, since it holds member pointers
// rather than values. A new field needs an entry here to be read from a reply.
const JsonFieldList& ZUVPrizeWinner::jsonFields() const {
    static const JsonFieldList fields = JsonFields<ZUVPrizeWinner>()
                                            .field("issue", &ZUVPrizeWinner::issue)
                                            .field("nick", &ZUVPrizeWinner::nick)
                                            .field("head", &ZUVPrizeWinner::head)
                                            .field("uid", &ZUVPrizeWinner::uid)
                                            .field("joinCnt", &ZUVPrizeWinner::joinCnt)
                                            .field("luckyNumber", &ZUVPrizeWinner::luckyNumber)
                                            .field("sscIssue", &ZUVPrizeWinner::sscIssue)
                                            .field("sscCode", &ZUVPrizeWinner::sscCode)
                                            .field("time", &ZUVPrizeWinner::time)
                                            .field("endTime", &ZUVPrizeWinner::endTime)
                                            .field("rewardCnt", &ZUVPrizeWinner::rewardCnt);
    return fields;
}

// Compares with the user signed in at the moment of the call, so the answer can change after a
// sign-in or sign-out. With nobody signed in it is false.
bool ZUVPrizeWinner::state() const {
    auto myself = ZUVPersonInfo::getMyself();
    return myself && myself->uid == uid;
}

std::string ZUVPrizeWinner::openTime() const { return ZUVSnatchTimeText::deviceText(endTime); }

std::string ZUVPrizeWinner::joinTime() const { return ZUVSnatchTimeText::englishText(time); }
