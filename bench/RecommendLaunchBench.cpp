// The app's launch to the recommend page's first load laid out, headless,
// against the local server in this process, beside the launch login's round
// trip and the same five requests ("GetHomePage", then its four follow-ups)
// made with libcurl alone, signed the same way, and their replies parsed
// with nlohmann:
//
//   goal: launch to recommend page <= 1.5 x (minimal process + login, requests and parsing)
//
// The floor also counts starting a minimal process (bench/minimal): no
// launch of a new process goes below it. Each launch
// is a new process with a sandbox that has seen one launch before
// (bench/LaunchHarness.h); it reports the moment the home tab's recommend
// page has shown its first full load and the window is laid out.
//
//   bench_RecommendLaunchBench [launches]
#include "CurlLibrary.h"

#include "DataCenter/Network/ZUVCookieGetRequestBuilder.h"
#include "LaunchHarness.h"

namespace {

size_t appendReply(char* data, size_t size, size_t count, void* reply) {
    static_cast<std::string*>(reply)->append(data, size * count);
    return size * count;
}

// One signed GET with libcurl, its reply parsed; null when it failed.
Json curlGet(CURL* curl, const std::string& apiBase, const std::string& key, const Json& parameters) {
    std::shared_ptr<NSError> error;
    auto request =
        ZUVCookieGetRequestBuilder::create()->requestWithMethod("GET", apiBase + "/" + key, parameters, &error);
    if (!request) return nullptr;
    std::string reply;
    curl_slist* headers = curl_slist_append(nullptr, ("Cookie: " + request->valueForHTTPHeaderField("Cookie").value_or("")).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request->url.absoluteString().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) return nullptr;
    Json parsed = Json::parse(reply, nullptr, false);
    return parsed.is_discarded() ? Json(nullptr) : parsed;
}

// The launch login's round trip, as the launch benchmark makes it.
bool curlLogin(CURL* curl, const std::string& apiBase) {
    std::string reply;
    const std::string url = apiBase + "/LoginByToken";
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "{\"token\":\"\"}");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_slist_free_all(headers);
    return code == CURLE_OK && !Json::parse(reply, nullptr, false).is_discarded();
}

// The login, then the recommend page's five requests, in its order, every
// reply parsed; false unless the login answered and each request answered
// with errcode 0.
bool curlRecommendLoad(CURL* curl, const std::string& apiBase) {
    if (!curlLogin(curl, apiBase)) return false;
    Json home = curlGet(curl, apiBase, "GetHomePage", Json::object());
    if (!home.is_object() || home.value("errcode", -1) != 0) return false;
    std::string vids;
    for (const Json& video : home["data"].value("TodayRecommend", Json::array()))
        vids += (vids.empty() ? "" : ",") + std::to_string(video.value("vid", int64_t{0}));
    const std::pair<const char*, Json> followUps[] = {{"GetHomeVideoTypes", {{"vids", "[" + vids + "]"}}},
                                                      {"GetAdInfoInTodayRecommend", Json::object()},
                                                      {"GetRollListAfterTypes", Json::object()},
                                                      {"GetMoreVideoTypeList", Json::object()}};
    for (const auto& [key, parameters] : followUps) {
        Json reply = curlGet(curl, apiBase, key, parameters);
        if (!reply.is_object() || reply.value("errcode", -1) != 0) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int launches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;

    LaunchHarness::Sandbox sandbox;
    if (!sandbox.start("recommend", "quavel-recommend")) return 1;
    // This process signs its own requests with the same settings, in a
    // sandbox of its own.
    const std::string ownHome = (sandbox.folder() / "bench").string();
    std::filesystem::create_directories(ownHome);
    setenv("QUAVEL_HOME", ownHome.c_str(), 1);
    setenv("QUAVEL_SETTINGS", sandbox.settingsPath().c_str(), 1);
    const std::string apiBase = sandbox.settings().value("apiBaseProduction", "");

    curl_global_init(CURL_GLOBAL_DEFAULT);
    CURL* curl = curl_easy_init();
    if (!curlRecommendLoad(curl, apiBase)) {  // warm: the connection and the catalogue's replies
        std::fprintf(stderr, "the local server did not answer the recommend requests\n");
        return 1;
    }
    auto rounds =
        LaunchHarness::runRounds(sandbox, launches, [&] { return curlRecommendLoad(curl, apiBase); });
    curl_easy_cleanup(curl);
    if (rounds.failed()) {
        std::fprintf(stderr, "a launch did not reach the recommend page, or a request failed\n");
        return 1;
    }
    std::printf("first launch of a sandbox                %8.1f ms (guide video included)\n",
                sandbox.firstLaunch().wallMs);
    rounds.print("RecommendLaunchBench", "launch to recommend page laid out", "login and 5 requests, libcurl, parsed", 1.5);
    return 0;
}
