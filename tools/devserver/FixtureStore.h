#pragma once
// The canned replies: fixtures/<Name>.json for the API path /qvapi/<Name>.
// A fixture is the whole reply when it is an object with a "data" or an
// "errcode" member ({"data": ...} is the usual form; a missing "errcode"
// means 0); anything else is taken as the reply's "data". Files are read on
// every request, so an edited fixture answers at once.
//
// In every text of a fixture, "{webSiteBase}" stands for this server's own
// address ("http://127.0.0.1:<port>"), so pictures and pages named by a
// fixture come from the server's web folder whatever port it got.
#include <string>

#include "Json.h"

class FixtureStore {
public:
    static constexpr const char* kWebSiteBasePlaceholder = "{webSiteBase}";

    FixtureStore(std::string folder, std::string webSiteBase)
        : folder_(std::move(folder)), webSiteBase_(std::move(webSiteBase)) {}

    // The whole reply for `name`. A missing fixture answers
    // {"errcode": 0, "data": {}} and a log line; an unreadable one answers
    // a server error.
    Json reply(const std::string& name) const;
    // `value` with the placeholder replaced in every text.
    Json withWebSiteBase(Json value) const;

private:
    std::string folder_;
    std::string webSiteBase_;
};
