#pragma once
// A user as a partner platform (QQ, WeChat, Sina Weibo) describes them after
// authorising the app: the platform's own user id and what the user chose
// to share.
#include <cstdint>
#include <optional>
#include <string>

// The partner platforms by the social library's codes.
enum SocialPlatformType : int64_t {
    SocialPlatformTypeSinaWeibo = 1,
    SocialPlatformTypeWechat = 997,
    SocialPlatformTypeQQ = 998,
};

// The steps of a sign-in as the library reports them.
enum SocialResponseState : int64_t {
    SocialResponseStateBegin = 0,
    SocialResponseStateSuccess = 1,
    SocialResponseStateFail = 2,
    SocialResponseStateCancel = 3,
};

// The library's gender codes; any other value means neither.
enum SocialGender : int64_t {
    SocialGenderMale = 0,
    SocialGenderFemale = 1,
    SocialGenderUnknown = 2,
};

struct SocialUser {
    std::string uid;  // the platform's user id
    std::optional<std::string> nickname;
    std::optional<std::string> icon;  // the avatar's address
    int64_t gender = SocialGenderUnknown;
    bool operator==(const SocialUser&) const = default;
};
