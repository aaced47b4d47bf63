#include "UI/Account/ZUVLoginService.h"

#include "SingletonRegistry.h"

std::shared_ptr<ZUVLoginService> ZUVLoginService::shareInstance() {
    return SingletonRegistry::shared<ZUVLoginService>();
}

void ZUVLoginService::setLoginPlatform(int64_t platform) { shareInstance()->platform_ = platform; }

int64_t ZUVLoginService::getLoginPlatformType() { return shareInstance()->platform_; }

std::optional<std::string> ZUVLoginService::changeToStringByPlatFormType(int64_t platform) {
    switch (platform) {
        case ZUVLoginPlatformTypePhone: return "QV";
        case ZUVLoginPlatformTypeQQ: return "QQ";
        case ZUVLoginPlatformTypeWeChat: return "WX";
        case ZUVLoginPlatformTypeWeibo: return "WB";
        default: return std::nullopt;
    }
}
