#pragma once
// Turns a method, a URL text and parameters into a URLRequest. This plain
// builder puts the parameters of GET, HEAD and DELETE into the query and
// sends those of other methods as a form-urlencoded body; the JSON builder
// sends a JSON body instead. Subclasses override requestWithMethod to add to
// every request they build (a signature cookie).
//
// The query encoding, one for the whole app: the parameters must be a JSON
// object (anything else adds nothing). Pairs come in the byte order of their
// keys (the order a Json object keeps); a nested object's entries are named
// "key[sub]", an array's elements "key[]" in array order. Values are written
// as JsonValue::stringValue writes them: strings as they are, integers and
// whole numbers in decimal, other numbers in their shortest form, booleans as
// "1" and "0"; a null value writes the key alone, without "=". Keys and
// values are escaped for
// query components (RFC 3986: all but A-Z a-z 0-9 - . _ ~), pairs joined by
// "&" and added after "?" (or after "&" when the URL has a query already).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "HTTPHeaders.h"
#include "Json.h"
#include "NSError.h"
#include "NSObject.h"
#include "URLRequest.h"

class MultipartFormData;

class HTTPRequestBuilder : public NSObject {
public:
    using QueryPair = std::pair<std::string, std::optional<std::string>>;

    static std::shared_ptr<HTTPRequestBuilder> create();

    // Applied to every request built.
    double timeoutInterval = URLRequest::kDefaultTimeoutInterval;
    URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
    bool allowsCacheStorage = false;
    bool cacheStorageInMemoryOnly = false;
    // A header field for every request; an empty value removes it.
    void setValueForHTTPHeaderField(std::string value, std::string_view field);
    const HTTPHeaders& defaultHeaders() const { return defaultHeaders_; }

    // Null (with a BadURL error) when the text is not a URL.
    virtual std::optional<URLRequest> requestWithMethod(const std::string& method, const std::string& urlText,
                                                        const Json& parameters, std::shared_ptr<NSError>* error);
    // A multipart/form-data request: the parameters become text fields (in
    // query order, with query names), then `build` appends its parts. The
    // request is built by requestWithMethod without parameters first, so a
    // subclass's additions apply. Null when a file part cannot be read.
    std::optional<URLRequest> multipartFormRequestWithMethod(const std::string& method, const std::string& urlText,
                                                             const Json& parameters,
                                                             const std::function<void(MultipartFormData&)>& build,
                                                             std::shared_ptr<NSError>* error);

    // The encoding described above.
    static std::string queryString(const Json& parameters);
    // The same pairs, in order and unescaped; a null value has no text.
    static std::vector<QueryPair> queryPairs(const Json& parameters);

protected:
    // The body of a method that does not use the query.
    virtual void encodeBody(URLRequest& request, const Json& parameters) const;

private:
    HTTPHeaders defaultHeaders_;
};
