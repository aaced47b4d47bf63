#include "SocialShareParameters.h"

#include <regex>

namespace {

std::string withoutChecksum(const std::string& url) {
    static const std::regex checksum("([?&]sum=)[^&#]*");
    return std::regex_replace(url, checksum, "$1…");
}

std::string describeImage(const SocialShareImage& image) {
    if (image.image) return "(image)";
    return withoutChecksum(image.urlText);
}

}  // namespace

std::string SocialShareParameters::description() const {
    std::string text = "platform " + std::to_string(platform) + ", type " + std::to_string(contentType);
    auto field = [&](const char* name, const std::string& value) {
        if (!value.empty()) text += std::string(", ") + name + " \"" + value + "\"";
    };
    field("title", title);
    field("text", withoutChecksum(this->text));
    field("url", withoutChecksum(url));
    field("thumbnail", describeImage(thumbnail));
    field("image", describeImage(image));
    if (throughClient) text += ", through the client";
    return text;
}

namespace SocialShareBuilder {

SocialShareParameters wechat(std::string text, std::string title, std::string url, SocialShareImage thumbnail,
                             int64_t contentType, int64_t platform) {
    SocialShareParameters parameters;
    parameters.platform = platform;
    parameters.contentType = contentType;
    parameters.text = std::move(text);
    parameters.title = std::move(title);
    parameters.url = std::move(url);
    parameters.thumbnail = std::move(thumbnail);
    return parameters;
}

SocialShareParameters qq(std::string text, std::string title, std::string url, SocialShareImage thumbnail,
                         int64_t contentType, int64_t platform) {
    return wechat(std::move(text), std::move(title), std::move(url), std::move(thumbnail), contentType, platform);
}

SocialShareParameters sinaWeibo(std::string text, SocialShareImage image, double latitude, double longitude,
                                std::string objectId, int64_t contentType) {
    SocialShareParameters parameters;
    parameters.platform = SocialSharePlatformSinaWeibo;
    parameters.contentType = contentType;
    parameters.text = std::move(text);
    parameters.image = std::move(image);
    parameters.latitude = latitude;
    parameters.longitude = longitude;
    parameters.objectId = std::move(objectId);
    parameters.throughClient = true;
    return parameters;
}

}  // namespace SocialShareBuilder
