#pragma once
// The accounts and the tokens the server has issued for them.
//
// A login without a token opens a new visitor account and issues its token;
// a login with an issued token answers that same account, with the sign-in
// type the token was issued for; a login with a token the server never
// issued is answered as a visitor (no token, uid 0, type 7), which signs
// the app out.
//
// An interactive sign-in names its account by a key of its own (the phone,
// the partner platform's user id): the first sign-in of a key opens an
// account, and every sign-in issues a fresh token for it.
//
// Tokens are kept only as their digests, so neither memory nor the saved
// state (saved() and restore(), which carry the sessions over a restart)
// holds one that could be replayed. Thread-safe.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "Json.h"

class TokenSessions {
public:
    static constexpr int64_t kFirstAccountId = 100001;
    static constexpr int64_t kVisitorType = 7;

    // The app configuration for a token login: `configuration` (the
    // fixture's data) with "token", "uid", "type" and "time" filled in.
    Json login(const std::string& presentedToken, Json configuration, double now);
    bool knows(const std::string& token) const;
    // The token stands for nobody from now on (a sign-out).
    void revoke(const std::string& token);
    // The account an issued token stands for; 0 (a visitor) for any other.
    int64_t accountOf(const std::string& token) const;
    // `data` with a new "token" issued for sign-in type `type`, the
    // account's "uid" and "time" filled in; `opened` tells whether this
    // sign-in opened the account.
    Json signIn(const std::string& accountKey, int64_t type, Json data, double now, bool& opened);
    // The account id of a key, opened without a token when it is new (a
    // registration, signed in later).
    int64_t openAccount(const std::string& accountKey);
    // From now on `accountKey` signs in to `account` (a binding); false, and
    // nothing changes, when the key already stands for another account.
    bool linkKey(const std::string& accountKey, int64_t account);

    Json saved() const;
    // Takes what it can read; tokens issued before stand for their accounts again.
    void restore(const Json& saved);

private:
    struct Session {
        int64_t account = 0;
        int64_t type = kVisitorType;  // the sign-in the token was issued by
    };

    static std::string newToken();
    static std::string digestOf(const std::string& token);
    // Issues a token for `account`; answers it.
    std::string issueLocked(int64_t account, int64_t type);

    mutable std::mutex mutex_;  // logins arrive on the server's worker threads
    std::map<std::string, Session> sessionByDigest_;
    std::map<std::string, int64_t> accountByKey_;
    int64_t nextAccountId_ = kFirstAccountId;
};
