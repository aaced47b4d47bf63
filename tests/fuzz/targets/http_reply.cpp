// A reply's status and body through the reply readers: the plain reader
// hands over the bytes, the JSON reader parses them leniently, and a status
// outside the accepted range becomes an error that keeps the body. The
// first byte of the input picks the status; the rest is the body.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "HTTPReplyReader.h"
#include "JSONReplyReader.h"
#include "JsonBytes.h"
#include "NSURL.h"
#include "URLError.h"

namespace {

constexpr int64_t kStatuses[] = {200, 201, 204, 299, 0, 100, 199, 300, 304, 400, 404, 500, 503, 999, -1};

void readWith(const HTTPReplyReader& reader, const URLResponse& response, const std::string& body) {
    std::shared_ptr<NSError> error;
    Json reply = reader.readReply(response, body, &error);
    if (!reader.acceptsStatusCode(response.statusCode)) {
        FUZZ_CHECK(error && URLError::isKind(error, URLErrorKind::HTTPStatus), "a refused status without its error");
        auto kept = error->userInfo().find(URLErrorReplyBodyKey);
        FUZZ_CHECK(kept != error->userInfo().end() && JsonBytes::toBytes(kept->second.json()) == body,
                   "a status error without the body");
    }
    if (error) {
        FUZZ_CHECK(reply.is_null(), "a reply read with an error");
        (void)error->localizedDescription();
        return;
    }
    // The debug log writes every reply this way.
    (void)reply.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    URLResponse response;
    response.url = *NSURL::URLWithString("https://api.example.com/qvapi/GetHomePage?page=1");
    response.statusCode = kStatuses[data[0] % std::size(kStatuses)];
    response.headers.set("Content-Type", "application/json");
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    readWith(*HTTPReplyReader::create(), response, body);
    readWith(*JSONReplyReader::create(), response, body);
    return 0;
}
