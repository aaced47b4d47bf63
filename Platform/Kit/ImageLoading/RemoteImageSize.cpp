#include "RemoteImageSize.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ImageCache.h"
#include "ImageCodec.h"
#include "URLSession.h"

namespace RemoteImageSize {

namespace {

// The next part of the file from `from` on: false when the server answers
// no part of it (or a part starting elsewhere). `whole` tells that the
// server sent the whole file instead.
bool fetchPart(const NSURL& url, std::size_t from, std::size_t upTo, std::vector<uint8_t>& bytes, bool& whole) {
    URLRequest request(url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kTimeout);
    request.setValueForHTTPHeaderField("bytes=" + std::to_string(from) + "-" + std::to_string(upTo - 1), "Range");
    SynchronousReply reply = URLSession::shared()->sendSynchronousRequest(request);
    if (reply.error || !reply.response) return false;
    if (reply.response->statusCode == 200) {
        bytes.assign(reply.data.begin(), reply.data.end());
        whole = true;
        return true;
    }
    if (reply.response->statusCode != 206) return false;
    auto range = reply.response->headers.value("Content-Range");
    if (range && range->rfind("bytes " + std::to_string(from) + "-", 0) != 0) return false;
    bytes.insert(bytes.end(), reply.data.begin(), reply.data.end());
    whole = reply.data.size() < upTo - from;  // the file ended
    return true;
}

}  // namespace

CGSize pixelSizeOfImageAtURL(const NSURL& url) {
    if (auto stored = ImageCache::sharedImageCache()->diskDataForKey(url.absoluteString())) {
        if (auto size = ImageCodec::pixelSize(*stored)) return *size;
    }
    std::vector<uint8_t> bytes;
    std::size_t upTo = kFirstRequestBytes;
    while (true) {
        bool whole = false;
        if (!fetchPart(url, bytes.size(), upTo, bytes, whole)) return CGSizeZero;
        if (auto size = ImageCodec::pixelSize(bytes)) return *size;
        if (whole || upTo >= kMaximumHeaderBytes) return CGSizeZero;
        upTo = std::min(upTo * 4, kMaximumHeaderBytes);
    }
}

}  // namespace RemoteImageSize
