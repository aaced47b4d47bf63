#include "AccountSignIns.h"

#include "DevServerReplies.h"
#include "Digest.h"
#include "JsonValue.h"

namespace {

bool refusedByFixture(const Json& reply) {
    return !reply.is_object() || JsonValue::integerValue(JsonValue::member(reply, "errcode")) != 0;
}

Json refused(int64_t errcode, const std::string& message) { return {{"errcode", errcode}, {"errmsg", message}}; }

bool isMobileNumber(const std::string& phone) {
    return phone.size() == 11 && phone[0] == '1' &&
           phone.find_first_not_of("0123456789") == std::string::npos;
}

bool isLowerHexDigest(const std::string& digest) {
    return digest.size() == 32 && digest.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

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
        std::lock_guard lock(mutex_);
        expected = digestOfLocked(phone);
    }
    if (expected.empty() || digest != expected) return refused(kWrongPassword, "用户名/密码错误");
    bool opened = false;
    Json data = sessions_.signIn("phone:" + phone, JsonValue::member(fixtureReply, "data"), now, opened);
    data["type"] = 0;
    data["phone"] = phone;
    fixtureReply["data"] = std::move(data);
    return fixtureReply;
}

Json AccountSignIns::loginByThirdparty(const Json& parameters, Json fixtureReply, double now) {
    if (refusedByFixture(fixtureReply)) return fixtureReply;
    std::string uid = JsonValue::stringValue(JsonValue::member(parameters, "tpuid"));
    int64_t type = JsonValue::integerValue(JsonValue::member(parameters, "type"));
    if (credentials_.partnerUid.empty() || uid != credentials_.partnerUid || type < 1 || type > 3)
        return refused(kUnknownPartnerAccount, "未知的第三方账号");
    bool opened = false;
    Json data = sessions_.signIn("partner:" + std::to_string(type) + ":" + uid,
                                 JsonValue::member(fixtureReply, "data"), now, opened);
    data["type"] = type;
    data["new"] = opened ? 1 : 0;
    // The partner's profile as the app sent it.
    for (const char* key : {"nick", "head"})
        if (const Json& value = JsonValue::member(parameters, key); value.is_string()) data[key] = value;
    data["gender"] = JsonValue::integerValue(JsonValue::member(parameters, "gender"));
    fixtureReply["data"] = std::move(data);
    return fixtureReply;
}

std::string AccountSignIns::digestOfLocked(const std::string& phone) const {
    if (phone.empty()) return "";
    if (phone == credentials_.phone) return passwordDigest_;
    auto registered = registeredDigests_.find(phone);
    return registered == registeredDigests_.end() ? "" : registered->second;
}

Json AccountSignIns::sendPhoneCode(const Json& parameters, double now) {
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    int64_t type = JsonValue::integerValue(JsonValue::member(parameters, "type"));
    if (!isMobileNumber(phone)) return refused(kMalformed, "手机号码格式不对");
    if (credentials_.smsCode.empty()) return refused(kNoCodeService, "短信验证码未配置");
    std::lock_guard lock(mutex_);
    if (type == 1 && !digestOfLocked(phone).empty()) return refused(kPhoneTaken, "该手机号已被注册");
    if (auto sent = codeSentAt_.find(phone); sent != codeSentAt_.end() && now - sent->second < kCodeInterval)
        return refused(kTooFrequent, "请求过于频繁");
    codeSentAt_[phone] = now;
    return {{"errcode", 0}, {"data", Json::object()}};
}

Json AccountSignIns::registerByPhone(const Json& parameters, double now) {
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    std::string digest = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
    std::string code = JsonValue::stringValue(JsonValue::member(parameters, "code"));
    if (!isMobileNumber(phone) || !isLowerHexDigest(digest)) return refused(kMalformed, "手机号码或密码格式不对");
    std::lock_guard lock(mutex_);
    if (!digestOfLocked(phone).empty()) return refused(kPhoneTaken, "该手机号已被注册");
    if (credentials_.smsCode.empty() || !codeSentAt_.count(phone) || code != credentials_.smsCode)
        return refused(kWrongCode, "验证码错误");
    // A code opens one account.
    codeSentAt_.erase(phone);
    registeredDigests_[phone] = digest;
    int64_t uid = sessions_.openAccount("phone:" + phone);
    return {{"errcode", 0}, {"data", {{"uid", uid}, {"phone", phone}, {"time", static_cast<int64_t>(now)}}}};
}
