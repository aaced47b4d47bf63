#include "AccountSignIns.h"

#include "DevServerReplies.h"
#include "Digest.h"
#include "JsonValue.h"

namespace {

bool refusedByFixture(const Json& reply) {
    return !reply.is_object() || JsonValue::integerValue(JsonValue::member(reply, "errcode")) != 0;
}

Json refused(int64_t errcode, const std::string& message) { return {{"errcode", errcode}, {"errmsg", message}}; }

}  // namespace

AccountSignIns::AccountSignIns(Credentials credentials, TokenSessions& sessions)
    : credentials_(std::move(credentials)),
      passwordDigest_(credentials_.password.empty() ? "" : Digest::md5Hex(credentials_.password)),
      sessions_(sessions) {}

Json AccountSignIns::loginByPhone(const Json& parameters, Json fixtureReply, double now) {
    if (refusedByFixture(fixtureReply)) return fixtureReply;
    std::string phone = JsonValue::stringValue(JsonValue::member(parameters, "phone"));
    std::string digest = JsonValue::stringValue(JsonValue::member(parameters, "pwd"));
    if (credentials_.phone.empty() || passwordDigest_.empty() || phone != credentials_.phone ||
        digest != passwordDigest_)
        return refused(kWrongPassword, "用户名/密码错误");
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
