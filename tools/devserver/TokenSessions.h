#pragma once
// The server's one piece of state: the tokens "/LoginByToken" has issued,
// each with the account id it stands for, kept in memory for the run.
//
// A login without a token opens a new account and issues its token; a login
// with an issued token answers that same account; a login with a token this
// run never issued is answered as a visitor (no token, uid 0, type 7).
//
// An interactive sign-in names its account by a key of its own (the phone,
// the partner platform's user id): the first sign-in of a key opens an
// account, and every sign-in issues a fresh token for it.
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
    // fixture's data) with "token", "uid" and "time" filled in.
    Json login(const std::string& presentedToken, Json configuration, double now);
    bool knows(const std::string& token) const;
    // The account an issued token stands for; 0 (a visitor) for any other.
    int64_t accountOf(const std::string& token) const;
    // `data` with a new "token", the account's "uid" and "time" filled in;
    // `opened` tells whether this sign-in opened the account.
    Json signIn(const std::string& accountKey, Json data, double now, bool& opened);
    // The account id of a key, opened without a token when it is new (a
    // registration, signed in later).
    int64_t openAccount(const std::string& accountKey);
    // From now on `accountKey` signs in to `account` (a binding); false, and
    // nothing changes, when the key already stands for another account.
    bool linkKey(const std::string& accountKey, int64_t account);

private:
    static std::string newToken();

    mutable std::mutex mutex_;  // logins arrive on the server's worker threads
    std::map<std::string, int64_t> accountByToken_;
    std::map<std::string, int64_t> accountByKey_;
    int64_t nextAccountId_ = kFirstAccountId;
};
