#pragma once
// Builds JSON POSTs (the body is the parameters' one serialisation) and
// signs each with the POST form of the cookie: over the URL and exactly the
// body bytes sent.
#include <memory>
#include <optional>
#include <string>

#include "JSONRequestBuilder.h"

class ZUVCookiePostRequestBuilder : public JSONRequestBuilder {
public:
    static std::shared_ptr<ZUVCookiePostRequestBuilder> create() {
        return createObject<ZUVCookiePostRequestBuilder>();
    }

    // Fails (with nothing built) when the request cannot be signed.
    std::optional<URLRequest> requestWithMethod(const std::string& method, const std::string& urlText,
                                                const Json& parameters, std::shared_ptr<NSError>* error) override;

    // Sets the POST-form cookie on a request built elsewhere (the crash
    // post), signing the parameters' serialisation when they are an object
    // and nothing otherwise; false when it cannot sign.
    static bool configPostCookie(URLRequest& request, const Json& parameters);
};
