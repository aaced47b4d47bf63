#include "TokenSessions.h"

#include <random>

Json TokenSessions::login(const std::string& presentedToken, Json configuration, double now) {
    if (!configuration.is_object()) configuration = Json::object();
    configuration["time"] = now;
    std::lock_guard lock(mutex_);
    std::string token = presentedToken;
    if (token.empty()) {
        token = newToken();
        accountByToken_[token] = nextAccountId_++;
    }
    auto account = accountByToken_.find(token);
    if (account == accountByToken_.end()) {
        configuration.erase("token");
        configuration["uid"] = 0;
        configuration["type"] = kVisitorType;
        return configuration;
    }
    configuration["token"] = token;
    configuration["uid"] = account->second;
    return configuration;
}

Json TokenSessions::signIn(const std::string& accountKey, Json data, double now, bool& opened) {
    if (!data.is_object()) data = Json::object();
    std::lock_guard lock(mutex_);
    auto account = accountByKey_.find(accountKey);
    opened = account == accountByKey_.end();
    if (opened) account = accountByKey_.emplace(accountKey, nextAccountId_++).first;
    std::string token = newToken();
    accountByToken_[token] = account->second;
    data["token"] = token;
    data["uid"] = account->second;
    data["time"] = now;
    return data;
}

int64_t TokenSessions::openAccount(const std::string& accountKey) {
    std::lock_guard lock(mutex_);
    auto account = accountByKey_.find(accountKey);
    if (account == accountByKey_.end()) account = accountByKey_.emplace(accountKey, nextAccountId_++).first;
    return account->second;
}

bool TokenSessions::linkKey(const std::string& accountKey, int64_t account) {
    std::lock_guard lock(mutex_);
    auto [held, inserted] = accountByKey_.emplace(accountKey, account);
    return inserted || held->second == account;
}

bool TokenSessions::knows(const std::string& token) const {
    std::lock_guard lock(mutex_);
    return accountByToken_.count(token) > 0;
}

int64_t TokenSessions::accountOf(const std::string& token) const {
    std::lock_guard lock(mutex_);
    auto found = accountByToken_.find(token);
    return found == accountByToken_.end() ? 0 : found->second;
}

std::string TokenSessions::newToken() {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string token;
    for (int i = 0; i < 32; ++i) token += kHexDigits[source() % 16];
    return token;
}
