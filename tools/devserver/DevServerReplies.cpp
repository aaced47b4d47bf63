/*
 * Builds each reply envelope as a fresh JSON value from its arguments alone, keeping no state
 * between calls.
 */
#include "DevServerReplies.h"

namespace DevServerReplies {

Json success(Json data) { return {{"errcode", 0}, {"errmsg", ""}, {"data", std::move(data)}}; }

Json refusal(int64_t errcode, const std::string& message) {
    return {{"errcode", errcode}, {"errmsg", message}, {"data", nullptr}};
}

// Unlike refusal, this leaves "data" out altogether instead of sending it as null.
Json signatureRefused(const std::string& message) { return {{"errcode", kSignatureRefused}, {"errmsg", message}}; }

Json clockSkew(double now) { return {{"errcode", kClockSkew}, {"errmsg", "客户端时间不正确"}, {"time", now}}; }

Json serverError(const std::string& message) { return {{"errcode", kServerError}, {"errmsg", message}}; }

}  // namespace DevServerReplies
