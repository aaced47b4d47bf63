#pragma once
// The API paths the local server answers below "/qvapi": every path of the
// client's API table (RequestConfig.plist) with the method the table gives
// it, and the paths the client reaches without the table (token login,
// analytics, picture and video uploads, the music list).
#include <map>
#include <optional>
#include <string>

#include "Json.h"

struct ApiRoute {
    // The path below "/qvapi/", without the leading "/"; fixtures are named
    // after it.
    std::string name;
    // The method the client uses; the other one is answered too.
    bool post = false;
};

class ApiRoutes {
public:
    // From the API table (key -> {"url", "post", ...}); entries whose path is
    // not a single "/Name" segment are skipped with a log line.
    static ApiRoutes fromRequestConfig(const Json& table);

    std::optional<ApiRoute> find(const std::string& name) const;
    std::size_t size() const { return routes_.size(); }

private:
    void add(const std::string& name, bool post);

    std::map<std::string, ApiRoute> routes_;
};
