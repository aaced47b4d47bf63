/*
 * Judges a request's signing cookie in a fixed order: presence, checksum, then time.
 */
#include "SignatureCheck.h"

#include <cmath>

#include "DataCenter/Network/RequestSignature.h"

SignatureVerdict SignatureCheck::verify(std::string_view target, const std::optional<std::string>& cookieHeader,
                                        const std::optional<std::string_view>& body, double now) const {
    if (!cookieHeader) return SignatureVerdict::Missing;
    auto cookie = RequestSignature::fromCookieHeader(*cookieHeader);
    if (!cookie) return SignatureVerdict::Missing;
    if (cookie->sum != RequestSignature::sum(target, salt_, *cookie, body)) return SignatureVerdict::Mismatch;
    // Checked after the checksum, so ClockSkew implies a correct signature. The difference counts
    // in both directions, and exactly 300 seconds is still accepted.
    if (std::fabs(static_cast<double>(cookie->ts) - now) > kAllowedClockSkew) return SignatureVerdict::ClockSkew;
    return SignatureVerdict::Accepted;
}
