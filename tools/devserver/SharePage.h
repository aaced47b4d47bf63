#pragma once
// The web page a shared link opens ("/sharepage/share.html?vid=…&cid=…&ver=…
// &sum=…"): the video's cover and title, and whether "sum" is the link's
// checksum: the MD5, in lower-case hex, of "sharepage/share.html?vid=<vid>
// &cid=<cid>&ver=<ver>" (the values as the app wrote them, before the link
// was escaped) followed by the signing constant.
//
// The page is the template web/sharepage/share-template.html with
// {{title}}, {{cover}} and {{verdict}} filled in, HTML-escaped.
#include <cstdint>
#include <string>
#include <string_view>

namespace SharePage {

inline constexpr const char* kPath = "/sharepage/share.html";
inline constexpr const char* kTemplateFile = "sharepage/share-template.html";
inline constexpr const char* kChecksumHolds = "链接校验通过";
inline constexpr const char* kChecksumFails = "链接校验失败";
inline constexpr const char* kUnknownVideo = "视频不存在";

// Whether `sum` is the checksum of the link's vid, cid and ver.
bool checksumHolds(std::string_view vid, std::string_view cid, std::string_view ver, std::string_view sum,
                   std::string_view salt);

std::string htmlEscaped(std::string_view text);

// The template with its fields filled in.
std::string render(std::string_view pageTemplate, const std::string& title, const std::string& coverUrl,
                   bool checksumHolds);

}  // namespace SharePage
