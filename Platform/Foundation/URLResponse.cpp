/*
 * Derives facts about a reply from its header fields: the media type, a file name to save under
 * and the announced length. Missing or unusable fields give a fallback ("", "Unknown" or -1)
 * instead of an error.
 */
#include "URLResponse.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <system_error>

#include "ASCIICase.h"
#include "SafeFileName.h"

namespace {

std::string trimmed(std::string text) {
    // The unsigned char parameter matters: std::isspace is undefined for negative char values,
    // which bytes above 127 can be.
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The filename parameter of a Content-Disposition value, quoted or not.
std::string dispositionFilename(const std::string& disposition) {
    // The search runs on a lower-cased copy but the value is cut from the original, so the name
    // keeps its case. The 9 below is the length of "filename=".
    auto at = asciiLowercased(disposition).find("filename=");
    if (at == std::string::npos) return "";
    std::string value = disposition.substr(at + 9);
    if (!value.empty() && value[0] == '"') {
        auto close = value.find('"', 1);
        // Quotes protect semicolons: filename="a;b.txt" gives a;b.txt, while unquoted a;b.txt
        // gives a. Without a closing quote the rest of the value is taken.
        return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return trimmed(value.substr(0, value.find(';')));
}

}  // namespace

std::string URLResponse::MIMEType() const {
    auto contentType = headers.value("Content-Type");
    if (!contentType) return "";
    // "Text/HTML; charset=utf-8" becomes "text/html"; without a semicolon, find gives npos and
    // substr keeps the whole value.
    return asciiLowercased(trimmed(contentType->substr(0, contentType->find(';'))));
}

std::string URLResponse::suggestedFilename() const {
    std::string name = safeFileName(dispositionFilename(headers.value("Content-Disposition").value_or("")));
    // The header's name is made safe before the test, so one that safeFileName reduces to nothing
    // also falls back to the URL.
    if (name.empty()) name = safeFileName(url.lastPathComponent());
    return name.empty() ? "Unknown" : name;
}

int64_t URLResponse::contentLength(const HTTPHeaders& headers) {
    const std::string* field = headers.find("Content-Length");
    if (!field) return -1;
    // Read as strtoll reads it: leading white space, a sign, then digits up
    // to the first other character. Not a number, too large or negative:
    // the length is unknown.
    std::string_view text = *field;
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    bool negative = false;
    // The sign is consumed here because std::from_chars does not accept a leading plus. The digit
    // test that follows also stops a second sign, such as "+-5", from reaching from_chars, which
    // would read the minus.
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) negative = text[start++] == '-';
    if (start == text.size() || !std::isdigit(static_cast<unsigned char>(text[start]))) return -1;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    (void)end;
    if (error != std::errc()) return -1;
    // "12abc" gives 12, "-5" gives -1 and "-0" gives 0.
    return negative && value != 0 ? -1 : value;
}
