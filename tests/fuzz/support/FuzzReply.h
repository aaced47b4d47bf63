#pragma once
// A fuzz input read as the API client reads a reply body: a 200 answer from
// `url` through the client's reply reader, with its limits on size, depth
// and encoding. A body the reader refuses reads as null with `error` set.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "JSONReplyReader.h"
#include "Json.h"
#include "NSError.h"
#include "NSURL.h"
#include "URLResponse.h"

inline Json fuzzInputAsReply(const uint8_t* data, size_t size, const char* url,
                             std::shared_ptr<NSError>* error = nullptr) {
    URLResponse response;
    response.url = *NSURL::URLWithString(url);
    response.statusCode = 200;
    std::shared_ptr<NSError> readError;
    Json reply = JSONReplyReader::create()->readReply(
        response, std::string(reinterpret_cast<const char*>(data), size), &readError);
    if (error) *error = readError;
    return reply;
}
