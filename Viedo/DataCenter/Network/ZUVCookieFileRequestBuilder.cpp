/*
 * Lets the plain builder make the request, then has ZUVRequestSigner add the cookie without a body
 * in the checksum.
 */
#include "DataCenter/Network/ZUVCookieFileRequestBuilder.h"

#include "DataCenter/Network/ZUVRequestSigner.h"

std::optional<URLRequest> ZUVCookieFileRequestBuilder::requestWithMethod(const std::string& method,
                                                                         const std::string& urlText,
                                                                         const Json& parameters,
                                                                         std::shared_ptr<NSError>* error) {
    auto request = HTTPRequestBuilder::requestWithMethod(method, urlText, parameters, error);
    // The false keeps the body out of the signature; the multipart data does not exist yet at this
    // point.
    return ZUVRequestSigner::signBuiltRequest(std::move(request), false, error);
}
