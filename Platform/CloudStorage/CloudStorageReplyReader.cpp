/*
 * Turns an HTTP status and body into a CloudStorageResponse. read first bounds and parses the
 * body, then takes the service's code, and demands a good status and a web address only when that
 * code claims success. A reply that breaks these rules becomes kMalformedReply through malformed,
 * which keeps the parsed object as data where there is one.
 */
#include "CloudStorageReplyReader.h"

#include <string>

#include "JsonParsing.h"
#include "JsonValue.h"
#include "NSURL.h"

namespace {

CloudStorageResponse malformed(std::string message, Json data = nullptr) {
    return {CloudStorageCode::kMalformedReply, std::move(message), "", std::move(data)};
}

bool isWebAddress(const std::string& text) {
    auto url = NSURL::URLWithString(text);
    // The host is required too, so a bare scheme does not pass as an address.
    return url && (url->isHTTP() || url->isHTTPS()) && !url->host().empty();
}

}  // namespace

namespace CloudStorageReplyReader {

CloudStorageResponse read(int64_t statusCode, std::string_view body) {
    // Checked before parsing, so an oversized body costs no parsing work.
    if (body.size() > kMaximumReplyBytes) return malformed("the storage reply is too large");
    bool tooDeep = false;
    Json reply = JsonParsing::parse(body, &tooDeep, kMaximumDepth);
    if (reply.is_discarded() || !reply.is_object())
        return malformed(tooDeep ? "the storage reply nests too deep" : "the storage reply is not a JSON object");
    const Json& code = JsonValue::member(reply, "code");
    if (!code.is_number()) return malformed("the storage reply has no code", std::move(reply));

    CloudStorageResponse response;
    response.code = JsonValue::integerValue(code);
    response.message = JsonValue::stringValue(JsonValue::member(reply, "message"));
    const bool statusOK = statusCode >= 200 && statusCode <= 299;
    // A refusal keeps the service's own code whatever the HTTP status: code -403 stays -403. Code
    // 0 with status 500 is a contradiction and becomes malformed.
    if (response.succeeded()) {
        const Json& source = JsonValue::member(reply, "source_url");
        if (!statusOK) return malformed("the storage answered HTTP " + std::to_string(statusCode), std::move(reply));
        if (!source.is_string() || !isWebAddress(source.get<std::string>()))
            return malformed("the storage reply names no http or https source URL", std::move(reply));
        // Copied out before the reply is moved below, as `source` may refer into it.
        response.sourceURL = source.get<std::string>();
    }
    response.data = std::move(reply);
    return response;
}

}  // namespace CloudStorageReplyReader
