#pragma once
// Replies from canned bytes for the benchmarks: the request stubs answer at
// once without a socket, the network counts as up, a request's query
// parameters are read back as the server reads them, and reply bytes are
// made into records as the data centre makes them.
#include <memory>
#include <string>

#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "PercentEscaping.h"
#include "Reachability.h"
#include "RequestStubs.h"
#include "URLRequest.h"

namespace CannedReplies {

// Every request is answered {"errcode": 0} unless a later stub answers it
// (the newest matching stub answers); the network counts as Wi-Fi.
inline void answerEverythingEmpty() {
    RequestStubs::shared()->stub(RequestStubs::anyRequest(), StubbedReply::json({{"errcode", 0}}));
    Reachability::sharedReachability()->setLocalConnectionProbe([] { return ReachabilityStatusViaWiFi; });
}

// The decoded text of query parameter `name`, empty when absent.
inline std::string queryText(const URLRequest& request, const std::string& name) {
    const std::string query = "&" + request.url.query();
    const auto at = query.find("&" + name + "=");
    if (at == std::string::npos) return {};
    const auto start = at + name.size() + 2;
    const auto end = query.find('&', start);
    return PercentEscaping::removePercentEscapes(query.substr(start, end == std::string::npos ? end : end - start))
        .value_or("");
}

// Query parameter `name` read as JSON (a list, a number); discarded when
// it is none.
inline Json queryJson(const URLRequest& request, const std::string& name) {
    return Json::parse(queryText(request, name), nullptr, false);
}

// A successful reply's bytes made into records as the data centre makes
// them: kept, then run through the API table's `transform`.
inline std::shared_ptr<ZUVResult> resultOf(const std::string& bytes, const char* transform) {
    auto result = ZUVResult::create();
    result->keepReply(Json::parse(bytes));
    result->success = true;
    result->selectorAnalysis = transform;
    result->runTransform();
    return result;
}

}  // namespace CannedReplies
