#pragma once
// One entry of the API table (the bundle resource RequestConfig.plist),
// read leniently: a null-like path is "", a null-like transform is none.
#include <string>

#include "Json.h"

struct RequestConfigEntry {
    // The path behind the API base address, starting with "/".
    std::string url;
    // JSON POST; otherwise GET.
    bool post = false;
    // The result transform's name; empty for none.
    std::string selector;
    // The reply may be stored and answered from the URL cache. Looked up by
    // the last path component of a request's URL, so it works only for
    // paths whose last component is the API key.
    bool cache = false;

    static RequestConfigEntry fromDictionary(const Json& entry);
};
