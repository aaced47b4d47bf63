#pragma once
// The record of a user. One of them, "myself", is the signed-in user: held
// in memory for the run only, replaced by every login and configuration
// reply, and read by request building (its uid goes out as "myuid").
#include <cstdint>
#include <memory>

#include "NSObject.h"

class ZUVPersonInfo : public NSObject {
public:
    static std::shared_ptr<ZUVPersonInfo> create() { return createObject<ZUVPersonInfo>(); }

    // Any thread.
    static std::shared_ptr<ZUVPersonInfo> getMyself();
    static void setMyself(std::shared_ptr<ZUVPersonInfo> person);

    int64_t uid = 0;
};
