/*
 * Turns the client's API table into a map from path name to method, then fills in the paths the
 * table does not cover. Lookups afterwards use the bare name without its slash.
 */
#include "ApiRoutes.h"

#include "DataCenter/Network/RequestConfigEntry.h"
#include "Log.h"

namespace {

// Paths the client builds itself, outside the table, and their methods.
struct OffTablePath {
    const char* name;
    bool post;
};
constexpr OffTablePath kOffTablePaths[] = {
    {"LoginByToken", true},          {"Statistics", false},   {"UserChangeImg", true},
    {"UserChangeBackgroundImg", true}, {"GetSongsList", false}, {"UploadVideo", true},
    {"UploadWemediaVideo", true},
};

}  // namespace

ApiRoutes ApiRoutes::fromRequestConfig(const Json& table) {
    ApiRoutes routes;
    if (table.is_object()) {
        for (const auto& [key, value] : table.items()) {
            RequestConfigEntry entry = RequestConfigEntry::fromDictionary(value);
            // "/Statistics" becomes "Statistics". The size test keeps substr(1) from throwing on
            // an empty url, and "/" alone gives an empty name, which is skipped below.
            std::string name = entry.url.size() > 1 ? entry.url.substr(1) : std::string();
            if (entry.url.empty() || entry.url[0] != '/' || name.empty() || name.find('/') != std::string::npos) {
                Log::warning("API table entry {} has the path \"{}\", which the server cannot route", key, entry.url);
                // One bad entry is logged and passed over, so the rest of the table still routes.
                continue;
            }
            routes.add(name, entry.post);
        }
    }
    // A table entry for one of these paths keeps the table's method.
    for (const auto& path : kOffTablePaths)
        if (!routes.find(path.name)) routes.add(path.name, path.post);
    return routes;
}

std::optional<ApiRoute> ApiRoutes::find(const std::string& name) const {
    auto found = routes_.find(name);
    if (found == routes_.end()) return std::nullopt;
    return found->second;
}

// Two table entries with the same path share one route, and the later one sets its method.
void ApiRoutes::add(const std::string& name, bool post) { routes_[name] = ApiRoute{name, post}; }
