#pragma once
// Media bodies (video files, pictures) as HTTP replies that honour a
// single-range "Range" header (ByteRanges): 200 with the whole body, 206
// with the bytes asked for and their Content-Range, 416 with
// "bytes */<size>" for a range that starts beyond the end. Every reply says
// "Accept-Ranges: bytes", so players seek by ranges.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace MediaReplies {

// How a body is sent: as asked, or (development switches) with "Range"
// ignored or throttled to a number of bytes a second.
struct Delivery {
    bool ignoreRange = false;
    std::size_t bytesPerSecond = 0;  // 0: as fast as it goes
};

// False (and nothing set) when the file cannot be read.
bool serveFile(const httplib::Request& request, httplib::Response& response, const std::string& path,
               const std::string& contentType, Delivery delivery = {});
void serveBytes(const httplib::Request& request, httplib::Response& response,
                std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& contentType);

}  // namespace MediaReplies
