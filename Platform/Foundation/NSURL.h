#pragma once
// A URL value: parsed once from its text (RFC 3986 parts), compared and
// copied as a value. The text is kept exactly as given, so what a request
// signs is what it sends.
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
    // "file://" and the absolute, escaped path (relative paths are resolved
    // against the working folder).
    static NSURL fileURLWithPath(std::string_view path);

    const std::string& absoluteString() const { return text_; }
    // As written ("HTTPS" stays upper-case); compare with isHTTP/isFileURL.
    const std::string& scheme() const { return scheme_; }
    // Without brackets for IPv6 literals; empty when there is none.
    const std::string& host() const { return host_; }
    std::optional<int> port() const { return port_; }
    // Percent-decoded ("/a b" for "/a%20b"); the escaped text when it does
    // not decode.
    std::string path() const;
    const std::string& escapedPath() const { return path_; }
    // The text after "?" up to any "#", still escaped; empty when absent.
    const std::string& query() const { return query_; }
    const std::string& fragment() const { return fragment_; }

    // The path's last component, decoded: "b.mp4" for ".../a/b.mp4?x=1",
    // "/" for the root path, "" for no path.
    std::string lastPathComponent() const;
    // The text after the last "." of the last component, "" when none.
    std::string pathExtension() const;

    bool isFileURL() const;
    // http or https, in any case.
    bool isHTTP() const;
    bool isHTTPS() const;
    // The host is "localhost", an IPv4 address in 127.0.0.0/8 or ::1.
    bool isLoopback() const;

    bool operator==(const NSURL& other) const { return text_ == other.text_; }

private:
    // Fills this empty URL from `text`; false when it is not a URL.
    bool parse(std::string_view text);

    std::string text_;
    std::string scheme_;
    std::string host_;
    std::optional<int> port_;
    std::string path_;
    std::string query_;
    std::string fragment_;
};
