#pragma once
// Reads a reply into an object for the caller. This plain reader checks the
// status and hands over the raw bytes (a JsonBytes value); the JSON reader
// parses them. A status outside the acceptable range (200-299 unless
// changed) is an HTTPStatus error that keeps the status and the body.
#include <cstdint>
#include <memory>
#include <string>

#include "Json.h"
#include "NSError.h"
#include "NSObject.h"
#include "URLResponse.h"

class HTTPReplyReader : public NSObject {
public:
    static std::shared_ptr<HTTPReplyReader> create();

    void setAcceptableStatusCodes(int64_t first, int64_t last);
    bool acceptsStatusCode(int64_t statusCode) const;

    // Null with `error` set when the reply cannot be read.
    virtual Json readReply(const URLResponse& response, const std::string& data,
                           std::shared_ptr<NSError>* error) const;

protected:
    bool validateReply(const URLResponse& response, const std::string& data, std::shared_ptr<NSError>* error) const;

private:
    int64_t firstAcceptable_ = 200;
    int64_t lastAcceptable_ = 299;
};
