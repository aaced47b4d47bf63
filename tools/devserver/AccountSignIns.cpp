/*
 * Checks phone and partner sign-ins, registration, password reset and binding, and leaves accounts
 * and tokens to TokenSessions, which knows an account by text keys. A request is validated first,
 * then matched against the digests and sent codes held here, and only then changes state.
 * Registration, reset and phone binding need an earlier sendPhoneCode for the same phone and type.
 * One mutex guards the maps; methods ending in Locked expect the caller to hold it, and it must
 * not be taken twice on one thread.
 */
#include "AccountSignIns.h"

#include "AccountProfiles.h"
#include "DevServerReplies.h"
#include "Digest.h"
#include "JsonValue.h"

namespace {

// A fixture reply that is no object counts as refused too, so the sign-ins return it untouched
// before reading or writing its data.
bool refusedByFixture(const Json& reply) {
    return !reply.is_object() || JsonValue::integerValue(JsonValue::member(reply, "errcode")) != 0;
}

Json refused(int64_t errcode, const std::string& message) { return {{"errcode", errcode}, {"errmsg", message}}; }

bool isMobileNumber(const std::string& phone) {
    return phone.size() == 11 && phone[0] == '1' &&
           phone.find_first_not_of("0123456789") == std::string::npos;
}

// Digests are compared as plain text, so only the lowercase form is accepted for storing; the same
// digest in capitals would never match at sign-in.
bool isLowerHexDigest(const std::string& digest) {
    return digest.size() == 32 && digest.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// A saved file holds at most this many phones and accounts.
constexpr std::size_t kMostSaved = 100000;

// The keys an account signs in by, and the kinds of its bound list.
const char* const kBoundKinds[] = {"phone", "qq", "weixin", "weibo"};

std::string phoneKey(const std::string& phone) { return "phone:" + phone; }

// The prefix and the type keep keys apart: type 2 with user "abc" gives "partner:2:abc", which can
// equal neither a phone key nor the same user id under another type.
std::string partnerKey(int64_t type, const std::string& uid) {
    return "partner:" + std::to_string(type) + ":" + uid;
}

}  // namespace

// The password is read from credentials_, since the parameter has been moved from by then; this
// relies on credentials_ being declared before passwordDigest_. An empty password leaves the
// digest empty, which digestOfLocked's callers read as no password at all, rather than storing the
// MD5 of empty text.
AccountSignIns::AccountSignIns(Credentials credentials, TokenSessions& sessions)
    : credentials_(std::move(credentials)),
      passwordDigest_(credentials_.password.empty() ? "" : Digest::md5Hex(credentials_.password)),
      sessions_(sessions) {}

Json AccountSignIns::loginByPhone(const Json& parameters, Json fixtureReply, double now) {
    if (refusedByFixture(fixtureReply)) return fixtureReply;
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    std::string digest = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
    std::string expected;
    {
        // The lock ends with this block because markBound below takes the same mutex, which is not
        // recursive.
        std::lock_guard lock(mutex_);
        expected = digestOfLocked(phone);
    }
    // The empty check comes first: an unknown phone has an empty expected digest, and a request
    // without a password would otherwise equal it.
    if (expected.empty() || digest != expected) return refused(kWrongPassword, "用户名/密码错误");
    bool opened = false;
    Json data = sessions_.signIn(phoneKey(phone), 0, JsonValue::member(fixtureReply, "data"), now, opened);
    data["phone"] = phone;
    // The fixture's profile is the development account's; a phone
    // registered during a run is named after its number.
    if (phone != credentials_.phone) data["nick"] = AccountProfiles::ownName(AccountProfiles::kPhoneAccountNick, phone);
    // The account id is known only once signIn has filled in the data, so binding has to follow
    // it. Kind 0 is the phone.
    data["boundList"] = markBound(JsonValue::integerValue(data["uid"]), 0);
    if (phone == credentials_.weMediaPhone) {
        data["wemediaFlag"] = 1;
        // The we-media account is learned here, at sign-in, because the settings name only its
        // phone and not its id.
        std::lock_guard lock(mutex_);
        weMediaAccount_ = JsonValue::integerValue(data["uid"]);
    }
    fixtureReply["data"] = std::move(data);
    return fixtureReply;
}

Json AccountSignIns::loginByThirdparty(const Json& parameters, Json fixtureReply, double now) {
    if (refusedByFixture(fixtureReply)) return fixtureReply;
    std::string uid = JsonValue::stringValue(JsonValue::member(parameters, "tpuid"));
    int64_t type = JsonValue::integerValue(JsonValue::member(parameters, "type"));
    // With no partner user configured every partner sign-in is refused, even one with an empty
    // tpuid. The range 1 to 3 also keeps type a valid index into kBoundKinds, where 0 belongs to
    // the phone.
    if (credentials_.partnerUid.empty() || uid != credentials_.partnerUid || type < 1 || type > 3)
        return refused(kUnknownPartnerAccount, "未知的第三方账号");
    bool opened = false;
    Json data = sessions_.signIn(partnerKey(type, uid), type, JsonValue::member(fixtureReply, "data"), now, opened);
    data["boundList"] = markBound(JsonValue::integerValue(data["uid"]), type);
    data["new"] = opened ? 1 : 0;
    // The partner's profile as the app sent it.
    for (const char* key : {"nick", "head"})
        if (const Json& value = JsonValue::member(parameters, key); value.is_string()) data[key] = value;
    data["gender"] = JsonValue::integerValue(JsonValue::member(parameters, "gender"));
    fixtureReply["data"] = std::move(data);
    return fixtureReply;
}

// An empty result means the phone has no password here, and the other methods use that as their
// test for an unregistered phone. After a reset the development phone is found in
// registeredDigests_ first, so the password from the settings no longer signs it in.
std::string AccountSignIns::digestOfLocked(const std::string& phone) const {
    // weMediaPhone is empty by default, and without this check an empty phone would match it and
    // get the development digest.
    if (phone.empty()) return "";
    // A reset or a registration overrides the development password.
    auto registered = registeredDigests_.find(phone);
    if (registered != registeredDigests_.end()) return registered->second;
    const bool development = phone == credentials_.phone || phone == credentials_.weMediaPhone;
    return development ? passwordDigest_ : "";
}

bool AccountSignIns::isWeMedia(int64_t account) const {
    std::lock_guard lock(mutex_);
    // weMediaAccount_ is 0 until that phone signs in, so without the zero test a request with no
    // account would pass as we-media.
    return account != 0 && account == weMediaAccount_;
}

// The type has to match the one the code was asked for, so a code requested for registration (1)
// cannot reset a password (2). Only the last request for a phone counts, as each one replaces the
// entry before it.
bool AccountSignIns::codeMatchesLocked(const std::string& phone, int64_t type, const std::string& code) const {
    auto sent = codeSentAt_.find(phone);
    return !credentials_.smsCode.empty() && sent != codeSentAt_.end() && sent->second.type == type &&
           code == credentials_.smsCode;
}

Json AccountSignIns::sendPhoneCode(const Json& parameters, double now) {
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    int64_t type = JsonValue::integerValue(JsonValue::member(parameters, "type"));
    if (!isMobileNumber(phone)) return refused(kMalformed, "手机号码格式不对");
    if (credentials_.smsCode.empty()) return refused(kNoCodeService, "短信验证码未配置");
    std::lock_guard lock(mutex_);
    if (type == 1 && !digestOfLocked(phone).empty()) return refused(kPhoneTaken, "该手机号已被注册");
    if (type == 2 && digestOfLocked(phone).empty()) return refused(kUnknownUser, "该用户不存在");
    if (type != 1 && type != 2) return refused(kMalformed, "验证码类型不对");
    // The wait is per phone, whatever the type: after a code at second 100, a request at 159 is
    // refused and one at 160 goes through.
    if (auto sent = codeSentAt_.find(phone); sent != codeSentAt_.end() && now - sent->second.at < kCodeInterval)
        return refused(kTooFrequent, "请求过于频繁");
    codeSentAt_[phone] = {now, type};
    return {{"errcode", 0}, {"data", Json::object()}};
}

Json AccountSignIns::registerByPhone(const Json& parameters, double now) {
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    std::string digest = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
    std::string code = JsonValue::stringValue(JsonValue::member(parameters, "code"));
    if (!isMobileNumber(phone) || !isLowerHexDigest(digest)) return refused(kMalformed, "手机号码或密码格式不对");
    // The lock is held from the taken check to the stored digest, so two registrations of one
    // phone cannot both pass. openAccount runs under it and must not call back into a method here
    // that locks.
    std::lock_guard lock(mutex_);
    if (!digestOfLocked(phone).empty()) return refused(kPhoneTaken, "该手机号已被注册");
    if (!codeMatchesLocked(phone, 1, code)) return refused(kWrongCode, "验证码错误");
    // A code opens one account.
    codeSentAt_.erase(phone);
    registeredDigests_[phone] = digest;
    int64_t uid = sessions_.openAccount(phoneKey(phone));
    boundKinds_[uid].insert(kBoundKinds[0]);
    return {{"errcode", 0}, {"data", {{"uid", uid}, {"phone", phone}, {"time", static_cast<int64_t>(now)}}}};
}

// Only the digest changes. The phone's sign-in key and its bound kinds stay, so the new password
// leads to the same account.
Json AccountSignIns::userChangePwd(const Json& parameters) {
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    std::string digest = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
    std::string code = JsonValue::stringValue(JsonValue::member(parameters, "code"));
    if (!isMobileNumber(phone) || !isLowerHexDigest(digest)) return refused(kMalformed, "手机号码或密码格式不对");
    std::lock_guard lock(mutex_);
    if (digestOfLocked(phone).empty()) return refused(kUnknownUser, "该用户不存在");
    if (!codeMatchesLocked(phone, 2, code)) return refused(kWrongCode, "验证码错误");
    codeSentAt_.erase(phone);
    registeredDigests_[phone] = digest;
    return {{"errcode", 0}, {"data", Json::object()}};
}

// All four kinds are listed even when nothing is bound. An account with phone and qq answers phone
// 1, qq 1, weixin 0, weibo 0.
Json AccountSignIns::boundListLocked(int64_t account) const {
    Json list = Json::object();
    auto kinds = boundKinds_.find(account);
    for (const char* kind : kBoundKinds)
        list[kind] = kinds != boundKinds_.end() && kinds->second.count(kind) ? 1 : 0;
    return list;
}

// The type indexes kBoundKinds unchecked, so callers must pass 0 to 3. Repeating a sign-in changes
// nothing, as the kinds are a set.
Json AccountSignIns::markBound(int64_t account, int64_t type) {
    std::lock_guard lock(mutex_);
    boundKinds_[account].insert(kBoundKinds[type]);
    return boundListLocked(account);
}

Json AccountSignIns::boundList(int64_t account) const {
    std::lock_guard lock(mutex_);
    return boundListLocked(account);
}

Json AccountSignIns::bindAccount(const Json& parameters, int64_t account) {
    if (account == 0) return refused(kNotSignedIn, "请先登录");
    int64_t type = JsonValue::integerValue(JsonValue::member(parameters, "type"));
    std::string bindId = JsonValue::stringValue(JsonValue::member(parameters, "bindId"));
    if (type < 0 || type > 3 || bindId.empty()) return refused(kMalformed, "绑定参数不对");
    std::lock_guard lock(mutex_);
    if (type == 0) {
        std::string digest = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
        std::string code = JsonValue::stringValue(JsonValue::member(parameters, "yzm"));
        if (!isMobileNumber(bindId) || !isLowerHexDigest(digest)) return refused(kMalformed, "手机号码或密码格式不对");
        // Binding a phone takes a registration code (type 1), since the phone must not have a
        // password yet.
        if (!codeMatchesLocked(bindId, 1, code)) return refused(kWrongCode, "验证码错误");
        if (!digestOfLocked(bindId).empty()) return refused(kPhoneTaken, "该手机号已被注册");
    }
    // The bound phone or partner user signs in to this account from now on.
    if (!sessions_.linkKey(type == 0 ? phoneKey(bindId) : partnerKey(type, bindId), account))
        return refused(kBoundElsewhere, "该账号已经被其他账号绑定");
    if (type == 0) {
        codeSentAt_.erase(bindId);
        registeredDigests_[bindId] = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
    }
    boundKinds_[account].insert(kBoundKinds[type]);
    return {{"errcode", 0}, {"data", boundListLocked(account)}};
}

// Account ids become decimal text because JSON object keys are strings; restore turns them back
// into numbers.
Json AccountSignIns::saved() const {
    std::lock_guard lock(mutex_);
    Json bound = Json::object();
    for (const auto& [account, kinds] : boundKinds_) bound[std::to_string(account)] = kinds;
    return {{"passwordDigests", registeredDigests_}, {"boundKinds", std::move(bound)}};
}

// Adds to what is already held instead of replacing it. A section that is no object or is over
// kMostSaved is skipped whole, while within a section a malformed phone, digest or unknown kind is
// dropped alone and the rest is kept.
void AccountSignIns::restore(const Json& saved) {
    std::lock_guard lock(mutex_);
    const Json& digests = JsonValue::member(saved, "passwordDigests");
    if (digests.is_object() && digests.size() <= kMostSaved) {
        for (const auto& [phone, digest] : digests.items())
            if (isMobileNumber(phone) && digest.is_string() && isLowerHexDigest(digest.get<std::string>()))
                registeredDigests_[phone] = digest.get<std::string>();
    }
    const Json& bound = JsonValue::member(saved, "boundKinds");
    if (bound.is_object() && bound.size() <= kMostSaved) {
        for (const auto& [account, kinds] : bound.items()) {
            if (!kinds.is_array()) continue;
            for (const Json& kind : kinds)
                for (const char* known : kBoundKinds)
                    if (kind == known) boundKinds_[JsonValue::integerFromText(account)].insert(known);
        }
    }
}
