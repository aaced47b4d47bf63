#pragma once
// A request builder whose bodies are JSON: a POST carries the parameters as
// compact JSON text with Content-Type application/json. GET still uses the
// query (HTTPRequestBuilder.h).
#include <memory>
#include <string>

#include "HTTPRequestBuilder.h"

class JSONRequestBuilder : public HTTPRequestBuilder {
public:
    static std::shared_ptr<JSONRequestBuilder> create();

    // The one serialisation of parameters: compact JSON text (no spaces),
    // keys in byte order, UTF-8 kept as it is, invalid UTF-8 replaced by
    // U+FFFD. A JSON body is exactly this text, so a signature over it covers
    // the bytes sent.
    static std::string serialise(const Json& parameters);

protected:
    void encodeBody(URLRequest& request, const Json& parameters) const override;
};
