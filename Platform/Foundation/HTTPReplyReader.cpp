/*
 * Decides by status code whether a reply may be used and, if so, wraps its bytes unparsed.
 * readReply runs validateReply first, which fills in the error, so a refused reply comes back as
 * null.
 */
#include "HTTPReplyReader.h"

#include "JsonBytes.h"
#include "URLError.h"

std::shared_ptr<HTTPReplyReader> HTTPReplyReader::create() {
    return createObject<HTTPReplyReader>();
}

void HTTPReplyReader::setAcceptableStatusCodes(int64_t first, int64_t last) {
    firstAcceptable_ = first;
    lastAcceptable_ = last;
}

bool HTTPReplyReader::acceptsStatusCode(int64_t statusCode) const {
    // Both ends count: with the default range 299 passes and 300 does not. A first code above the
    // last accepts nothing.
    return statusCode >= firstAcceptable_ && statusCode <= lastAcceptable_;
}

bool HTTPReplyReader::validateReply(const URLResponse& response, const std::string& data,
                                    std::shared_ptr<NSError>* error) const {
    if (acceptsStatusCode(response.statusCode)) return true;
    if (error) *error = URLError::makeHTTPStatus(response.statusCode, response.url.absoluteString(), data);
    return false;
}

Json HTTPReplyReader::readReply(const URLResponse& response, const std::string& data,
                                std::shared_ptr<NSError>* error) const {
    if (!validateReply(response, data, error)) return nullptr;
    return JsonBytes::fromBytes(data);
}
