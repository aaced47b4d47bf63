#pragma once
// The sign-in service. It remembers, for this run, which platform the
// current account signed in with, and names that platform for the
// usage-analytics sign-in.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "NSObject.h"

enum ZUVLoginPlatformType : int64_t {
    ZUVLoginPlatformTypePhone = 0,
    ZUVLoginPlatformTypeQQ = 1,
    ZUVLoginPlatformTypeWeChat = 2,
    ZUVLoginPlatformTypeWeibo = 3,
    ZUVLoginPlatformTypeVisitor = 7,
};

class ZUVLoginService : public NSObject {
public:
    static std::shared_ptr<ZUVLoginService> shareInstance();
    static std::shared_ptr<ZUVLoginService> create() { return createObject<ZUVLoginService>(); }

    // The platform of the current account; 0 at the start of a run.
    static void setLoginPlatform(int64_t platform);
    static int64_t getLoginPlatformType();
    // The analytics provider code of a platform ("QV", "QQ", "WX", "WB");
    // nothing for a visitor or an unknown code.
    static std::optional<std::string> changeToStringByPlatFormType(int64_t platform);

private:
    std::atomic<int64_t> platform_{ZUVLoginPlatformTypePhone};
};
