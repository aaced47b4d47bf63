// A "Range" header as a client sent it to the local server, over a body
// whose size the input's first line gives (the header is the rest): the
// answer serves bytes inside the body only, and what it writes into
// Content-Range reads back in the downloader as the same bytes of the
// same total, so a resumed download appends exactly what was asked for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ByteRanges.h"
#include "FuzzCheck.h"
#include "JsonValue.h"
#include "UI/Share/WWWDownloadReply.h"

namespace {

// Body sizes as the downloader can hold them (at most 18 digits).
constexpr std::uint64_t kLargestSize = 999'999'999'999'999'999ULL;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = text.find('\n');
    const int64_t parsedSize = JsonValue::integerFromText(text.substr(0, lineEnd));
    const std::string_view header = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    const std::uint64_t bodySize = parsedSize < 0 ? 0 : static_cast<std::uint64_t>(parsedSize) % (kLargestSize + 1);

    const ByteRangeAnswer answer = ByteRanges::answer(header, bodySize);
    const auto written = WWWDownloadReply::parseContentRange(answer.contentRange(bodySize));
    switch (answer.kind) {
        case ByteRangeAnswer::Kind::Whole:
            FUZZ_CHECK(answer.length == bodySize, "a whole answer of another size than the body");
            FUZZ_CHECK(answer.contentRange(bodySize).empty(), "a whole answer with a Content-Range");
            break;
        case ByteRangeAnswer::Kind::Partial:
            FUZZ_CHECK(answer.length > 0 && answer.first < bodySize && answer.length <= bodySize - answer.first,
                       "bytes served from outside the body");
            FUZZ_CHECK(written && written->first && static_cast<std::uint64_t>(*written->first) == answer.first &&
                           written->last &&
                           static_cast<std::uint64_t>(*written->last) == answer.first + answer.length - 1 &&
                           written->total && static_cast<std::uint64_t>(*written->total) == bodySize,
                       "a part's Content-Range reads back as other bytes");
            break;
        case ByteRangeAnswer::Kind::Unsatisfiable:
            FUZZ_CHECK(written && !written->first && written->total &&
                           static_cast<std::uint64_t>(*written->total) == bodySize,
                       "an unsatisfiable answer's Content-Range reads back otherwise");
            break;
    }
    return 0;
}
