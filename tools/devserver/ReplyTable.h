#pragma once
// The API replies the local server writes from its catalogue, by path
// name. A route is one function from the request to the whole reply
// ({"errcode", "errmsg", "data"}); paths without one answer from their
// fixture. Each feature keeps its routes in a file of its own and adds
// them in its registration function, listed in registerCatalogueReplies.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "Catalogue.h"
#include "CatalogueJson.h"
#include "Json.h"
#include "MediaLinks.h"

struct ReplyContext {
    // The request's parameters: the JSON body of a POST, else its query.
    const Json& parameters;
    // The account whose token the request carries; 0 for a visitor.
    int64_t viewer = 0;
    double now = 0;  // server time, seconds since 1970
    Catalogue& catalogue;  // under the server's lock for the whole reply
    const MediaLinks& links;

    CatalogueJson json() const { return CatalogueJson(catalogue, links, viewer); }
};

using ReplyHandler = std::function<Json(const ReplyContext& context)>;

class ReplyTable {
public:
    void add(const std::string& name, ReplyHandler handler) { handlers_[name] = std::move(handler); }
    // Null when the path has no route.
    const ReplyHandler* find(const std::string& name) const {
        auto found = handlers_.find(name);
        return found == handlers_.end() ? nullptr : &found->second;
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::map<std::string, ReplyHandler> handlers_;
};

// Every feature's catalogue routes.
void registerCatalogueReplies(ReplyTable& table);
