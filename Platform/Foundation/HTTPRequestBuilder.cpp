#include "HTTPRequestBuilder.h"

#include "JsonValue.h"
#include "MultipartFormData.h"
#include "PercentEscaping.h"
#include "URLError.h"

namespace {

void flatten(const std::string& name, const Json& value, std::vector<HTTPRequestBuilder::QueryPair>& pairs) {
    if (value.is_object()) {
        for (const auto& [key, item] : value.items()) flatten(name.empty() ? key : name + "[" + key + "]", item, pairs);
    } else if (value.is_array()) {
        for (const auto& item : value) flatten(name + "[]", item, pairs);
    } else if (value.is_null()) {
        pairs.emplace_back(name, std::nullopt);
    } else {
        pairs.emplace_back(name, JsonValue::stringValue(value));
    }
}

bool usesQuery(const std::string& method) {
    return method == "GET" || method == "HEAD" || method == "DELETE";
}

// The URL text with the query added before any fragment.
std::string withQuery(const std::string& urlText, const std::string& query) {
    std::string text = urlText;
    std::string fragment;
    if (auto hash = text.find('#'); hash != std::string::npos) {
        fragment = text.substr(hash);
        text.erase(hash);
    }
    const char* joint = "&";
    if (text.find('?') == std::string::npos) joint = "?";
    else if (text.back() == '?' || text.back() == '&') joint = "";
    return text + joint + query + fragment;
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
    if (parameters.is_object()) flatten("", parameters, pairs);
    return pairs;
}

std::string HTTPRequestBuilder::queryString(const Json& parameters) {
    std::string query;
    for (const auto& [name, value] : queryPairs(parameters)) {
        if (!query.empty()) query += '&';
        query += PercentEscaping::escapeQueryComponent(name);
        if (value) query += "=" + PercentEscaping::escapeQueryComponent(*value);
    }
    return query;
}

std::optional<URLRequest> HTTPRequestBuilder::requestWithMethod(const std::string& method, const std::string& urlText,
                                                                const Json& parameters,
                                                                std::shared_ptr<NSError>* error) {
    bool inQuery = !parameters.is_null() && usesQuery(method);
    std::string query = inQuery ? queryString(parameters) : std::string();
    // Escaped pairs keep a valid URL valid and an invalid one invalid (an
    // empty text aside), so the whole text is parsed once.
    auto url = urlText.empty() ? std::nullopt
                               : NSURL::URLWithString(query.empty() ? urlText : withQuery(urlText, query));
    if (!url) {
        if (error) *error = URLError::make(URLErrorKind::BadURL, urlText);
        return std::nullopt;
    }
    URLRequest request(std::move(*url), cachePolicy, timeoutInterval);
    request.httpMethod = method;
    request.allowsCacheStorage = allowsCacheStorage;
    request.headers = defaultHeaders_;
    if (!parameters.is_null() && !inQuery) encodeBody(request, parameters);
    return request;
}

void HTTPRequestBuilder::encodeBody(URLRequest& request, const Json& parameters) const {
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
    for (const auto& [name, value] : queryPairs(parameters)) form.appendField(name, value.value_or(""));
    if (build) build(form);
    if (form.firstError()) {
        if (error)
            *error = URLError::make(URLErrorKind::CannotReadFile, request->url.absoluteString(),
                                    "A file part cannot be read: " + URLError::failingURL(form.firstError()));
        return std::nullopt;
    }
    request->headers.set("Content-Type", form.contentType());
    request->body = form.body();
    return request;
}
