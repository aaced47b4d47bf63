// The head of a download's reply as a server sent it: whatever the status,
// Content-Range text, length and bytes already held, the decision never
// appends anywhere but at the file's end, and a total it names is never
// smaller than what the file will hold.
//
// Input: the status, the Content-Range text, the Content-Length and the
// file's size, one per line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "JsonValue.h"
#include "UI/Share/WWWDownloadReply.h"

namespace {

std::string_view nextLine(std::string_view& text) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const int64_t status = JsonValue::integerFromText(nextLine(text));
    const std::string_view contentRange = nextLine(text);
    const int64_t length = JsonValue::integerFromText(nextLine(text));
    int64_t fileSize = JsonValue::integerFromText(nextLine(text));
    if (fileSize < 0) fileSize = 0;

    if (auto range = WWWDownloadReply::parseContentRange(contentRange)) {
        if (range->first) FUZZ_CHECK(range->last && *range->first <= *range->last, "a range that ends before it starts");
        if (range->total && range->last) FUZZ_CHECK(*range->last < *range->total, "a range beyond its total");
        FUZZ_CHECK(range->first || range->total, "neither a range nor a total");
    }
    auto reply = WWWDownloadReply::decide(status, contentRange, length, fileSize);
    FUZZ_CHECK(reply.totalSize >= 0, "a negative total");
    switch (reply.kind) {
        case WWWDownloadReply::Kind::Append:
            FUZZ_CHECK(status == 206, "an append from a reply that is no part");
            FUZZ_CHECK(reply.totalSize == 0 || reply.totalSize > fileSize, "a total the file already reaches");
            break;
        case WWWDownloadReply::Kind::Restart:
            FUZZ_CHECK(status == 200, "a restart from a reply that is not whole");
            break;
        case WWWDownloadReply::Kind::Complete:
            FUZZ_CHECK(reply.totalSize == fileSize && fileSize > 0, "complete with another size than the file's");
            break;
        case WWWDownloadReply::Kind::Fail:
            FUZZ_CHECK(reply.totalSize == 0, "a failure that names a total");
            break;
    }
    return 0;
}
