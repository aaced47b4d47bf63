/*
 * Keeps the table of bindable account kinds and searches it by type; the table is static, so a
 * returned pointer stays valid and must not be freed.
 */
#include "UI/Account/ZUVBindAccountKind.h"

namespace ZUVBindAccountKinds {

const ZUVBindAccountKind* kindOf(int64_t type) {
    static const ZUVBindAccountKind kinds[] = {
        {ZUVBindAccountTypePhone, "phone", "绑定手机号", "icon_phone", "手机号", std::nullopt},
        {ZUVBindAccountTypeQQ, "qq", "绑定QQ", "icon_qq", "QQ账号", 998},
        {ZUVBindAccountTypeWeChat, "weixin", "绑定微信", "icon_wechat", "微信账号", 997},
        {ZUVBindAccountTypeWeibo, "weibo", "绑定微博", "icon_sina", "微博账号", 1},
    };
    // Type 2 finds the WeChat row with platform 997; type 4 matches nothing and falls through to
    // null.
    for (const auto& kind : kinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

}  // namespace ZUVBindAccountKinds
