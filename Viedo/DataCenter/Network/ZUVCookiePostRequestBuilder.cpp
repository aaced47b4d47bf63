/*
 * Signs JSON POSTs, either while building them or, through configPostCookie, on a request whose
 * body the caller sets itself.
 */
#include "DataCenter/Network/ZUVCookiePostRequestBuilder.h"

#include "DataCenter/Network/ZUVRequestSigner.h"

std::optional<URLRequest> ZUVCookiePostRequestBuilder::requestWithMethod(const std::string& method,
                                                                         const std::string& urlText,
                                                                         const Json& parameters,
                                                                         std::shared_ptr<NSError>* error) {
    auto request = JSONRequestBuilder::requestWithMethod(method, urlText, parameters, error);
    // The body is signed only when the parameters are an object; otherwise the signer gets the
    // same flag as for a GET.
    return ZUVRequestSigner::signBuiltRequest(std::move(request), parameters.is_object(), error);
}

bool ZUVCookiePostRequestBuilder::configPostCookie(URLRequest& request, const Json& parameters) {
    // Other parameters sign an empty body, and the caller has to send exactly that text.
    std::string body = parameters.is_object() ? serialise(parameters) : std::string();
    return ZUVRequestSigner::sign(request, body);
}
