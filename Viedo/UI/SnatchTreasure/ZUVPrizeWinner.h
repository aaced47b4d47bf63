#pragma once
// The lottery's record of a person: who a snatch page is about. Only what
// the user centres hand over is here yet (uid, nickname, avatar); the
// lottery's own fields come with its pages.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "NSObject.h"

class ZUVPrizeWinner : public NSObject {
public:
    // Null for a null person.
    static std::shared_ptr<ZUVPrizeWinner> objectWithPersonInfo(const std::shared_ptr<ZUVPersonInfo>& person) {
        if (!person) return nullptr;
        auto winner = createObject<ZUVPrizeWinner>();
        winner->uid = person->uid;
        winner->nick = person->nick;
        winner->head = person->head;
        return winner;
    }

    int64_t uid = 0;
    std::string nick;
    std::string head;
};
