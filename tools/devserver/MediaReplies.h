#pragma once
// Media bodies (video files, pictures) as HTTP replies that honour a
// single-range "Range" header (ByteRanges): 200 with the whole body, 206
// with the bytes asked for and their Content-Range, 416 with
// "bytes */<size>" for a range that starts beyond the end. Every reply says
// "Accept-Ranges: bytes", so players seek by ranges.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace MediaReplies {

// False (and nothing set) when the file cannot be read.
bool serveFile(const httplib::Request& request, httplib::Response& response, const std::string& path,
               const std::string& contentType);
void serveBytes(const httplib::Request& request, httplib::Response& response,
                std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& contentType);

}  // namespace MediaReplies
