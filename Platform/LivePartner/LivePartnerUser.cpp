/*
 * Converts a partner's user from and to JSON, and checks its sign by rebuilding the text of the
 * five signed fields, hashing it under the key and comparing the result with the sign that came
 * along.
 */
#include "LivePartnerUser.h"

#include "Digest.h"
#include "JsonValue.h"

namespace {

void appendField(std::string& text, const std::string& field) {
    text += std::to_string(field.size());
    text += ':';
    text += field;
}

}  // namespace

LivePartnerUser LivePartnerUser::fromJson(const Json& fields) {
    auto text = [&fields](const char* key) { return JsonValue::stringValue(JsonValue::member(fields, key)); };
    return {text("xuid"), text("xavatar"), text("sex"), text("birthday"), text("nickname"), text("sign")};
}

Json LivePartnerUser::toJson() const {
    return {{"xuid", xuid}, {"xavatar", xavatar}, {"sex", sex},
            {"birthday", birthday}, {"nickname", nickname}, {"sign", sign}};
}

// The order below is part of what is signed, so the partner's side must join the fields in the
// same one. An empty field still adds "0:".
std::string LivePartnerUser::signedText() const {
    std::string text;
    for (const std::string* field : {&xuid, &xavatar, &sex, &birthday, &nickname}) appendField(text, *field);
    return text;
}

std::string LivePartnerUser::signWith(const std::string& key) const {
    return Digest::hmacSha256Hex(key, signedText());
}

bool LivePartnerUser::isSignedWith(const std::string& key) const {
    if (key.empty() || sign.empty()) return false;
    return Digest::equalDigests(sign, signWith(key));
}
