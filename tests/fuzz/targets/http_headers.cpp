// The head of a reply, line by line as libcurl hands it over, and what is
// read from its fields: the announced length, the content type and the
// name a download is saved under, which never leaves its folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "HTTPResponseHeadReader.h"
#include "NSURL.h"
#include "URLResponse.h"

namespace {

void checkHead(URLResponse response) {
    response.url = *NSURL::URLWithString("https://example.com/media/clip.mp4?x=1");
    response.expectedContentLength = URLResponse::contentLength(response.headers);
    FUZZ_CHECK(response.expectedContentLength >= -1, "a negative content length");
    std::string type = response.MIMEType();
    FUZZ_CHECK(type.find(';') == std::string::npos, "parameters left in a MIME type");
    std::string name = response.suggestedFilename();
    FUZZ_CHECK(!name.empty() && name != "." && name != "..", "a file name that names a folder");
    FUZZ_CHECK(name.find('/') == std::string::npos && name.find('\\') == std::string::npos,
               "a file name that leaves its folder");
    FUZZ_CHECK(name.find('\0') == std::string::npos, "a file name cut short by a zero byte");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    HTTPResponseHeadReader reader;
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        end = end == std::string_view::npos ? input.size() : end + 1;
        if (reader.readLine(input.substr(0, end))) checkHead(reader.response());
        input.remove_prefix(end);
    }
    checkHead(reader.response());  // a reply whose head never ended
    return 0;
}
