#pragma once
// A URL value: parsed once from its text (RFC 3986 parts), compared and
// copied as a value. The text is kept exactly as given, so what a request
// signs is what it sends. The parts are immutable and shared between
// copies, so a URL travels with its request, its reply and across threads
// for the price of a reference count.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class NSURL {
public:
    // Null when the text is not a URL: empty; a character that may not stand
    // in a URL unescaped (controls, space, non-ASCII, " < > \ ^ ` { | }, a
    // second "#", brackets in the path); a "%" without two hex digits;
    // a port that is not a number; an http or https URL without a host.
    static std::optional<NSURL> URLWithString(std::string_view text);
    // The URL of `text` with `query` (escaped already) added before any
    // fragment: after "?", after "&" when the text has a query already, or
    // as it is when the text ends in "?" or "&". The same URL as
    // URLWithString of that joined text; null as well for an empty `text`.
    // A text met again on the same thread is not parsed again, so a request
    // to one address with new parameters each time costs no full parse.
    static std::optional<NSURL> URLWithQueryAdded(std::string_view text, std::string_view query);
    // "file://" and the absolute, escaped path (relative paths are resolved
    // against the working folder).
    static NSURL fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return parts().text; }
    // As written ("HTTPS" stays upper-case); compare with isHTTP/isFileURL.
    const std::string& scheme() const { return parts().scheme; }
    // Without brackets for IPv6 literals; empty when there is none.
    const std::string& host() const { return parts().host; }
    std::optional<int> port() const { return parts().port; }
    // Percent-decoded ("/a b" for "/a%20b"); the escaped text when it does
    // not decode.
    std::string path() const;
    const std::string& escapedPath() const { return parts().path; }
    // The text after "?" up to any "#", still escaped; empty when absent.
    const std::string& query() const { return parts().query; }
    const std::string& fragment() const { return parts().fragment; }

    // The path's last component, decoded: "b.mp4" for ".../a/b.mp4?x=1",
    // "/" for the root path, "" for no path.
    std::string lastPathComponent() const;
    // The text after the last "." of the last component, "" when none.
    std::string pathExtension() const;

    bool isFileURL() const;
    // http or https, in any case.
    bool isHTTP() const { return parts().http; }
    bool isHTTPS() const { return parts().https; }
    // The host is "localhost", an IPv4 address in 127.0.0.0/8 or ::1.
    bool isLoopback() const;

    bool operator==(const NSURL& other) const { return absoluteString() == other.absoluteString(); }

private:
    struct Parts {
        std::string text;
        std::string scheme;
        std::string host;
        std::optional<int> port;
        std::string path;
        std::string query;
        std::string fragment;
        bool http = false;  // the scheme, in any case
        bool https = false;
    };
    // Fills `parts` from `text`; false when it is not a URL.
    static bool parse(std::string_view text, Parts& parts);
    const Parts& parts() const { return parts_ ? *parts_ : emptyParts(); }
    // The parts of a URL made without any.
    static const Parts& emptyParts();

    std::shared_ptr<const Parts> parts_;  // null for the empty URL
};
