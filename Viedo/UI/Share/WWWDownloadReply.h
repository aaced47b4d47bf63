#pragma once
// What a download does with the head of a reply to its GET, given the bytes
// already in its file: a 206 whose Content-Range starts at the file's size
// appends; a 200 is the whole video again, so the file starts over; a 416
// whose total equals the file's size means the file is already whole;
// anything else is a failure that writes nothing. The total size comes
// from the Content-Range total, else from the length of a whole reply (or
// of the part plus the file); 0 when neither tells it.
#include <cstdint>
#include <optional>
#include <string_view>

struct WWWContentRange {
    std::optional<int64_t> first;  // none for "bytes */total"
    std::optional<int64_t> last;
    std::optional<int64_t> total;  // none for "/*"
};

struct WWWDownloadReply {
    enum class Kind { Append, Restart, Complete, Fail };
    Kind kind = Kind::Fail;
    int64_t totalSize = 0;

    // `contentRange`: the field's text, empty when absent; `contentLength`:
    // -1 when unknown.
    static WWWDownloadReply decide(int64_t statusCode, std::string_view contentRange, int64_t contentLength,
                                   int64_t fileSize);
    // "bytes 0-99/200", "bytes 0-99/*", "bytes */200"; none for anything
    // else (numbers of at most 18 digits, first <= last < total).
    static std::optional<WWWContentRange> parseContentRange(std::string_view text);
};
