/*
 * Hands out random tokens and maps each one, by its SHA-1 digest, to an account id and a sign-in
 * type. login() and signIn() both create tokens through issueLocked(), so the plain token goes out
 * in the reply while the map keeps only its digest. One mutex guards both maps and the id counter;
 * issueLocked() relies on its caller holding it. saved() writes the maps and the counter as JSON,
 * and restore() merges such a state into what is already there.
 */
#include "TokenSessions.h"

#include <algorithm>
#include <random>

#include "Digest.h"
#include "JsonValue.h"

namespace {

// A saved file holds at most this many sessions and keys.
constexpr std::size_t kMostSaved = 100000;

}  // namespace

Json TokenSessions::login(const std::string& presentedToken, Json configuration, double now) {
    if (!configuration.is_object()) configuration = Json::object();
    configuration["time"] = now;
    std::lock_guard lock(mutex_);
    // With no token, the session is issued first and the lookup below then finds it, so a new
    // visitor and a returning account share the code that fills the reply.
    std::string token = presentedToken.empty() ? issueLocked(nextAccountId_++, kVisitorType) : presentedToken;
    auto session = sessionByDigest_.find(digestOf(token));
    if (session == sessionByDigest_.end()) {
        // A token that came in with the configuration must not reach a client whose own token is
        // unknown.
        configuration.erase("token");
        configuration["uid"] = 0;
        configuration["type"] = kVisitorType;
        return configuration;
    }
    configuration["token"] = token;
    configuration["uid"] = session->second.account;
    configuration["type"] = session->second.type;
    return configuration;
}

Json TokenSessions::signIn(const std::string& accountKey, int64_t type, Json data, double now, bool& opened) {
    if (!data.is_object()) data = Json::object();
    std::lock_guard lock(mutex_);
    auto account = accountByKey_.find(accountKey);
    // Has to be read before the emplace below, after which `account` points at an entry in either
    // case.
    opened = account == accountByKey_.end();
    if (opened) account = accountByKey_.emplace(accountKey, nextAccountId_++).first;
    data["token"] = issueLocked(account->second, type);
    data["uid"] = account->second;
    data["type"] = type;
    data["time"] = now;
    return data;
}

// The caller must hold mutex_; it isn't recursive, so locking again here would deadlock. Earlier
// tokens of the account stay valid, as each has an entry of its own.
std::string TokenSessions::issueLocked(int64_t account, int64_t type) {
    std::string token = newToken();
    sessionByDigest_[digestOf(token)] = {account, type};
    return token;
}

int64_t TokenSessions::openAccount(const std::string& accountKey) {
    std::lock_guard lock(mutex_);
    auto account = accountByKey_.find(accountKey);
    if (account == accountByKey_.end()) account = accountByKey_.emplace(accountKey, nextAccountId_++).first;
    return account->second;
}

bool TokenSessions::linkKey(const std::string& accountKey, int64_t account) {
    std::lock_guard lock(mutex_);
    // emplace() leaves an existing entry alone, so `held` then shows the account the key already
    // has; linking the same pair twice answers true.
    auto [held, inserted] = accountByKey_.emplace(accountKey, account);
    return inserted || held->second == account;
}

bool TokenSessions::knows(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return sessionByDigest_.count(digestOf(token)) > 0;
}

void TokenSessions::revoke(const std::string& token) {
    std::lock_guard lock(mutex_);
    sessionByDigest_.erase(digestOf(token));
}

int64_t TokenSessions::accountOf(const std::string& token) const {
    if (token.empty()) return 0;
    std::lock_guard lock(mutex_);
    auto found = sessionByDigest_.find(digestOf(token));
    return found == sessionByDigest_.end() ? 0 : found->second.account;
}

Json TokenSessions::saved() const {
    std::lock_guard lock(mutex_);
    Json sessions = Json::object();
    for (const auto& [digest, session] : sessionByDigest_)
        sessions[digest] = {{"account", session.account}, {"type", session.type}};
    return {{"sessions", std::move(sessions)}, {"keys", accountByKey_}, {"nextAccountId", nextAccountId_}};
}

void TokenSessions::restore(const Json& saved) {
    std::lock_guard lock(mutex_);
    const Json& sessions = JsonValue::member(saved, "sessions");
    // An oversized section is skipped whole, and the other one is still read.
    if (sessions.is_object() && sessions.size() <= kMostSaved) {
        for (const auto& [digest, session] : sessions.items()) {
            // 0 is what accountOf() answers for a visitor, so an entry without a positive account
            // is dropped.
            const int64_t account = JsonValue::integerValue(JsonValue::member(session, "account"));
            if (account > 0)
                sessionByDigest_[digest] = {account, JsonValue::integerValue(JsonValue::member(session, "type"))};
        }
    }
    const Json& keys = JsonValue::member(saved, "keys");
    if (keys.is_object() && keys.size() <= kMostSaved) {
        for (const auto& [key, account] : keys.items())
            if (JsonValue::integerValue(account) > 0) accountByKey_[key] = JsonValue::integerValue(account);
    }
    // Ids are never given twice, even when the file lost some sessions.
    int64_t next = JsonValue::integerValue(JsonValue::member(saved, "nextAccountId"));
    // With a saved nextAccountId of 100005 and a session of account 100009, next becomes 100010.
    // The last max keeps the counter from going back when this run has already passed the saved
    // value.
    for (const auto& [digest, session] : sessionByDigest_) next = std::max(next, session.account + 1);
    for (const auto& [key, account] : accountByKey_) next = std::max(next, account + 1);
    nextAccountId_ = std::max(nextAccountId_, next);
}

std::string TokenSessions::newToken() {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    // 32 digits of 4 bits make 128 random bits; 16 divides the device's range evenly, so the
    // remainder favours no digit.
    for (int i = 0; i < 32; ++i) token += kHexDigits[source() % 16];
    return token;
}

std::string TokenSessions::digestOf(const std::string& token) { return Digest::sha1Hex(token); }
