// The cloud storage's reply to a put, as the storage client reads it. The
// first byte of the input picks the HTTP status; the rest is the body. A
// put counts as stored only with a 2xx status, code 0 and an http or https
// source URL; anything else is a failed put with a message.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "CloudStorageReplyReader.h"
#include "FuzzCheck.h"
#include "NSURL.h"

namespace {

constexpr int64_t kStatuses[] = {200, 201, 299, 0, 100, 300, 400, 403, 409, 413, 500, 503, 999, -1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int64_t status = kStatuses[data[0] % std::size(kStatuses)];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    CloudStorageResponse response = CloudStorageReplyReader::read(status, body);
    if (response.succeeded()) {
        FUZZ_CHECK(status >= 200 && status <= 299, "stored under an error status");
        auto url = NSURL::URLWithString(response.sourceURL);
        FUZZ_CHECK(url && (url->isHTTP() || url->isHTTPS()), "stored at an address that is no web address");
        FUZZ_CHECK(response.data.is_object(), "stored without the reply");
    } else {
        FUZZ_CHECK(response.sourceURL.empty(), "a failed put with a source URL");
        if (response.data.is_null()) FUZZ_CHECK(!response.message.empty(), "a failure without a reason");
    }
    (void)response.reason();
    (void)response.data.dump(-1, ' ', false, Json::error_handler_t::replace);
    return 0;
}
