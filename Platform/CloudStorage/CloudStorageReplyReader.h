#pragma once
// Reads the storage service's reply to a put: a JSON object
// {"code", "message", "source_url"} (and whatever else the service adds,
// kept as the response's data). The reply comes from outside: it is read
// with a size and nesting bound, and a put counts as stored only when the
// HTTP status is 2xx, the code is 0 and the source URL is an http or https
// address. Anything else is a failed put, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CloudStorageResponse.h"

namespace CloudStorageReplyReader {

// A put's reply is a line of JSON; anything longer is not one.
inline constexpr std::size_t kMaximumReplyBytes = 64 * 1024;
inline constexpr int kMaximumDepth = 16;

CloudStorageResponse read(int64_t statusCode, std::string_view body);

}  // namespace CloudStorageReplyReader
