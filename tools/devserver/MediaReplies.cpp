#include "MediaReplies.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "ByteRanges.h"

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;

// Writes `length` bytes starting at `first` of the body through `read`
// (offset in the body, room, where to) as the library asks for them.
using BodyReader = std::function<std::size_t(std::uint64_t offset, std::size_t room, char* into)>;

void answer(const httplib::Request& request, httplib::Response& response, std::uint64_t size,
            const std::string& contentType, BodyReader read, MediaReplies::Delivery delivery = {}) {
    // The library applies a request's ranges to whatever the handler sets,
    // with faults at the end of the body (a Content-Range past it, reads
    // beyond it); the ranges are answered here, so it sees none.
    const_cast<httplib::Request&>(request).ranges.clear();
    ByteRangeAnswer range =
        ByteRanges::answer(delivery.ignoreRange ? std::string() : request.get_header_value("Range"), size);
    response.set_header("Accept-Ranges", "bytes");
    if (range.kind == ByteRangeAnswer::Kind::Unsatisfiable) {
        response.status = 416;
        response.set_header("Content-Range", range.contentRange(size));
        return;
    }
    std::uint64_t first = 0;
    std::uint64_t length = size;
    if (range.kind == ByteRangeAnswer::Kind::Partial) {
        response.status = 206;
        response.set_header("Content-Range", range.contentRange(size));
        first = range.first;
        length = range.length;
    } else {
        response.status = 200;
    }
    response.set_content_provider(
        static_cast<std::size_t>(length), contentType,
        [read = std::move(read), first, length, delivery](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= length) return false;
            std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, length - offset));
            std::vector<char> buffer(room);
            std::size_t got = read(first + offset, room, buffer.data());
            if (got == 0) return false;  // the body shrank meanwhile: end the exchange
            // A throttled body waits out each chunk's share of the second
            // (on the exchange's own thread).
            if (delivery.bytesPerSecond > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(got * 1000000 / delivery.bytesPerSecond));
            return sink.write(buffer.data(), got);
        });
}

}  // namespace

namespace MediaReplies {

bool serveFile(const httplib::Request& request, httplib::Response& response, const std::string& path,
               const std::string& contentType, Delivery delivery) {
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    std::error_code error;
    auto size = std::filesystem::file_size(path, error);
    if (!*file || error) return false;
    answer(request, response, size, contentType, [file](std::uint64_t offset, std::size_t room, char* into) {
        file->clear();
        file->seekg(static_cast<std::streamoff>(offset));
        file->read(into, static_cast<std::streamsize>(room));
        return static_cast<std::size_t>(std::max<std::streamsize>(0, file->gcount()));
    }, delivery);
    return true;
}

void serveBytes(const httplib::Request& request, httplib::Response& response,
                std::shared_ptr<const std::vector<std::uint8_t>> bytes, const std::string& contentType) {
    std::uint64_t size = bytes ? bytes->size() : 0;
    answer(request, response, size, contentType, [bytes](std::uint64_t offset, std::size_t room, char* into) {
        if (!bytes || offset >= bytes->size()) return std::size_t{0};
        std::size_t count = std::min<std::size_t>(room, bytes->size() - static_cast<std::size_t>(offset));
        std::copy_n(bytes->data() + offset, count, into);
        return count;
    });
}

}  // namespace MediaReplies
