#include "JSONRequestBuilder.h"

std::shared_ptr<JSONRequestBuilder> JSONRequestBuilder::create() {
    return createObject<JSONRequestBuilder>();
}

std::string JSONRequestBuilder::serialise(const Json& parameters) {
    return parameters.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JSONRequestBuilder::encodeBody(URLRequest& request, const Json& parameters) const {
    if (!request.headers.contains("Content-Type")) request.headers.set("Content-Type", "application/json");
    request.body = HTTPBody(serialise(parameters));
}
