#pragma once
// Masks secrets in text on its way to a log: the values of login tokens,
// passwords, secrets, signing salts and keys, signatures and checksums, and
// the request-signature cookie. A secret is recognised by its key, as the
// app writes one: `token=...` in a query or cookie, `"token":"..."` in JSON
// (also inside an escaped JSON text), `password: ...` in prose, `token%3D...`
// in a percent-escaped query. Keys match without regard to case and by
// their ending, so "loginToken", "appSecret" and "requestSignSalt" count;
// the value becomes "***", its quotes kept; an object or array value is
// masked whole between its brackets.
#include <string>
#include <string_view>

std::string redactSecrets(std::string_view text);
