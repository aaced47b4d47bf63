#pragma once
// Puts the "reqkey=" cookie on a request, with this moment's server time,
// device facts and network kind. The cookie builders and the crash post
// sign through here.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "DataCenter/Network/RequestSignature.h"
#include "NSError.h"
#include "URLRequest.h"

class ZUVRequestSigner {
public:
    // The cookie's fields now, without the sum.
    static RequestSignCookie currentFields();

    // Sets the Cookie header (replacing any) over the request's URL and, for
    // the POST form, `body`. False, with nothing set, when the signing
    // constant is missing: an unsigned request would only be refused.
    static bool sign(URLRequest& request, const std::optional<std::string_view>& body);

    // A builder's last step: the built request signed, over its body too
    // when `signBody` (the POST form). Nullopt, with `error` set, when it
    // could not be built or signed.
    static std::optional<URLRequest> signBuiltRequest(std::optional<URLRequest> request, bool signBody,
                                                      std::shared_ptr<NSError>* error);
};
