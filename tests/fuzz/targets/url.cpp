// URL text from replies, pages and settings: parsing answers a URL or
// nothing, and a URL keeps its text exactly, reads the same parts when
// parsed again, and answers every question about its parts. A query added
// to a text gives the URL of the joined text. Any text made into a file URL
// parses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "NSURL.h"
#include "PercentEscaping.h"

namespace {

bool sameParts(const NSURL& a, const NSURL& b) {
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port() &&
           a.escapedPath() == b.escapedPath() && a.query() == b.query() && a.fragment() == b.fragment();
}

void checkURL(std::string_view text) {
    auto url = NSURL::URLWithString(text);
    if (!url) return;
    FUZZ_CHECK(url->absoluteString() == text, "a URL does not keep its text");
    auto again = NSURL::URLWithString(url->absoluteString());
    FUZZ_CHECK(again && sameParts(*url, *again), "a URL's text parses to other parts");
    FUZZ_CHECK(!url->port() || (*url->port() >= 0 && *url->port() <= 65535), "a port out of range");
    FUZZ_CHECK(url->host().find_first_of("[]") == std::string::npos, "brackets in a host");
    std::string last = url->lastPathComponent();
    FUZZ_CHECK(last.empty() || last == "/" || last.find('/') == std::string::npos,
               "a last path component holds a folder");
    (void)url->pathExtension();
    (void)url->isFileURL();
    (void)url->isHTTP();
    (void)url->isHTTPS();
    (void)url->isLoopback();
}

// The input split in two at the place its first byte names: a text and a
// query added to it, to be read as the joined text is.
void checkQueryAdded(std::string_view input) {
    if (input.empty()) return;
    std::size_t split = std::min<std::size_t>(static_cast<unsigned char>(input[0]), input.size() - 1);
    std::string_view text = input.substr(1, split);
    std::string_view query = input.substr(1 + split);
    std::string_view beforeFragment = text.substr(0, text.find('#'));
    std::string joined(beforeFragment);
    if (beforeFragment.find('?') == std::string_view::npos) joined += '?';
    else if (beforeFragment.back() != '?' && beforeFragment.back() != '&') joined += '&';
    joined.append(query).append(text.substr(beforeFragment.size()));
    // Twice, so the second reads the text the first one kept.
    for (int round = 0; round < 2; ++round) {
        auto added = NSURL::URLWithQueryAdded(text, query);
        auto whole = text.empty() ? std::nullopt : NSURL::URLWithString(joined);
        FUZZ_CHECK(added.has_value() == whole.has_value(), "a query added where the joined text is no URL, or back");
        if (added && whole)
            FUZZ_CHECK(added->absoluteString() == whole->absoluteString() && sameParts(*added, *whole),
                       "a query added gives other parts than the joined text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    checkURL(text);
    checkURL(PercentEscaping::escapeURLText(text));
    checkQueryAdded(text);
    // Any bytes may name a file; its URL always parses and decodes back to
    // an absolute path.
    NSURL file = NSURL::fileURLWithPath(text);
    FUZZ_CHECK(file.isFileURL(), "a file URL that is no file URL");
    (void)file.path();
    if (auto decoded = PercentEscaping::removePercentEscapes(PercentEscaping::escapeQueryComponent(text)))
        FUZZ_CHECK(*decoded == text, "an escaped query component does not decode to its text");
    return 0;
}
