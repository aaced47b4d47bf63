#pragma once
// Builds requests as the JSON request builder does (a GET carries its
// parameters in the query) and signs each with the GET form of the cookie:
// over the URL as it will be sent.
#include <memory>
#include <optional>
#include <string>

#include "JSONRequestBuilder.h"

class ZUVCookieGetRequestBuilder : public JSONRequestBuilder {
public:
    static std::shared_ptr<ZUVCookieGetRequestBuilder> create() {
        return createObject<ZUVCookieGetRequestBuilder>();
    }

    // Fails (with nothing built) when the request cannot be signed.
    std::optional<URLRequest> requestWithMethod(const std::string& method, const std::string& urlText,
                                                const Json& parameters, std::shared_ptr<NSError>* error) override;

    // Sets the GET-form cookie over the request's URL; false when it cannot.
    static bool configCookie(URLRequest& request);
};
