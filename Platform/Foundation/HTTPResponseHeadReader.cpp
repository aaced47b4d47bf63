#include "HTTPResponseHeadReader.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>

namespace {

// Most replies carry no more fields than this.
constexpr size_t kUsualHeadFields = 12;

std::string_view withoutLineBreak(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

// The status code of "HTTP/1.1 200 OK"; 0 when there is no number (or one
// too large to be a status).
int64_t statusCodeOf(std::string_view statusLine) {
    auto space = statusLine.find(' ');
    if (space == std::string_view::npos) return 0;
    auto digits = statusLine.substr(space + 1);
    digits.remove_prefix(std::min(digits.find_first_not_of(' '), digits.size()));
    int64_t code = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    (void)end;
    return error == std::errc() && code >= 0 ? code : 0;
}

}  // namespace

bool HTTPResponseHeadReader::readLine(std::string_view rawLine) {
    std::string_view line = withoutLineBreak(rawLine);
    if (line.starts_with("HTTP/")) {
        // A new reply begins (after an interim reply or a redirect).
        if (response_.statusCode != 0 || !response_.headers.empty()) response_ = URLResponse();
        response_.statusCode = statusCodeOf(line);
        response_.headers.reserve(kUsualHeadFields);
        return false;
    }
    if (line.empty()) {
        int64_t status = response_.statusCode;
        bool interim = status >= 100 && status < 200;
        bool redirect = status >= 300 && status < 400 && response_.headers.contains("Location");
        return !interim && !redirect;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view value = line.substr(colon + 1);
    value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
    response_.headers.add(line.substr(0, colon), value);
    return false;
}
