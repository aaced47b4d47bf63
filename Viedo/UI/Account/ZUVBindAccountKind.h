#pragma once
// What the account-binding screens show and send for each kind of account:
// its key in the user's `boundList`, its row, its name in failure texts and
// the social platform that signs in for it.
#include <cstdint>
#include <optional>
#include <string>

#include "UI/Account/ZUVAccountBoundManager.h"

struct ZUVBindAccountKind {
    int64_t type;
    const char* boundListKey;
    const char* rowTitle;
    const char* iconName;
    const char* failureName;
    // The social platform's code; none for the phone.
    std::optional<int64_t> socialPlatform;
};

namespace ZUVBindAccountKinds {

// The kind of an account type; null for a type outside 0-3.
const ZUVBindAccountKind* kindOf(int64_t type);

}  // namespace ZUVBindAccountKinds
