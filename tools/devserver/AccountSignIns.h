#pragma once
// The interactive sign-ins the local server accepts, from the settings it
// runs with: the development phone and password ("LoginByPhone", the
// password arriving as its MD5), the phones registered during the run, and
// the development partner account ("LoginByThirdparty", named by the
// partner's user id alone, as the app's social sign-in sends it). An
// accepted sign-in answers the fixture's account data with a fresh token of
// a stable account (TokenSessions); anything else is refused with the codes
// the real service uses.
//
// Registration by phone: "SendPhoneCode" stands for the text message (no
// message goes anywhere; the code is the fixed development code of the
// settings, never echoed in a reply), at most one per phone a minute, and
// "RegisterByPhone" opens the account when the code was asked for and
// matches. Registered phones live in memory for the run. Thread-safe.
//
// Password reset: "SendPhoneCode" type 2 for a known phone, then
// "UserChangePwd" with that code sets the new digest. Binding
// ("BindAccount", the signed-in account named by its token): a phone with a
// type 1 code, or a partner user id, which then signs in to that account;
// the reply is the account's bound kinds, which the sign-in replies carry
// too.
//
// A registered phone's password is kept as the MD5 digest the app sends,
// which is all the service ever sees of it.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "Json.h"
#include "TokenSessions.h"

class AccountSignIns {
public:
    static constexpr int64_t kWrongPassword = -4;
    // A partner account this server does not know; none of the codes the
    // client acts on.
    static constexpr int64_t kUnknownPartnerAccount = -21;
    // The codes the app tells apart for registration.
    static constexpr int64_t kWrongCode = -6;
    static constexpr int64_t kPhoneTaken = -10;
    static constexpr int64_t kTooFrequent = -11;
    // A phone or password digest of the wrong form.
    static constexpr int64_t kMalformed = -5;
    // No development code is set: no text message can be had.
    static constexpr int64_t kNoCodeService = -22;
    // Seconds between two codes to one phone.
    static constexpr double kCodeInterval = 60;

    struct Credentials {
        std::string phone;
        std::string password;
        std::string partnerUid;
        std::string smsCode;  // the code every text message would carry
        // A second phone with the same password, whose account is a
        // we-media account (its sign-ins say "wemediaFlag" 1).
        std::string weMediaPhone = {};
    };

    AccountSignIns(Credentials credentials, TokenSessions& sessions);

    // `fixtureReply`: the reply the fixture gives; one with an errcode of
    // its own is answered as it is.
    Json loginByPhone(const Json& parameters, Json fixtureReply, double now);
    Json loginByThirdparty(const Json& parameters, Json fixtureReply, double now);
    // {"phone", "type"}: type 1 asks for a phone that is not registered yet.
    Json sendPhoneCode(const Json& parameters, double now);
    // {"phone", "pwd": MD5 of the password, "code"}: answers {"uid"}.
    Json registerByPhone(const Json& parameters, double now);

    // {"phone", "pwd": MD5 of the new password, "code"}.
    Json userChangePwd(const Json& parameters);
    // {"type", "bindId", "yzm", "pwd"}, for `account` (0: no valid token).
    Json bindAccount(const Json& parameters, int64_t account);
    // The account's bound kinds, as the sign-in replies carry them.
    Json boundList(int64_t account) const;
    // Whether the account is the we-media phone's (once it signed in).
    bool isWeMedia(int64_t account) const;

    // The registered passwords and the bound kinds, carried over a restart
    // (the codes asked for are not: a restart ends them).
    Json saved() const;
    void restore(const Json& saved);

    static constexpr int64_t kUnknownUser = -4;
    static constexpr int64_t kNotSignedIn = -7;
    static constexpr int64_t kBoundElsewhere = -30;

private:
    struct SentCode {
        double at = 0;
        int64_t type = 0;
    };
    // Whether `code` is the code last sent to `phone` for `type`.
    bool codeMatchesLocked(const std::string& phone, int64_t type, const std::string& code) const;
    Json boundListLocked(int64_t account) const;
    // Marks the kind of account type `type` (0-3) bound; answers the list.
    Json markBound(int64_t account, int64_t type);

    // The password digest a phone signs in with; empty when none.
    std::string digestOfLocked(const std::string& phone) const;

    Credentials credentials_;
    std::string passwordDigest_;
    TokenSessions& sessions_;
    mutable std::mutex mutex_;  // requests arrive on the server's worker threads
    std::map<std::string, std::string> registeredDigests_;
    std::map<std::string, SentCode> codeSentAt_;
    // Per account: the kinds bound ("phone", "qq", "weixin", "weibo"),
    // those it signed in by included.
    std::map<int64_t, std::set<std::string>> boundKinds_;
    int64_t weMediaAccount_ = 0;
};
