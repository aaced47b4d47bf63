#pragma once
// What the app hands the social library to share: the platform, the kind
// of content and its fields, one builder per partner with the fields that
// partner takes.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"

// The platforms a share goes to, by the library's codes.
enum SocialSharePlatform : int64_t {
    SocialSharePlatformSinaWeibo = 1,
    SocialSharePlatformQZone = 6,
    SocialSharePlatformWechatSession = 22,
    SocialSharePlatformWechatTimeline = 23,
    SocialSharePlatformQQFriend = 24,
};

// The kinds of content, by the library's codes.
enum SocialContentType : int64_t {
    SocialContentTypeImage = 2,
    SocialContentTypeWebPage = 3,
    SocialContentTypeVideo = 6,
};

// A picture handed over either as an image object or as the text of its
// address (when the picture could not be had).
struct SocialShareImage {
    std::shared_ptr<NSObject> image;
    std::string urlText;
    bool empty() const { return !image && urlText.empty(); }
};

struct SocialShareParameters {
    int64_t platform = 0;
    int64_t contentType = 0;
    std::string text;
    std::string title;
    std::string url;
    SocialShareImage thumbnail;  // WeChat and QQ
    SocialShareImage image;      // Sina Weibo
    // Sina Weibo only.
    double latitude = 0;
    double longitude = 0;
    std::string objectId;
    bool throughClient = false;  // shared through the partner's app

    // A one-line description for the log: the link's checksum ("sum=") is
    // left out, images are named by kind.
    std::string description() const;
};

namespace SocialShareBuilder {

// WeChat: no full image, music, extra info, file or emoticon.
SocialShareParameters wechat(std::string text, std::string title, std::string url, SocialShareImage thumbnail,
                             int64_t contentType, int64_t platform);
// QQ and Qzone: no full image.
SocialShareParameters qq(std::string text, std::string title, std::string url, SocialShareImage thumbnail,
                         int64_t contentType, int64_t platform);
// Sina Weibo, through the Weibo app.
SocialShareParameters sinaWeibo(std::string text, SocialShareImage image, double latitude, double longitude,
                                std::string objectId, int64_t contentType);

}  // namespace SocialShareBuilder
