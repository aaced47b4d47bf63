#pragma once
// The API client's transport: the HTTP client, with failed GETs answered
// from the URL cache. A GET whose request allowed its reply to be stored
// (the API table's "cache" entries) and that fails is answered with the
// stored reply when one exists and reads; the caller then sees a normal
// success. Every other failure, and every POST, fails as it is: an action
// is never reported as done from an old reply.
#include <memory>
#include <string>

#include "HTTPClient.h"

class ZUVHTTPSessionManager : public HTTPClient {
public:
    static std::shared_ptr<ZUVHTTPSessionManager> create() { return createObject<ZUVHTTPSessionManager>(); }

    std::shared_ptr<URLSessionDataTask> dataTaskWithHTTPMethod(const std::string& method, const std::string& url,
                                                               const Json& parameters, Success success,
                                                               Failure failure) override;
};
