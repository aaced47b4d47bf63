#pragma once
// Whether a sign-in through a social platform is under way: set from the
// moment one starts until it ends in any way. Main thread.
#include <memory>

#include "NSObject.h"

class ZUVLogin : public NSObject {
public:
    static std::shared_ptr<ZUVLogin> shareInstance();
    static std::shared_ptr<ZUVLogin> create() { return createObject<ZUVLogin>(); }

    bool isLogining = false;
};
