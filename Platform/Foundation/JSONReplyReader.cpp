/*
 * Reads a reply as JSON in a fixed order: status, byte-order mark, blank test, parse. Null is
 * returned for a blank body as well as for a failure, so only the error tells them apart.
 */
#include "JSONReplyReader.h"

#include <string_view>

#include "JsonParsing.h"
#include "URLError.h"

std::shared_ptr<JSONReplyReader> JSONReplyReader::create() {
    return createObject<JSONReplyReader>();
}

Json JSONReplyReader::readReply(const URLResponse& response, const std::string& data,
                                std::shared_ptr<NSError>* error) const {
    if (!validateReply(response, data, error)) return nullptr;
    std::string_view text = data;
    // Done before the blank test, so a body holding just the mark counts as blank.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
    bool tooDeep = false;
    Json reply = JsonParsing::parse(text, &tooDeep);
    if (reply.is_discarded()) {
        if (error)
            *error = URLError::make(URLErrorKind::CannotParseResponse, response.url.absoluteString(),
                                    tooDeep ? "the reply nests too deeply" : "");
        return nullptr;
    }
    return reply;
}
