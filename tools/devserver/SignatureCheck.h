#pragma once
// The server's side of the "reqkey=" cookie: reads the cookie back from the
// Cookie header and recomputes its checksum over the request as it arrived,
// with the client's own signing code, then checks the cookie's time against
// the server clock as the real server does.
#include <optional>
#include <string>
#include <string_view>

enum class SignatureVerdict {
    Accepted,
    Missing,    // no readable "reqkey=" cookie
    Mismatch,   // the checksum does not cover what arrived
    ClockSkew,  // signed correctly, but "ts" is too far from the server clock
};

class SignatureCheck {
public:
    // Seconds "ts" may differ from the server clock.
    static constexpr double kAllowedClockSkew = 300;

    explicit SignatureCheck(std::string salt) : salt_(std::move(salt)) {}

    // `target`: the path and query exactly as received. `body`: the body of
    // a JSON POST (signed with the URL); none for a GET or a multipart
    // upload, which sign only the URL. `now`: server time, seconds since 1970.
    SignatureVerdict verify(std::string_view target, const std::optional<std::string>& cookieHeader,
                            const std::optional<std::string_view>& body, double now) const;

private:
    std::string salt_;
};
