#pragma once
// The reply envelopes of the local server: {"errcode", "errmsg", "data"}
// and the codes it answers with besides the fixtures' own.
#include <cstdint>
#include <string>

#include "Json.h"

namespace DevServerReplies {

// A request without a readable "reqkey=" cookie, or whose checksum does not
// cover what arrived. Chosen to be none of the codes the client acts on
// (-7 sign-out, -12 clock, -14 black-listed account), so a refused request
// changes nothing in the app beyond a failed call.
inline constexpr int64_t kSignatureRefused = -20;
// The cookie's "ts" is too far from the server clock; the reply's "time"
// lets the client correct its offset.
inline constexpr int64_t kClockSkew = -12;
// The server cannot answer (a broken fixture).
inline constexpr int64_t kServerError = -1;

Json success(Json data);
// A refused request: `errcode` and its message, no data.
Json refusal(int64_t errcode, const std::string& message);
Json signatureRefused(const std::string& message);
// `now`: server time, seconds since 1970.
Json clockSkew(double now);
Json serverError(const std::string& message);

}  // namespace DevServerReplies
