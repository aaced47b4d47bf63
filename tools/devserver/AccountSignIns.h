#pragma once
// The interactive sign-ins the local server accepts, from the settings it
// runs with: the development phone and password ("LoginByPhone", the
// password arriving as its MD5) and the development partner account
// ("LoginByThirdparty", named by the partner's user id alone, as the app's
// social sign-in sends it). An accepted sign-in answers the fixture's
// account data with a fresh token of a stable account (TokenSessions);
// anything else is refused with the codes the real service uses.
#include <cstdint>
#include <string>

#include "Json.h"
#include "TokenSessions.h"

class AccountSignIns {
public:
    static constexpr int64_t kWrongPassword = -4;
    // A partner account this server does not know; none of the codes the
    // client acts on.
    static constexpr int64_t kUnknownPartnerAccount = -21;

    struct Credentials {
        std::string phone;
        std::string password;
        std::string partnerUid;
    };

    AccountSignIns(Credentials credentials, TokenSessions& sessions);

    // `fixtureReply`: the reply the fixture gives; one with an errcode of
    // its own is answered as it is.
    Json loginByPhone(const Json& parameters, Json fixtureReply, double now);
    Json loginByThirdparty(const Json& parameters, Json fixtureReply, double now);

private:
    Credentials credentials_;
    std::string passwordDigest_;
    TokenSessions& sessions_;
};
