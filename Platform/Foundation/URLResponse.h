#pragma once
// The head of a reply: the URL it came from (after redirects), the HTTP
// status, the header fields and the announced body length.
#include <cstdint>
#include <string>

#include "HTTPHeaders.h"
#include "NSURL.h"

struct URLResponse {
    NSURL url;
    int64_t statusCode = 0;
    HTTPHeaders headers;
    // Content-Length (of this reply, so a 206 announces its part); -1 when
    // unknown.
    int64_t expectedContentLength = -1;

    // Content-Type without parameters, lower-case ("application/json").
    std::string MIMEType() const;
    // The file name to save the body under: Content-Disposition's filename,
    // else the URL's last path component, else "Unknown", made safe by
    // safeFileName (SafeFileName.h): it never leaves the folder it is saved
    // in, is never hidden and holds no control characters.
    std::string suggestedFilename() const;

    // The Content-Length field as a number; -1 when absent or not a number.
    static int64_t contentLength(const HTTPHeaders& headers);
};
