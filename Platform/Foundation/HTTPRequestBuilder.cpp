/*
 * Builds URL requests from parameters held as JSON. One recursive walk, forEachPair, names the
 * pairs both for queryString, which escapes and joins them, and for queryPairs, which keeps them
 * raw for multipart fields, so the two agree on names and order. requestWithMethod puts the
 * encoded text into the URL or leaves the body to encodeBody. The multipart path calls it with
 * null parameters, then sets its own content type and body.
 */
#include "HTTPRequestBuilder.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "JsonValue.h"
#include "MultipartFormData.h"
#include "PercentEscaping.h"
#include "URLError.h"

namespace {

// Calls `visit(name, leaf)` for each pair of the query encoding, in order:
// `name` is the pair's name (unescaped), `leaf` its value, neither an object
// nor an array. One name buffer grows and shrinks on the way, so no name is
// made per pair.
template <class Visit>
void forEachPair(std::string& name, const Json& value, Visit& visit) {
    // For {"a": {"b": 1, "c": [2, 3]}} the visits are "a[b]" with 1, then "a[c][]" with 2 and
    // "a[c][]" with 3. An empty object or array visits nothing, so its key does not appear at all.
    if (value.is_object()) {
        std::size_t mark = name.size();
        for (const auto& [key, item] : value.items()) {
            // An empty name so far means the top level, whose keys stand without brackets.
            if (mark == 0) {
                name += key;
            } else {
                name += '[';
                name += key;
                name += ']';
            }
            forEachPair(name, item, visit);
            // Cuts the name back to the parent's before the next key; otherwise "a[b]" would be
            // followed by "a[b][c]" instead of "a[c]".
            name.resize(mark);
        }
    } else if (value.is_array()) {
        std::size_t mark = name.size();
        name += "[]";
        for (const auto& item : value) forEachPair(name, item, visit);
        name.resize(mark);
    } else {
        visit(std::as_const(name), value);
    }
}

bool usesQuery(const std::string& method) {
    // The comparison is exact, so "get" in lower case counts as a method with a body.
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

}  // namespace

std::shared_ptr<HTTPRequestBuilder> HTTPRequestBuilder::create() {
    return createObject<HTTPRequestBuilder>();
}

void HTTPRequestBuilder::setValueForHTTPHeaderField(std::string value, std::string_view field) {
    if (value.empty()) defaultHeaders_.remove(field);
    else defaultHeaders_.set(field, std::move(value));
}

std::vector<HTTPRequestBuilder::QueryPair> HTTPRequestBuilder::queryPairs(const Json& parameters) {
    std::vector<QueryPair> pairs;
    if (!parameters.is_object()) return pairs;
    std::string name;
    auto keep = [&](const std::string& pairName, const Json& leaf) {
        // A missing text keeps null apart from an empty string, which has a text of no length.
        if (leaf.is_null()) pairs.emplace_back(pairName, std::nullopt);
        else pairs.emplace_back(pairName, JsonValue::stringValue(leaf));
    };
    forEachPair(name, parameters, keep);
    return pairs;
}

std::string HTTPRequestBuilder::queryString(const Json& parameters) {
    std::string query;
    if (!parameters.is_object()) return query;
    std::string name;
    // Escaped and joined straight into the query.
    auto append = [&](const std::string& pairName, const Json& leaf) {
        if (!query.empty()) query += '&';
        PercentEscaping::appendEscapedQueryComponent(query, pairName);
        if (leaf.is_null()) return;
        query += '=';
        if (leaf.is_string()) {
            PercentEscaping::appendEscapedQueryComponent(query, leaf.get_ref<const std::string&>());
        } else if (leaf.is_number_integer()) {
            // Written as stringValue writes it, straight into the query: digits
            // and "-" need no escape.
            char digits[24];
            // Unsigned values get their own branch because one above the signed 64-bit maximum
            // would not survive the signed read. The longest result has 20 characters, so the 24
            // in the buffer always suffice.
            auto written = leaf.is_number_unsigned()
                               ? std::to_chars(digits, digits + sizeof digits, leaf.get<std::uint64_t>())
                               : std::to_chars(digits, digits + sizeof digits, leaf.get<std::int64_t>());
            query.append(digits, written.ptr);
        } else {
            PercentEscaping::appendEscapedQueryComponent(query, JsonValue::stringValue(leaf));
        }
    };
    forEachPair(name, parameters, append);
    return query;
}

std::optional<URLRequest> HTTPRequestBuilder::requestWithMethod(const std::string& method, const std::string& urlText,
                                                                const Json& parameters,
                                                                std::shared_ptr<NSError>* error) {
    bool inQuery = !parameters.is_null() && usesQuery(method);
    // An empty object, or parameters that are not an object, give an empty query here, and the URL
    // text is then used unchanged.
    std::string query = inQuery ? queryString(parameters) : std::string();
    // The query goes in as the encoding added it: no "?" for parameters
    // that add no pair.
    std::optional<NSURL> url = query.empty() ? NSURL::URLWithString(urlText) : NSURL::URLWithQueryAdded(urlText, query);
    if (!url) {
        if (error) *error = URLError::make(URLErrorKind::BadURL, urlText);
        return std::nullopt;
    }
    // Made in place and returned as it is, so the request is not moved.
    std::optional<URLRequest> request(std::in_place);
    request->url = std::move(*url);
    request->cachePolicy = cachePolicy;
    request->timeoutInterval = timeoutInterval;
    request->httpMethod = method;
    request->allowsCacheStorage = allowsCacheStorage;
    request->cacheStorageInMemoryOnly = cacheStorageInMemoryOnly;
    request->headers = defaultHeaders_;
    // Null parameters and an empty object differ for a POST: null leaves the request without a
    // body or an added content type, while {} still goes through encodeBody.
    if (!parameters.is_null() && !inQuery) encodeBody(*request, parameters);
    return request;
}

void HTTPRequestBuilder::encodeBody(URLRequest& request, const Json& parameters) const {
    // A Content-Type from the default headers is kept; the body is form-encoded either way.
    if (!request.headers.contains("Content-Type"))
        request.headers.set("Content-Type", "application/x-www-form-urlencoded");
    request.body = HTTPBody(queryString(parameters));
}

std::optional<URLRequest> HTTPRequestBuilder::multipartFormRequestWithMethod(
    const std::string& method, const std::string& urlText, const Json& parameters,
    const std::function<void(MultipartFormData&)>& build, std::shared_ptr<NSError>* error) {
    auto request = requestWithMethod(method, urlText, nullptr, error);
    if (!request) return std::nullopt;
    MultipartFormData form;
    // A form field needs some text, so a null value becomes an empty field.
    for (const auto& [name, value] : queryPairs(parameters)) form.appendField(name, value.value_or(""));
    if (build) build(form);
    // Checked after `build` has run, since the parts it appends can fail too; one failed part
    // gives up the whole request.
    if (form.firstError()) {
        if (error)
            *error = URLError::make(URLErrorKind::CannotReadFile, request->url.absoluteString(),
                                    "A file part cannot be read: " + URLError::failingURL(form.firstError()));
        return std::nullopt;
    }
    // Replaces a Content-Type that came from the default headers, so the header matches the form
    // that supplies the body.
    request->headers.set("Content-Type", form.contentType());
    request->body = form.body();
    return request;
}
