#pragma once
// Builds requests as the plain request builder does and signs each with the
// GET form of the cookie. A multipart body is added after the request is
// built, so an upload signs its URL only.
#include <memory>
#include <optional>
#include <string>

#include "HTTPRequestBuilder.h"

class ZUVCookieFileRequestBuilder : public HTTPRequestBuilder {
public:
    static std::shared_ptr<ZUVCookieFileRequestBuilder> create() {
        return createObject<ZUVCookieFileRequestBuilder>();
    }

    // Fails (with nothing built) when the request cannot be signed.
    std::optional<URLRequest> requestWithMethod(const std::string& method, const std::string& urlText,
                                                const Json& parameters, std::shared_ptr<NSError>* error) override;
};
