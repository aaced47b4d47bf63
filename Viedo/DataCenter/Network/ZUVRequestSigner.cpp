/*
 * Gathers the facts a request is signed with, computes the sum over them and the URL, and writes
 * the result as the Cookie header. signBuiltRequest() wraps this for the builders, passing on a
 * request that couldn't be built and turning a missing signing constant into an error.
 */
#include "DataCenter/Network/ZUVRequestSigner.h"

#include <cmath>

#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "URLError.h"

RequestSignCookie ZUVRequestSigner::currentFields() {
    RequestSignCookie fields;
    // Whole seconds, cut and not rounded: 1700000000.9 becomes 1700000000.
    fields.ts = static_cast<int64_t>(std::trunc(ZUVLoginToken::getServeTime()));
    fields.cid = ZUVCommonDefine::isPad() ? 2 : 0;
    fields.osver = ZUVStatisticData::getDeviceOS();
    fields.idfa = ZUVStatisticData::getIDFA();
    fields.net = ZUVNetUrlConfig::currentNetConnect();
    fields.mid = ZUVStatisticData::getIDFV();
    fields.ver = NSString_Extension::appVersion();
    return fields;
}

bool ZUVRequestSigner::sign(URLRequest& request, const std::optional<std::string_view>& body) {
    std::string salt = GetRequestSignSalt();
    if (salt.empty()) return false;
    RequestSignCookie cookie = currentFields();
    // The sum is taken last, over the finished fields. A field changed after this line would go
    // out in the cookie without matching the sum.
    cookie.sum = RequestSignature::sum(request.url.absoluteString(), salt, cookie, body);
    request.setValueForHTTPHeaderField(RequestSignature::cookieHeaderValue(cookie), "Cookie");
    return true;
}

std::optional<URLRequest> ZUVRequestSigner::signBuiltRequest(std::optional<URLRequest> request, bool signBody,
                                                             std::shared_ptr<NSError>* error) {
    if (!request) return request;
    // The body as built is exactly what goes on the wire.
    std::optional<std::string> body;
    // A body that can't be read or is absent is signed as empty text, which still differs from
    // passing no body at all.
    if (signBody) body = request->body.readAll().value_or("");
    // The view points into the local `body`, which must therefore live until sign() returns.
    if (!sign(*request, body ? std::optional<std::string_view>(*body) : std::nullopt)) {
        if (error)
            *error = URLError::make(URLErrorKind::Unknown, request->url.absoluteString(),
                                    "The request cannot be signed: the signing constant is not configured.");
        return std::nullopt;
    }
    return request;
}
