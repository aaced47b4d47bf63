#pragma once
// The fixture of the analytics tests: the API client's fixture plus a test
// record-signing constant, and helpers that read an analytics GET's query
// back and recompute its sign by the recipe.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../Network/ApiClientTest.h"
#include "Digest.h"
#include "PercentEscaping.h"

class StatisticTest : public ApiClientTest {
public:
    static constexpr const char* kStatKey = "tstStatKey#16abc";

    using QueryPairs = std::vector<std::pair<std::string, std::string>>;

    // The query's pairs in order, decoded.
    static QueryPairs queryPairs(const std::string& query) {
        QueryPairs pairs;
        std::size_t start = 0;
        while (start <= query.size() && !query.empty()) {
            std::size_t end = query.find('&', start);
            std::string pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
            std::size_t equals = pair.find('=');
            pairs.emplace_back(PercentEscaping::removePercentEscapes(pair.substr(0, equals)).value_or("?"),
                               equals == std::string::npos
                                   ? ""
                                   : PercentEscaping::removePercentEscapes(pair.substr(equals + 1)).value_or("?"));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return pairs;
    }

    static std::string queryValue(const QueryPairs& pairs, const std::string& key) {
        for (const auto& [k, v] : pairs)
            if (k == key) return v;
        return "<missing>";
    }

    static bool hasKey(const QueryPairs& pairs, const std::string& key) {
        for (const auto& pair : pairs)
            if (pair.first == key) return true;
        return false;
    }

    // MD5(constant + device id + dimensions text + uid + constant).
    static std::string expectedSign(const std::string& dimensionsText, const std::string& uid) {
        return Digest::md5Hex(std::string(kStatKey) + storedDeviceId() + dimensionsText + uid + kStatKey);
    }

    // The statistics requests the stubs saw from the `from`-th request on
    // (the stubs keep every request of the test), as decoded query pairs.
    std::vector<QueryPairs> statisticsQueries(std::size_t from = 0) {
        std::vector<QueryPairs> queries;
        auto requests = stubs->requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            if (requests[i].url.path().ends_with("/Statistics"))
                queries.push_back(queryPairs(requests[i].url.query()));
        return queries;
    }

protected:
    void SetUp() override {
        ApiClientTest::SetUp();
        setSetting(SettingsKey::statSignKey, kStatKey);
    }
};
