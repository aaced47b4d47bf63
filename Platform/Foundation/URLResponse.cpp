#include "URLResponse.h"

#include <algorithm>
#include <cctype>

#include "ASCIICase.h"
#include "SafeFileName.h"

namespace {

std::string trimmed(std::string text) {
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// The filename parameter of a Content-Disposition value, quoted or not.
std::string dispositionFilename(const std::string& disposition) {
    auto at = asciiLowercased(disposition).find("filename=");
    if (at == std::string::npos) return "";
    std::string value = disposition.substr(at + 9);
    if (!value.empty() && value[0] == '"') {
        auto close = value.find('"', 1);
        return value.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return trimmed(value.substr(0, value.find(';')));
}

}  // namespace

std::string URLResponse::MIMEType() const {
    auto contentType = headers.value("Content-Type");
    if (!contentType) return "";
    return asciiLowercased(trimmed(contentType->substr(0, contentType->find(';'))));
}

std::string URLResponse::suggestedFilename() const {
    std::string name = safeFileName(dispositionFilename(headers.value("Content-Disposition").value_or("")));
    if (name.empty()) name = safeFileName(url.lastPathComponent());
    return name.empty() ? "Unknown" : name;
}

int64_t URLResponse::contentLength(const HTTPHeaders& headers) {
    auto text = headers.value("Content-Length");
    if (!text) return -1;
    try {
        long long value = std::stoll(*text);
        return value >= 0 ? value : -1;
    } catch (...) {
        return -1;  // not a number: the length is unknown
    }
}
