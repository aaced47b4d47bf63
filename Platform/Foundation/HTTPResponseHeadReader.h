#pragma once
// Gathers the head of a reply from its lines as they arrive (libcurl hands
// them over one at a time): a status line starts a head afresh, "Name:
// value" lines add fields, and the empty line ends the head. Interim
// replies (1xx) and redirects that libcurl follows are followed by another
// status line, so what stays is the head of the final reply.
#include <string_view>

#include "URLResponse.h"

class HTTPResponseHeadReader {
public:
    // Reads one line, with or without its line break. True when the line
    // ends a head that goes to the caller: neither an interim reply nor a
    // redirect with a Location.
    bool readLine(std::string_view line);

    const URLResponse& response() const { return response_; }
    URLResponse& response() { return response_; }

private:
    URLResponse response_;
};
