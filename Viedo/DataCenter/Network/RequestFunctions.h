#pragma once
// The plain request helpers every feature uses: API URLs, the login token
// in the parameters, and the request-signing constant.
#include <string>
#include <vector>

#include "Json.h"

// The API base address immediately followed by `path` (which starts with "/").
std::string BuildApiUrl(const std::string& path);

// base + path + "?" + the pairs key=value of the listed keys the parameters
// hold, in the list's order, joined by "&"; no "?" when none is held. Values
// are written as their plain text and nothing is escaped: the share link
// signs exactly this text.
std::string BuildUrlWithOrderedQuery(const std::string& path, const Json& parameters,
                                     const std::vector<std::string>& keys, const std::string& base);

// The API base address + path + the query of every parameter, keys sorted
// without regard to case. Keys and values are escaped as query components,
// so a value holding "&", "=", "+" or "#" arrives as it was given.
std::string BuildApiUrlWithSortedQuery(const std::string& path, const Json& parameters);

// Puts "token" into the parameters (an object) while a user is signed in
// with a usable token; otherwise changes nothing.
void AddLoginToken(Json& parameters);

// The request-signing constant, from the settings; empty when it is missing
// (that is logged once). Never log it.
std::string GetRequestSignSalt();
