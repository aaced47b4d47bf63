#pragma once
// The partner's user as the host app hands it over: five fields and the
// partner's sign over them. The sign is an HMAC-SHA-256 (hex) of the five
// fields under the partner's key; each field enters the signed text with
// its byte length in front ("5:abcde"), so no choice of field contents can
// make two different users sign alike.
#include <string>

#include "Json.h"

struct LivePartnerUser {
    std::string xuid;
    std::string xavatar;
    std::string sex;
    std::string birthday;
    std::string nickname;
    std::string sign;

    // Every member read as text (missing ones empty).
    static LivePartnerUser fromJson(const Json& fields);
    Json toJson() const;

    // The text the sign covers.
    std::string signedText() const;
    // The sign of these fields under `key` (what the partner's server makes).
    std::string signWith(const std::string& key) const;
    // Whether `sign` is the one `key` makes; never with an empty key or sign.
    bool isSignedWith(const std::string& key) const;
};
