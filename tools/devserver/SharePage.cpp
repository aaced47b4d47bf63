/*
 * Recomputes a shared link's checksum and fills the page template with escaped text.
 */
#include "SharePage.h"

#include "Digest.h"

namespace {

void replaceAll(std::string& text, std::string_view field, const std::string& value) {
    // The search goes on after the inserted value, so a value that contains the field itself can't
    // cause an endless loop.
    for (std::size_t at = text.find(field); at != std::string::npos; at = text.find(field, at + value.size()))
        text.replace(at, field.size(), value);
}

}  // namespace

namespace SharePage {

bool checksumHolds(std::string_view vid, std::string_view cid, std::string_view ver, std::string_view sum,
                   std::string_view salt) {
    std::string text = "sharepage/share.html?vid=";
    text.append(vid).append("&cid=").append(cid).append("&ver=").append(ver).append(salt);
    // Digests are compared as text, so a sum in upper-case hex fails.
    return !sum.empty() && Digest::md5Hex(text) == sum;
}

std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Each source character is handled once, so the "&" of an entity just added isn't escaped
    // again: "a<b" becomes "a&lt;b".
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

std::string render(std::string_view pageTemplate, const std::string& title, const std::string& coverUrl,
                   bool checksumHolds) {
    std::string page(pageTemplate);
    replaceAll(page, "{{title}}", htmlEscaped(title));
    replaceAll(page, "{{cover}}", htmlEscaped(coverUrl));
    // The verdict goes in unescaped, being one of two constants without HTML characters.
    replaceAll(page, "{{verdict}}", checksumHolds ? kChecksumHolds : kChecksumFails);
    return page;
}

}  // namespace SharePage
