/*
 * Signs body-less requests, either as the last step of building one or, through configCookie, on a
 * request that already exists.
 */
#include "DataCenter/Network/ZUVCookieGetRequestBuilder.h"

#include "DataCenter/Network/ZUVRequestSigner.h"

std::optional<URLRequest> ZUVCookieGetRequestBuilder::requestWithMethod(const std::string& method,
                                                                        const std::string& urlText,
                                                                        const Json& parameters,
                                                                        std::shared_ptr<NSError>* error) {
    auto request = JSONRequestBuilder::requestWithMethod(method, urlText, parameters, error);
    // Signing comes after building because the checksum covers the final URL, with the parameters
    // already in its query.
    return ZUVRequestSigner::signBuiltRequest(std::move(request), false, error);
}

bool ZUVCookieGetRequestBuilder::configCookie(URLRequest& request) {
    // No body is passed at all, which is different from signing an empty one.
    return ZUVRequestSigner::sign(request, std::nullopt);
}
